// SitePanel: the floating panel of a world site. The panel is a screen-space canvas (so that
// its button takes clicks like any other) whose children are kept, every frame, on the screen
// point of the site: the panel object's world position raised by `height`, held between minX
// and maxX across the screen so that it stays clear of the heads-up display's side buttons.
// Main thread only.
#pragma once
#include <glm/glm.hpp>
#include <string>

#include "platform/scene/Component.h"

class SitePanel : public ll::Component {
 public:
  LL_COMPONENT(SitePanel)
  // Places the children on the site's screen point (layout units of the 750-wide UI).
  void Follow();
  void OnEnable() override { Follow(); }
  void LateUpdate() override { Follow(); }
  // Template fields: "height" (world units above the object), "minX", "maxX" (layout units).
  void ReadFields(const ll::FieldReader& f) override;

  float height{3.f};
  float minX{140.f};
  float maxX{470.f};
};

// The point of the 750-unit-wide UI layout where `world` appears, seen by the main camera;
// nothing visible (false) when there is no camera or the point is behind it.
bool WorldToLayoutPoint(const glm::vec3& world, glm::vec2& out);
