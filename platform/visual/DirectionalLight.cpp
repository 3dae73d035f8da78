#include "platform/visual/DirectionalLight.h"

#include <algorithm>

#include "platform/scene/GameObject.h"
#include "platform/scene/Template.h"

namespace ll {

DirectionalLight* DirectionalLight::Main() {
  for (DirectionalLight* l : All())
    if (l->isActiveAndEnabled()) return l;
  return nullptr;
}

glm::vec3 DirectionalLight::Direction() const {
  const float len = glm::length(direction);
  if (!(len > 1e-6f)) return glm::vec3(0, -1, 0);
  return direction / len;
}

void DirectionalLight::ReadFields(const FieldReader& f) {
  f.Read("direction", direction);
  f.Read("color", color);
  f.Read("intensity", intensity);
  f.Read("ambient", ambient);
  f.Read("shadows", shadows);
  f.Read("shadowStrength", shadowStrength);
  shadowStrength = std::clamp(shadowStrength, 0.f, 1.f);
}

}  // namespace ll
