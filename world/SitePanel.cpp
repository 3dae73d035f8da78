/*
 * Projects a site's world position into layout units and moves the panel's direct children there,
 * on enable and again in each late update; when the projection fails they keep their last
 * position.
 */
#include "world/SitePanel.h"

#include <algorithm>

#include "platform/scene/GameObject.h"
#include "platform/scene/Template.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiLayout.h"
#include "platform/visual/Camera.h"

bool WorldToLayoutPoint(const glm::vec3& world, glm::vec2& out) {
  const ll::Camera* cam = ll::Camera::Main();
  if (!cam) return false;  // no camera (a headless start-up): the panel stays where it is
  const glm::vec2 screen(ll::ui::ScreenPixels());
  const glm::vec3 p = cam->WorldToScreenPoint(world, screen);
  if (p.z <= 0.f) return false;
  out = glm::vec2(p.x, p.y) / ll::ui::LayoutScale();
  return true;
}

void SitePanel::ReadFields(const ll::FieldReader& f) {
  f.Read("height", height);
  f.Read("minX", minX);
  f.Read("maxX", maxX);
}

void SitePanel::Follow() {
  glm::vec2 at(0.f);
  if (!WorldToLayoutPoint(GetTransform().Position() + glm::vec3(0.f, height, 0.f), at)) return;
  // The inner max keeps the clamp's bounds ordered when a template sets maxX below minX; x then
  // stays at minX.
  at.x = std::clamp(at.x, minX, std::max(minX, maxX));
  for (const auto& child : GetGameObject().Children())
    if (auto* rt = child->GetComponent<ll::RectTransform>()) rt->anchoredPosition = at;
}
