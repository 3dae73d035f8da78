// Camera: the scene's view. Its object's pose is the eye (looking along its +Z, +Y up, +X to
// the right of the picture); the follow camera of the game moves that object. Template fields:
// "fieldOfView" (vertical, degrees, 60), "nearClip" (0.3), "farClip" (1000), "clearColor".
// Main thread only.
#pragma once
#include <glm/glm.hpp>
#include <string>

#include "platform/scene/Component.h"
#include "platform/visual/VisualList.h"

namespace ll {

class Camera : public Component {
 public:
  LL_COMPONENT(Camera)
  ~Camera() override { m_list.Leave(); }

  float fieldOfView{60.f};
  float nearClip{0.3f};
  float farClip{1000.f};
  glm::vec4 clearColor{0.53f, 0.78f, 0.95f, 1.f};

  // The camera that draws the scene: the first enabled one tagged "MainCamera", else the first
  // enabled one; nullptr when there is none.
  static Camera* Main();
  static const std::vector<Camera*>& All() { return VisualList<Camera>::All(); }

  // World to eye: scale(1, 1, -1) * inverse(eye pose), the eye pose ignoring scale, so that the
  // picture shows +X on the right while the camera looks along its +Z.
  glm::mat4 ViewMatrix() const;
  // Eye to clip space (OpenGL depth range -1..1) for a width / height `aspect`.
  glm::mat4 ProjectionMatrix(float aspect) const;
  // A world point in screen pixels (origin bottom-left, y up) of a screen of `screen` pixels;
  // z is the distance in front of the camera (negative: behind it).
  glm::vec3 WorldToScreenPoint(const glm::vec3& world, const glm::vec2& screen) const;

  void OnEnable() override { m_list.Join(this); }
  void OnDisable() override { m_list.Leave(); }
  void ReadFields(const FieldReader& f) override;

 private:
  friend class VisualList<Camera>;
  VisualList<Camera> m_list;
};

// The view matrix of an eye at `position` with `rotation` (see Camera::ViewMatrix).
glm::mat4 MakeViewMatrix(const glm::vec3& position, const glm::quat& rotation);

}  // namespace ll
