// RectTransform: the placement of a UI element inside its parent's rectangle, in layout units
// of a 750-unit-wide reference screen (the real screen is that reference scaled by
// screenWidth / 750; y up, origin bottom-left).
//
// Placement, with P the parent's rectangle in the parent's local units:
//   anchor box  A = [P.min + anchorMin * P.size, P.min + anchorMax * P.size]
//   size        S = A.size + sizeDelta
//   pivot point   = A.min + A.size * pivot + anchoredPosition + transform.localPosition.xy
//   local rect    = [-pivot * S, (1 - pivot) * S]   (the element's own units: origin at the pivot)
// and the element's local scale (x, y) and z angle act about the pivot point. The Transform's
// local position is an extra offset in layout units (windows slide with it).
// An object under a canvas without a RectTransform fills its parent (stretch, pivot centre).
// Main thread only.
#pragma once
#include <glm/glm.hpp>
#include <string>

#include "platform/scene/Component.h"

namespace ll {

// An axis-aligned rectangle: min corner and max corner.
struct UiRect {
  glm::vec2 min{0.f};
  glm::vec2 max{0.f};
  glm::vec2 Size() const { return max - min; }
  glm::vec2 Center() const { return (min + max) * 0.5f; }
  bool Contains(const glm::vec2& p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

class RectTransform : public Component {
 public:
  LL_COMPONENT(RectTransform)

  glm::vec2 anchoredPosition{0.f};
  glm::vec2 sizeDelta{100.f, 100.f};
  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  // The anchors measure the safe part of the parent (the screen less Input::SafeInsets()),
  // for elements whose parent fills the screen: corner controls stay clear of a notch.
  bool safeArea{false};

  // Getter / setter pairs (tweens animate anchored positions through them).
  glm::vec2 GetAnchoredPosition() const { return anchoredPosition; }
  void SetAnchoredPosition(const glm::vec2& p) { anchoredPosition = p; }
  glm::vec2 GetSizeDelta() const { return sizeDelta; }
  void SetSizeDelta(const glm::vec2& s) { sizeDelta = s; }
  // Anchors both at one point (anchorMin = anchorMax = a).
  void SetAnchors(const glm::vec2& min, const glm::vec2& max) {
    anchorMin = min;
    anchorMax = max;
  }

  // Adds a RectTransform to `go` with these anchors, size, position and pivot: for UI built
  // in code rather than from a template.
  static RectTransform* AddTo(GameObject* go, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 sizeDelta,
                              glm::vec2 pos = glm::vec2(0.f), glm::vec2 pivot = glm::vec2(0.5f));

  // The element's rectangle in its own units (origin at the pivot); zero when not under a canvas.
  UiRect Rect() const;
  // Axis-aligned bounds of the element in its root canvas's layout units.
  UiRect LayoutRect() const;
  // Axis-aligned bounds in screen pixels (screen-space canvases; world canvases give layout units).
  UiRect ScreenRect() const;

  // Template fields: "anchoredPosition", "sizeDelta", "anchorMin", "anchorMax", "pivot" ([x, y]),
  // "safeArea" (bool),
  // and the shorthand "anchor": "center", "stretch", "top", "bottom", "left", "right",
  // "top-left", "top-right", "bottom-left", "bottom-right", "stretch-top", "stretch-bottom"
  // (applied first; explicit anchors win).
  void ReadFields(const FieldReader& f) override;
};

// Sets anchors (and for edge stretches the pivot) from a preset name; false when unknown.
bool ApplyAnchorPreset(RectTransform& rt, const std::string& preset);

}  // namespace ll
