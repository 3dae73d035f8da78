// Transform: local position, rotation and scale of a GameObject and the world values derived
// through its parents. Axes: +X right, +Y up, +Z forward; rotation angles in degrees, applied
// Z first, then X, then Y. World values are cached and worked out again only after a change of
// the object or one of its parents: every change takes a stamp from one process-wide counter,
// and a cached value holds while no stamp on the way up is newer than it. A cached value is
// bit for bit the one a fresh computation gives. Main thread only.
#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace ll {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : m_owner(&owner) {}

  GameObject& GetGameObject() const { return *m_owner; }
  Transform* Parent() const;

  glm::vec3 LocalPosition() const { return m_localPosition; }
  void SetLocalPosition(const glm::vec3& p) {
    m_localPosition = p;
    Touch();
  }
  glm::quat LocalRotation() const { return m_localRotation; }
  void SetLocalRotation(const glm::quat& q) {
    m_localRotation = glm::normalize(q);
    Touch();
  }
  glm::vec3 LocalEulerAngles() const { return EulerFromQuat(m_localRotation); }
  void SetLocalEulerAngles(const glm::vec3& e) {
    m_localRotation = QuatFromEuler(e);
    Touch();
  }
  glm::vec3 LocalScale() const { return m_localScale; }
  void SetLocalScale(const glm::vec3& s) {
    m_localScale = s;
    Touch();
  }

  glm::vec3 Position() const;
  void SetPosition(const glm::vec3& p);
  glm::quat Rotation() const;
  void SetRotation(const glm::quat& q);
  glm::vec3 EulerAngles() const { return EulerFromQuat(Rotation()); }
  void SetEulerAngles(const glm::vec3& e) { SetRotation(QuatFromEuler(e)); }
  glm::vec3 LossyScale() const;

  glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }

  // Turns the object so that its forward axis points at `target` (world), keeping `worldUp` up.
  void LookAt(const glm::vec3& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));
  void Translate(const glm::vec3& worldDelta) { SetPosition(Position() + worldDelta); }

  // Local-to-world matrix: the local matrices multiplied from the root down (cached).
  const glm::mat4& LocalToWorld() const;
  // Its inverse (cached).
  const glm::mat4& WorldToLocal() const;
  glm::mat4 LocalMatrix() const;
  glm::vec3 TransformPoint(const glm::vec3& local) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& world) const;

  static glm::quat QuatFromEuler(const glm::vec3& degrees);
  // Angles in [0, 360).
  static glm::vec3 EulerFromQuat(const glm::quat& q);

  // Change tracking: Now() is the stamp of the latest change anywhere; ChangedSince(s) is true
  // when this object or a parent changed (or was moved to another parent) after stamp s.
  static uint64_t Now() { return s_clock; }
  bool ChangedSince(uint64_t stamp) const;
  // The parent changed (GameObject calls it; the local values stay).
  void ParentChanged() { Touch(); }

 private:
  void Touch() { m_stamp = ++s_clock; }
  bool Fresh(uint64_t at) const { return at != 0 && !ChangedSince(at); }

  static inline uint64_t s_clock = 1;

  GameObject* m_owner;
  glm::vec3 m_localPosition{0.f};
  glm::quat m_localRotation{1.f, 0.f, 0.f, 0.f};
  glm::vec3 m_localScale{1.f};
  uint64_t m_stamp{0};  // last change of the local values or the parent
  // Cached world values and the stamp they were worked out at (0: never).
  mutable uint64_t m_worldAt{0};
  mutable uint64_t m_inverseAt{0};
  mutable uint64_t m_rotationAt{0};
  mutable glm::mat4 m_world{1.f};
  mutable glm::mat4 m_inverse{1.f};
  mutable glm::quat m_rotation{1.f, 0.f, 0.f, 0.f};
};

}  // namespace ll
