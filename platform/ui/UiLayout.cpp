/*
 * Turns screen pixels into layout units and places UI elements in them. Everything rests on
 * ScreenPixels: the width is mapped to the reference width and the height follows the aspect
 * ratio. PlaceElement handles one parent-child step, and ComputeElement chains those steps from
 * the root canvas down to a given object. Nothing is cached, so a changed screen size or inset
 * shows in the next call.
 */
#include "platform/ui/UiLayout.h"

#include <algorithm>
#include <vector>

#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"

namespace ll::ui {

glm::ivec2 ScreenPixels() {
  glm::ivec2 s = Input::Main().ScreenSize();
  // One bad dimension replaces both, so the divisions by width here and by LayoutScale() elsewhere
  // never meet zero.
  if (s.x <= 0 || s.y <= 0) return glm::ivec2(750, 1334);
  return s;
}

float LayoutScale() { return static_cast<float>(ScreenPixels().x) / kReferenceWidth; }

glm::vec2 ScreenLayoutSize() {
  glm::ivec2 s = ScreenPixels();
  return glm::vec2(kReferenceWidth, kReferenceWidth * static_cast<float>(s.y) / static_cast<float>(s.x));
}

UiRect SafeLayoutRect() {
  const glm::vec2 size = ScreenLayoutSize();
  const Input::Insets& px = Input::Main().SafeInsets();
  const float k = 1.f / LayoutScale();
  // Each side may take at most half the screen, so min never passes max. With a scale of 1.5, a 90
  // pixel inset becomes 60 units.
  auto clampInset = [](float v, float limit) { return std::clamp(v, 0.f, limit); };
  UiRect r;
  r.min.x = clampInset(px.left * k, size.x * 0.5f);
  r.max.x = size.x - clampInset(px.right * k, size.x * 0.5f);
  r.min.y = clampInset(px.bottom * k, size.y * 0.5f);
  r.max.y = size.y - clampInset(px.top * k, size.y * 0.5f);
  return r;
}

Canvas* RootCanvasOf(const GameObject& go) {
  Canvas* found = nullptr;
  // No early exit: each canvas higher up overwrites the last, so the outermost one wins over
  // nested ones.
  for (const GameObject* g = &go; g; g = g->Parent())
    if (Canvas* c = g->GetComponent<Canvas>()) found = c;
  return found;
}

UiRect RootRect(const Canvas& canvas) {
  if (canvas.worldSpace) return UiRect{-canvas.size * 0.5f, canvas.size * 0.5f};
  return UiRect{glm::vec2(0.f), ScreenLayoutSize()};
}

Placement PlaceElement(const GameObject& go, const UiRect& parentRect) {
  const Transform& t = go.GetTransform();
  glm::vec2 pSize = parentRect.Size();
  // Without a RectTransform these values make the element fill its parent, with the pivot in the
  // middle.
  glm::vec2 aMin(0.f), aMax(1.f), pivot(0.5f), sizeDelta(0.f), anchored(0.f);
  UiRect anchorRect = parentRect;
  if (const RectTransform* rt = go.GetComponent<RectTransform>()) {
    aMin = rt->anchorMin;
    aMax = rt->anchorMax;
    pivot = rt->pivot;
    sizeDelta = rt->sizeDelta;
    anchored = rt->anchoredPosition;
    if (rt->safeArea) {
      // The parent fills the screen: its safe part, in the parent's units, takes the anchors.
      const glm::vec2 screen = ScreenLayoutSize();
      const UiRect safe = SafeLayoutRect();
      // Parent units per screen layout unit, which is 1 when the parent has exactly the size of
      // the screen.
      const glm::vec2 k = glm::vec2(pSize.x / screen.x, pSize.y / screen.y);
      anchorRect = UiRect{parentRect.min + safe.min * k, parentRect.min + safe.max * k};
      pSize = anchorRect.Size();
    }
  }
  glm::vec2 boxMin = anchorRect.min + aMin * pSize;
  glm::vec2 boxMax = anchorRect.min + aMax * pSize;
  // sizeDelta is added to the anchor span. In a 750 wide parent, anchors 0 and 1 with -20 give
  // 730; anchors both at 0.5 with 200 give 200.
  glm::vec2 size = (boxMax - boxMin) + sizeDelta;
  glm::vec3 lp = t.LocalPosition();
  glm::vec2 pivotPoint = boxMin + (boxMax - boxMin) * pivot + anchored + glm::vec2(lp.x, lp.y);
  float angle = glm::radians(t.LocalEulerAngles().z);
  glm::vec3 s = t.LocalScale();
  float c = std::cos(angle), sn = std::sin(angle);
  Placement p;
  // Column-major: T * R * S.
  p.toParent =
      glm::mat3(glm::vec3(c * s.x, sn * s.x, 0.f), glm::vec3(-sn * s.y, c * s.y, 0.f), glm::vec3(pivotPoint, 1.f));
  // The element's origin is its pivot, so rotation and scale turn about it. A width of 200 with
  // pivot 0.5 spans -100 to 100.
  p.rect = UiRect{-pivot * size, (glm::vec2(1.f) - pivot) * size};
  return p;
}

bool ComputeElement(const GameObject& go, glm::mat3& toCanvas, UiRect& rect, Canvas** rootOut) {
  std::vector<const GameObject*> chain;
  Canvas* root = nullptr;
  size_t rootIndex = 0;
  for (const GameObject* g = &go; g; g = g->Parent()) {
    chain.push_back(g);
    if (Canvas* c = g->GetComponent<Canvas>()) {
      root = c;
      rootIndex = chain.size() - 1;
    }
  }
  // The output arguments are left untouched here.
  if (!root) return false;  // not under a canvas: no layout place
  glm::mat3 m(1.f);
  UiRect r = RootRect(*root);
  // The chain runs from `go` upwards, so this counts down from the root's child to `go`. The root
  // itself is skipped; when `go` is the root the loop does not run, and the result is identity
  // with the root rectangle.
  for (size_t i = rootIndex; i-- > 0;) {
    Placement p = PlaceElement(*chain[i], r);
    m = m * p.toParent;
    r = p.rect;
  }
  toCanvas = m;
  rect = r;
  if (rootOut) *rootOut = root;
  return true;
}

UiRect TransformRect(const glm::mat3& m, const UiRect& r) {
  glm::vec2 corners[4] = {r.min, {r.max.x, r.min.y}, r.max, {r.min.x, r.max.y}};
  UiRect out;
  for (int i = 0; i < 4; ++i) {
    glm::vec2 p = glm::vec2(m * glm::vec3(corners[i], 1.f));
    // The first corner seeds both bounds, so the default value of `out` never widens them.
    if (i == 0) {
      out.min = out.max = p;
    } else {
      out.min = glm::min(out.min, p);
      out.max = glm::max(out.max, p);
    }
  }
  return out;
}

bool ScreenCenterOf(GameObject& go, glm::vec2& outPixels) {
  if (!go.ActiveInHierarchy()) return false;
  glm::mat3 m;
  UiRect r;
  Canvas* root = nullptr;
  // `root` is read only after ComputeElement succeeds, which guarantees that it was set.
  if (!ComputeElement(go, m, r, &root) || root->worldSpace) return false;
  if (std::abs(glm::determinant(m)) < 1e-12f) return false;
  glm::vec2 c = glm::vec2(m * glm::vec3(r.Center(), 1.f));
  outPixels = c * LayoutScale();
  return true;
}

}  // namespace ll::ui
