/*
 * Supplies the view and projection matrices of a scene camera and picks the one to draw with.
 * WorldToScreenPoint chains both matrices, so it follows the same clamped field values as
 * ProjectionMatrix.
 */
#include "platform/visual/Camera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/scene/GameObject.h"
#include "platform/scene/Template.h"

namespace ll {

glm::mat4 MakeViewMatrix(const glm::vec3& position, const glm::quat& rotation) {
  glm::mat4 eye = glm::mat4_cast(glm::normalize(rotation));
  eye[3] = glm::vec4(position, 1.f);
  // The flip turns points ahead on +Z into negative eye Z, as glm::perspective expects.
  return glm::scale(glm::mat4(1.f), glm::vec3(1.f, 1.f, -1.f)) * glm::inverse(eye);
}

Camera* Camera::Main() {
  Camera* first = nullptr;
  for (Camera* c : All()) {
    if (!c->IsActiveAndEnabled()) continue;
    if (c->GetGameObject().CompareTag("MainCamera")) return c;
    if (!first) first = c;
  }
  return first;
}

glm::mat4 Camera::ViewMatrix() const { return MakeViewMatrix(GetTransform().Position(), GetTransform().Rotation()); }

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
  const float fov = std::clamp(fieldOfView, 1.f, 179.f);
  const float n = std::max(nearClip, 1e-4f);
  // Keeps far beyond near, so the depth range is never zero: near 0.3 with far 0.1 gives far
  // 0.3003.
  const float f = std::max(farClip, n * 1.001f);
  return glm::perspective(glm::radians(fov), aspect > 0.f ? aspect : 1.f, n, f);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world, const glm::vec2& screen) const {
  glm::vec4 eye = ViewMatrix() * glm::vec4(world, 1.f);
  glm::vec4 clip = ProjectionMatrix(screen.y > 0.f ? screen.x / screen.y : 1.f) * eye;
  const float depth = -eye.z;
  // In the plane of the eye the division by w would blow up, so the screen centre stands in.
  if (std::abs(clip.w) < 1e-6f) return glm::vec3(screen * 0.5f, depth);
  glm::vec2 ndc = glm::vec2(clip) / clip.w;
  return glm::vec3((ndc * 0.5f + 0.5f) * screen, depth);
}

void Camera::ReadFields(const FieldReader& f) {
  f.Read("fieldOfView", fieldOfView);
  f.Read("nearClip", nearClip);
  f.Read("farClip", farClip);
  f.Read("clearColor", clearColor);
}

}  // namespace ll
