/*
 * Answers where an element lies and sets up its anchors. The three rectangle queries each ask
 * ui::ComputeElement for the element's matrix and local rectangle, then carry the result on to own
 * units, root layout units or screen pixels. They store nothing, so each call works from the
 * current state, and each returns a zero rectangle when ComputeElement fails.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Template.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiLayout.h"

namespace ll {

RectTransform* RectTransform::AddTo(GameObject* go, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 sizeDelta,
                                    glm::vec2 pos, glm::vec2 pivot) {
  // `go` is used at once and must not be null. safeArea is not among the parameters, so a caller
  // that wants it sets it on the returned component.
  auto* rt = go->AddComponent<RectTransform>();
  rt->anchorMin = anchorMin;
  rt->anchorMax = anchorMax;
  rt->sizeDelta = sizeDelta;
  rt->anchoredPosition = pos;
  rt->pivot = pivot;
  return rt;
}

UiRect RectTransform::Rect() const {
  glm::mat3 m;
  UiRect r;
  if (!ui::ComputeElement(GetGameObject(), m, r)) return UiRect{};
  return r;
}

UiRect RectTransform::LayoutRect() const {
  glm::mat3 m;
  UiRect r;
  if (!ui::ComputeElement(GetGameObject(), m, r)) return UiRect{};
  return ui::TransformRect(m, r);
}

UiRect RectTransform::ScreenRect() const {
  glm::mat3 m;
  UiRect r;
  Canvas* root = nullptr;
  if (!ui::ComputeElement(GetGameObject(), m, r, &root)) return UiRect{};
  UiRect out = ui::TransformRect(m, r);
  // root is read only after ComputeElement has succeeded, and this relies on it having been set by
  // then.
  if (root->worldSpace) return out;
  const float s = ui::LayoutScale();
  // Layout and screen share the bottom-left origin, so scaling both corners is enough. On a screen
  // 1125 pixels wide the scale is 1.5, and x = 100 becomes 150.
  return UiRect{out.min * s, out.max * s};
}

bool ApplyAnchorPreset(RectTransform& rt, const std::string& preset) {
  struct Preset {
    const char* name;
    glm::vec2 min, max;
  };
  // Anchors are fractions of the parent with y up, so "top" has y = 1. With "stretch-top" in a
  // parent 750 wide, a sizeDelta of (-20, 80) gives an element 730 wide and 80 high.
  static const Preset kPresets[] = {
      {"center", {0.5f, 0.5f}, {0.5f, 0.5f}},  {"stretch", {0.f, 0.f}, {1.f, 1.f}},
      {"top", {0.5f, 1.f}, {0.5f, 1.f}},       {"bottom", {0.5f, 0.f}, {0.5f, 0.f}},
      {"left", {0.f, 0.5f}, {0.f, 0.5f}},      {"right", {1.f, 0.5f}, {1.f, 0.5f}},
      {"top-left", {0.f, 1.f}, {0.f, 1.f}},    {"top-right", {1.f, 1.f}, {1.f, 1.f}},
      {"bottom-left", {0.f, 0.f}, {0.f, 0.f}}, {"bottom-right", {1.f, 0.f}, {1.f, 0.f}},
      {"stretch-top", {0.f, 1.f}, {1.f, 1.f}}, {"stretch-bottom", {0.f, 0.f}, {1.f, 0.f}},
  };
  for (const Preset& p : kPresets)
    if (preset == p.name) {
      rt.SetAnchors(p.min, p.max);
      return true;
    }
  // Names must match exactly, including case; an unknown one leaves `rt` untouched.
  return false;
}

void RectTransform::ReadFields(const FieldReader& f) {
  std::string preset;
  f.Read("anchor", preset);
  if (!preset.empty() && !ApplyAnchorPreset(*this, preset))
    LogWarning("RectTransform: unknown anchor preset \"" + preset + "\"; anchors kept");
  f.Read("anchorMin", anchorMin);
  f.Read("anchorMax", anchorMax);
  f.Read("pivot", pivot);
  f.Read("anchoredPosition", anchoredPosition);
  f.Read("sizeDelta", sizeDelta);
  f.Read("safeArea", safeArea);
}

}  // namespace ll
