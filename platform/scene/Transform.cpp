/*
 * Composes an object's local position, rotation and scale with those of its ancestors by walking
 * Parent(), and turns world values back into local ones for storage. World matrix, inverse and
 * rotation are worked out on demand in const methods and kept in mutable members with the s_clock
 * value of that moment. Setters store local values and call Touch() without visiting children; a
 * child finds the newer stamp when it next walks up.
 */
#include "platform/scene/Transform.h"

#include <cmath>

#include "platform/scene/GameObject.h"

namespace ll {

Transform* Transform::Parent() const {
  GameObject* p = m_owner->Parent();
  return p ? &p->GetTransform() : nullptr;
}

// Builds translation * rotation * scale: multiplying the rotation's columns equals a scale matrix
// on the right, so a point is scaled first, then rotated, then moved.
glm::mat4 Transform::LocalMatrix() const {
  glm::mat4 m = glm::mat4_cast(m_localRotation);
  m[0] *= m_localScale.x;
  m[1] *= m_localScale.y;
  m[2] *= m_localScale.z;
  m[3] = glm::vec4(m_localPosition, 1.f);
  return m;
}

bool Transform::ChangedSince(uint64_t stamp) const {
  for (const Transform* t = this; t; t = t->Parent())
    if (t->m_stamp > stamp) return true;
  return false;
}

const glm::mat4& Transform::LocalToWorld() const {
  if (Fresh(m_worldAt)) return m_world;
  // The same order of products as ever (parent * (child * ...)), so cached and fresh values
  // agree to the bit.
  glm::mat4 m = LocalMatrix();
  for (Transform* p = Parent(); p; p = p->Parent()) m = p->LocalMatrix() * m;
  m_world = m;
  // No existing stamp exceeds s_clock, and the next Touch() takes a larger one, so a later change
  // on this chain is noticed.
  m_worldAt = s_clock;
  return m_world;
}

const glm::mat4& Transform::WorldToLocal() const {
  if (Fresh(m_inverseAt)) return m_inverse;
  m_inverse = glm::inverse(LocalToWorld());
  m_inverseAt = s_clock;
  return m_inverse;
}

glm::vec3 Transform::Position() const {
  Transform* p = Parent();
  if (!p) return m_localPosition;
  return glm::vec3(p->LocalToWorld() * glm::vec4(m_localPosition, 1.f));
}

void Transform::SetPosition(const glm::vec3& world) {
  Transform* p = Parent();
  if (!p) {
    m_localPosition = world;
    Touch();
    return;
  }
  // The parent's inverse undoes its scale as well: under an unrotated parent at (10,0,0) with
  // scale 2, world (14,0,0) is stored as (2,0,0).
  m_localPosition = glm::vec3(p->WorldToLocal() * glm::vec4(world, 1.f));
  Touch();
}

glm::quat Transform::Rotation() const {
  if (Fresh(m_rotationAt)) return m_rotation;
  glm::quat q = m_localRotation;
  for (Transform* p = Parent(); p; p = p->Parent()) q = p->m_localRotation * q;
  m_rotation = q;
  m_rotationAt = s_clock;
  return q;
}

void Transform::SetRotation(const glm::quat& world) {
  Transform* p = Parent();
  m_localRotation = glm::normalize(p ? glm::inverse(p->Rotation()) * world : world);
  Touch();
}

glm::vec3 Transform::LossyScale() const {
  glm::vec3 s = m_localScale;
  for (Transform* p = Parent(); p; p = p->Parent()) s *= p->m_localScale;
  return s;
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
  glm::vec3 f = target - Position();
  float len = glm::length(f);
  // A target at the object's own position gives no direction to divide out, so the rotation stays
  // as it was.
  if (len < 1e-6f) return;
  f /= len;
  glm::vec3 r = glm::cross(worldUp, f);
  if (glm::length(r) < 1e-6f) r = glm::vec3(1, 0, 0);
  r = glm::normalize(r);
  glm::vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);  // columns: right, up, forward
  SetRotation(glm::quat_cast(m));
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
  return glm::vec3(LocalToWorld() * glm::vec4(local, 1.f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
  return glm::vec3(WorldToLocal() * glm::vec4(world, 1.f));
}

glm::quat Transform::QuatFromEuler(const glm::vec3& d) {
  const glm::vec3 r = glm::radians(d);
  return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
         glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 Transform::EulerFromQuat(const glm::quat& q) {
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // For R = Ry * Rx * Rz: m12 = -sin x, m02 = sin y cos x, m22 = cos y cos x,
  // m10 = cos x sin z, m11 = cos x cos z (row, column); glm indexes [column][row].
  float sx = -m[2][1];
  sx = sx > 1.f ? 1.f : (sx < -1.f ? -1.f : sx);
  float x = std::asin(sx), y = 0.f, z = 0.f;
  if (std::abs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Near x = 90 or -90 degrees, y and z turn about the same axis and cannot be told apart. z
    // stays 0 and y takes the whole turn: (90, 50, 20) comes back as (90, 30, 0).
    y = std::atan2(-m[0][2], m[0][0]);
  }
  auto wrap = [](float deg) {
    float w = std::fmod(deg, 360.f);
    if (w < 0.f) w += 360.f;
    if (w >= 359.9995f) w = 0.f;
    return w;
  };
  return glm::vec3(wrap(glm::degrees(x)), wrap(glm::degrees(y)), wrap(glm::degrees(z)));
}

}  // namespace ll
