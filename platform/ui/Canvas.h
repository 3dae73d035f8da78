// Canvas, CanvasGroup: the roots and the alpha groups of the UI tree.
//
// A root canvas is an object with a Canvas and no Canvas above it. A screen-space root covers
// the screen: its rectangle is [0, 0]-[750, 750 * screenHeight / screenWidth] layout units,
// and root canvases are drawn (and hit) in the order layer, then sortOrder, then tree order.
// A world-space root (worldSpace true) is a panel of `size` layout units centred on its object
// and carried by the object's 3D transform; one layout unit is `worldScale` world units. The
// renderer projects it with the 3D camera. A Canvas below another canvas is an ordinary element.
// Main thread only.
#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "platform/scene/Component.h"

namespace ll {

// The four screen layers, drawn bottom to top.
enum class UILayer : int32_t { Normal = 0, Modal = 1, Tips = 2, System = 3 };

class Canvas : public Component {
 public:
  LL_COMPONENT(Canvas)
  Canvas();
  ~Canvas() override;
  // Every Canvas component that exists, in creation order (the draw list and hit tests start
  // from these instead of walking the whole scene).
  static const std::vector<Canvas*>& All();

  UILayer layer{UILayer::Normal};
  int sortOrder{0};  // within one layer, lower first
  bool worldSpace{false};
  float worldScale{0.01f};       // world units per layout unit (world space)
  glm::vec2 size{100.f, 100.f};  // layout size of a world-space panel
  // An opaque screen canvas that fills the screen (a full-screen ad): while one is drawn, the
  // renderer leaves out what it hides, the 3D scene, the world-space canvases and the screen
  // canvases below it. The one who sets it promises the opacity.
  bool coversScreen{false};

  // Template fields: "layer" ("Normal"/"Modal"/"Tips"/"System" or 0..3), "sortOrder",
  // "worldSpace", "worldScale", "size", "coversScreen".
  void ReadFields(const FieldReader& f) override;
};

// True when an active, enabled screen canvas with coversScreen exists.
bool ScreenCovered();

// Multiplies the alpha of everything below it; can switch input off for its subtree.
class CanvasGroup : public Component {
 public:
  LL_COMPONENT(CanvasGroup)

  float alpha{1.f};
  bool interactable{true};    // false: buttons below ignore clicks
  bool blocksRaycasts{true};  // false: nothing below is hit by the pointer

  float GetAlpha() const { return alpha; }
  void SetAlpha(float a) { alpha = a; }

  // Template fields: "alpha", "interactable", "blocksRaycasts".
  void ReadFields(const FieldReader& f) override;
  // "alpha=0.50" when not 1.
  std::string DumpState() const override;
};

}  // namespace ll
