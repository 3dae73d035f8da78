// Transform: local position, rotation and scale of a GameObject and the world values derived
// through its parents. Axes: +X right, +Y up, +Z forward; rotation angles in degrees, applied
// Z first, then X, then Y. Main thread only.
#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace ll {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : m_owner(&owner) {}

  GameObject& gameObject() const { return *m_owner; }
  Transform* parent() const;

  glm::vec3 localPosition() const { return m_localPosition; }
  void SetLocalPosition(const glm::vec3& p) { m_localPosition = p; }
  glm::quat localRotation() const { return m_localRotation; }
  void SetLocalRotation(const glm::quat& q) { m_localRotation = glm::normalize(q); }
  glm::vec3 localEulerAngles() const { return EulerFromQuat(m_localRotation); }
  void SetLocalEulerAngles(const glm::vec3& e) { m_localRotation = QuatFromEuler(e); }
  glm::vec3 localScale() const { return m_localScale; }
  void SetLocalScale(const glm::vec3& s) { m_localScale = s; }

  glm::vec3 position() const;
  void SetPosition(const glm::vec3& p);
  glm::quat rotation() const;
  void SetRotation(const glm::quat& q);
  glm::vec3 eulerAngles() const { return EulerFromQuat(rotation()); }
  void SetEulerAngles(const glm::vec3& e) { SetRotation(QuatFromEuler(e)); }
  glm::vec3 lossyScale() const;

  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

  // Turns the object so that its forward axis points at `target` (world), keeping `worldUp` up.
  void LookAt(const glm::vec3& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));
  void Translate(const glm::vec3& worldDelta) { SetPosition(position() + worldDelta); }

  // Local-to-world matrix, walking up the parents.
  glm::mat4 localToWorld() const;
  glm::mat4 localMatrix() const;
  glm::vec3 TransformPoint(const glm::vec3& local) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& world) const;

  static glm::quat QuatFromEuler(const glm::vec3& degrees);
  // Angles in [0, 360).
  static glm::vec3 EulerFromQuat(const glm::quat& q);

 private:
  GameObject* m_owner;
  glm::vec3 m_localPosition{0.f};
  glm::quat m_localRotation{1.f, 0.f, 0.f, 0.f};
  glm::vec3 m_localScale{1.f};
};

}  // namespace ll
