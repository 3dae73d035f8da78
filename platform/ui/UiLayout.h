// Screen metrics and element placement of the UI tree (see RectTransform.h for the rules).
// Element matrices are 2D affine (glm::mat3, column vectors): element units -> root canvas
// layout units. Screen pixels = canvas layout units * LayoutScale() (bottom-left origin).
// Main thread only.
#pragma once
#include <glm/glm.hpp>

#include "platform/ui/RectTransform.h"

namespace ll {
class Canvas;
class GameObject;
}  // namespace ll

namespace ll::ui {

constexpr float kReferenceWidth = 750.f;

// The screen size in pixels (the app sets it on ll::Input; default 750 x 1334).
glm::ivec2 ScreenPixels();
// Pixels per layout unit: screen width / 750.
float LayoutScale();
// The screen in layout units: (750, 750 * height / width).
glm::vec2 ScreenLayoutSize();

// The safe part of the screen in layout units: the screen rectangle less the insets of
// Input::SafeInsets() (each clamped so that the safe part never turns inside out).
UiRect SafeLayoutRect();

// The root canvas above (or on) `go`, or nullptr.
Canvas* RootCanvasOf(const GameObject& go);
// A root canvas's rectangle in its own layout units (screen: [0,0]-ScreenLayoutSize(); world:
// `size` centred on the origin).
UiRect RootRect(const Canvas& canvas);

// The placement of one element whose parent has rectangle `parentRect` (parent units).
struct Placement {
  glm::mat3 toParent{1.f};  // element units -> parent units
  UiRect rect;              // in element units
};
Placement PlaceElement(const GameObject& go, const UiRect& parentRect);

// Matrix element -> root canvas units and the element's rect; false when not under a canvas.
bool ComputeElement(const GameObject& go, glm::mat3& toCanvas, UiRect& rect, Canvas** root = nullptr);
// Axis-aligned bounds of `r` mapped by `m`.
UiRect TransformRect(const glm::mat3& m, const UiRect& r);

// The centre of the object's rectangle in screen pixels. False when the object is inactive,
// not under a screen-space canvas, or collapsed (scale 0).
bool ScreenCenterOf(GameObject& go, glm::vec2& outPixels);

}  // namespace ll::ui
