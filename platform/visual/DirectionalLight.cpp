/*
 * Chooses the scene's sun and resolves its direction, either from the explicit vector or from the
 * object's forward axis.
 */
#include "platform/visual/DirectionalLight.h"

#include <algorithm>

#include "platform/scene/GameObject.h"
#include "platform/scene/Template.h"

namespace ll {

DirectionalLight* DirectionalLight::Main() {
  for (DirectionalLight* l : All())
    if (l->IsActiveAndEnabled()) return l;
  return nullptr;
}

glm::vec3 DirectionalLight::Direction() const {
  const glm::vec3 d = useDirection ? direction : GetTransform().Forward();
  const float len = glm::length(d);
  // A vector too short to normalise, or one with a NaN length, falls back to straight down.
  if (!(len > 1e-6f)) return glm::vec3(0, -1, 0);
  return d / len;
}

void DirectionalLight::ReadFields(const FieldReader& f) {
  // The field's presence alone switches the source, so leaving it out keeps the aim by rotation.
  if (f.Has("direction")) {
    f.Read("direction", direction);
    useDirection = true;
  }
  f.Read("color", color);
  f.Read("intensity", intensity);
  f.Read("ambient", ambient);
  f.Read("shadows", shadows);
  f.Read("shadowStrength", shadowStrength);
  shadowStrength = std::clamp(shadowStrength, 0.f, 1.f);
}

}  // namespace ll
