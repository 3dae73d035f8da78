/*
 * Flattens the active UI tree into draw items and answers pointer hits from the same data.
 * RootCanvases picks and sorts the canvases, and BuildCanvas starts Visit at each one; Visit
 * carries matrix, rectangle, alpha and ray blocking down the tree. Raycast builds the screen
 * canvases afresh and walks them backwards, so what is drawn last is tried first. The items hold
 * raw pointers into the scene, so a list must not outlive the objects it names.
 */
#include "platform/ui/UiDraw.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Outline.h"
#include "platform/ui/UiLayout.h"

namespace ll::ui {
namespace {

struct Walk {
  std::vector<UiDrawItem>* out;
};

// `alpha` and `raycasts` are by-value copies, so a CanvasGroup affects this object and its
// descendants but not its siblings. Groups multiply: 0.5 under 0.5 gives 0.25.
void Visit(const GameObject& go, const glm::mat3& toCanvas, const UiRect& rect, float alpha, bool raycasts, Walk& w) {
  const Outline* outline = nullptr;
  for (const auto& c : go.Components()) {
    if (c->IsDestroyed() || !c->Enabled()) continue;
    if (auto* cg = dynamic_cast<const CanvasGroup*>(c.get())) {
      alpha *= cg->alpha;
      raycasts = raycasts && cg->blocksRaycasts;
    } else if (auto* o = dynamic_cast<const Outline*>(c.get()); o && !outline) {
      outline = o;
    }
  }
  // A fully transparent subtree is neither drawn nor hit only when it also lets rays through.
  if (alpha <= 0.f && !raycasts) return;
  // Children go too, since their matrices are products with this one. It also keeps Raycast from
  // inverting a singular matrix.
  if (std::abs(glm::determinant(toCanvas)) < 1e-12f) return;  // collapsed to nothing
  // A second pass, because a CanvasGroup or Outline may come after the graphic in component order
  // and must still count.
  for (const auto& c : go.Components()) {
    auto* g = dynamic_cast<const Graphic*>(c.get());
    if (!g || g->IsDestroyed() || !g->Enabled()) continue;
    UiDrawItem item;
    item.object = &go;
    item.graphic = g;
    item.image = dynamic_cast<const Image*>(g);
    item.text = dynamic_cast<const Text*>(g);
    item.outline = outline;
    item.toCanvas = toCanvas;
    item.rect = rect;
    item.color = g->color;
    item.color.a *= alpha;
    item.groupAlpha = alpha;
    item.raycastable = raycasts && g->raycastTarget;
    w.out->push_back(item);
  }
  for (const auto& ch : go.Children()) {
    if (ch->IsDestroyed() || !ch->ActiveInHierarchy()) continue;
    Placement p = PlaceElement(*ch, rect);
    Visit(*ch, toCanvas * p.toParent, p.rect, alpha, raycasts, w);
  }
}

glm::mat4 WorldMatrix(const Canvas& c) {
  glm::mat4 m = c.GetTransform().LocalToWorld();
  return m * glm::mat4(glm::mat3(c.worldScale));
}

// Sibling indices from the scene root down to `g`: lexicographic order is tree order.
std::vector<int> TreeKey(const GameObject& g) {
  std::vector<int> key;
  for (const GameObject* p = &g; p; p = p->Parent()) key.push_back(p->GetSiblingIndex());
  // The climb collects the deepest index first. Once reversed, {0,2} sorts before {0,2,1}, and
  // that before {0,3}: parent, child, then the parent's next sibling.
  std::reverse(key.begin(), key.end());
  return key;
}

std::vector<const Canvas*> RootCanvases() {
  struct Root {
    const Canvas* canvas;
    std::vector<int> key;
  };
  std::vector<Root> roots;
  for (const Canvas* c : Canvas::All()) {
    if (c->IsDestroyed() || !c->Enabled() || !c->GetGameObject().ActiveInHierarchy()) continue;
    if (c->GetGameObject().GetComponent<Canvas>() != c) continue;  // a second Canvas on one object
    bool nested = false;
    for (const GameObject* p = c->GetGameObject().Parent(); p && !nested; p = p->Parent())
      nested = p->GetComponent<Canvas>() != nullptr;  // a nested canvas is an ordinary element
    if (!nested) roots.push_back(Root{c, TreeKey(c->GetGameObject())});
  }
  std::sort(roots.begin(), roots.end(), [](const Root& a, const Root& b) {
    if (a.canvas->worldSpace != b.canvas->worldSpace) return a.canvas->worldSpace;
    if (!a.canvas->worldSpace) {
      if (a.canvas->layer != b.canvas->layer) return a.canvas->layer < b.canvas->layer;
      if (a.canvas->sortOrder != b.canvas->sortOrder) return a.canvas->sortOrder < b.canvas->sortOrder;
    }
    return a.key < b.key;
  });
  std::vector<const Canvas*> out;
  out.reserve(roots.size());
  for (const Root& r : roots) out.push_back(r.canvas);
  return out;
}

UiCanvasDraw BuildCanvas(const Canvas& c) {
  UiCanvasDraw d;
  d.canvas = &c;
  d.worldSpace = c.worldSpace;
  d.canvasRect = RootRect(c);
  d.pixelsPerUnit = LayoutScale();
  if (c.worldSpace) d.canvasToWorld = WorldMatrix(c);
  Walk w{&d.items};
  // The root's own transform does not go through PlaceElement: the walk starts at identity with
  // the root rectangle, and a world canvas's pose goes into canvasToWorld.
  Visit(c.GetGameObject(), glm::mat3(1.f), d.canvasRect, 1.f, true, w);
  return d;
}

// Button is looked for before Canvas on each object, so a Button on the canvas object itself still
// counts, while one above that canvas does not.
Button* ButtonFor(GameObject* go) {
  for (GameObject* g = go; g; g = g->Parent()) {
    if (Button* b = g->GetComponent<Button>()) return b;
    if (g->GetComponent<Canvas>()) break;
  }
  return nullptr;
}
}  // namespace

std::vector<UiCanvasDraw> BuildDrawList() {
  std::vector<UiCanvasDraw> out;
  for (const Canvas* c : RootCanvases()) out.push_back(BuildCanvas(*c));
  return out;
}

UiHit Raycast(const glm::vec2& pixels) {
  // Pixels to layout units: on a screen 1500 pixels wide the scale is 2, so pixel (300, 200)
  // becomes (150, 100).
  const glm::vec2 p = pixels / LayoutScale();
  std::vector<const Canvas*> roots = RootCanvases();
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
    if ((*it)->worldSpace) continue;
    UiCanvasDraw d = BuildCanvas(**it);
    for (auto item = d.items.rbegin(); item != d.items.rend(); ++item) {
      if (!item->raycastable) continue;
      glm::vec2 local = glm::vec2(glm::inverse(item->toCanvas) * glm::vec3(p, 1.f));
      if (!item->rect.Contains(local)) continue;
      UiHit hit;
      hit.object = const_cast<GameObject*>(item->object);
      hit.graphic = const_cast<Graphic*>(item->graphic);
      // The first hit ends the search even without a button, so a plain raycastable graphic covers
      // the buttons beneath it.
      hit.button = ButtonFor(hit.object);
      return hit;
    }
  }
  return UiHit{};
}

}  // namespace ll::ui
