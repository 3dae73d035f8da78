// The UI as the renderer sees it: a flat, ordered draw list built from the scene each frame.
//
// BuildDrawList returns one UiCanvasDraw per active root canvas: world-space canvases first
// (drawn in the 3D pass with depth), then screen-space canvases bottom to top (layer, then
// sortOrder, then tree order). Within a canvas the items are in tree order (parents before
// children, earlier siblings first): later items are drawn above earlier ones.
//
// For an item: corners of `rect` (element units) map through `toCanvas` to canvas layout
// units; screen canvases then map to pixels by `pixelsPerUnit` (origin bottom-left, y up);
// world canvases map to world space by `canvasToWorld`. `color` already carries the alpha of
// every CanvasGroup above. Images: sprite (or none = flat colour), fill method/origin/amount,
// nine-slice border of the sprite. Texts: runs (coloured), fontSize, alignment, bold.
// Outline (optional): draw the graphic in its colour at the four (+-dx, +-dy) offsets first.
// Inactive objects, disabled graphics and collapsed (scale 0) elements are left out, and so
// are groups at alpha 0 that let rays through; an item can still have alpha 0 (a transparent
// click catcher): the renderer skips those. Main thread only.
#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "platform/ui/RectTransform.h"

namespace ll {
class Canvas;
class GameObject;
class Graphic;
class Image;
class Text;
class Outline;
class Button;
}  // namespace ll

namespace ll::ui {

struct UiDrawItem {
  const GameObject* object{nullptr};
  const Graphic* graphic{nullptr};  // the Image or the Text below
  const Image* image{nullptr};
  const Text* text{nullptr};
  const Outline* outline{nullptr};  // enabled Outline on the same object, or none
  glm::mat3 toCanvas{1.f};          // element units -> canvas layout units
  UiRect rect;                      // element units
  glm::vec4 color{1.f};             // graphic colour, alpha x groups
  float groupAlpha{1.f};            // product of the CanvasGroup alphas above (runs and outline use it)
  bool raycastable{false};          // hit by the pointer (target, and no group blocks it)
};

struct UiCanvasDraw {
  const Canvas* canvas{nullptr};
  bool worldSpace{false};
  UiRect canvasRect;             // the root rectangle in layout units
  float pixelsPerUnit{1.f};      // screen canvases: LayoutScale()
  glm::mat4 canvasToWorld{1.f};  // world canvases: object transform x worldScale
  std::vector<UiDrawItem> items;
};

std::vector<UiCanvasDraw> BuildDrawList();

// The topmost raycastable graphic at a point in screen pixels (screen-space canvases only),
// and the button that takes its clicks (the nearest Button on it or above it, or none).
struct UiHit {
  GameObject* object{nullptr};
  Graphic* graphic{nullptr};
  Button* button{nullptr};
  explicit operator bool() const { return object != nullptr; }
};
UiHit Raycast(const glm::vec2& pixels);

}  // namespace ll::ui
