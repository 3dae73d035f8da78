// The physics components: collider fields and lifetime hooks, Rigidbody velocity and settings.
// They register with the process world on enable and leave it on disable or destruction.
#include <algorithm>

#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/scene/Template.h"

namespace ll {
namespace {
// Component fields are the source from which PhysicsWorld builds its Bullet objects. A setter that
// ends in MarkChanged stores the value, drops the current object and queues the GameObject; the
// next step then builds a new one from the fields. Before registration such a setter only stores,
// and OnEnable queues the first build. The world sets m_object when it builds and clears it when
// it removes, so it can be null between steps and is tested before use.
btRigidBody* BodyOf(detail::PhysObject* o) { return o ? static_cast<btRigidBody*>(o->object.get()) : nullptr; }
}  // namespace

// ---- Collider ----

Collider::Collider(Kind kind) : m_kind(kind), m_colliderId(detail::NextPhysicsId()) {}

// Detaches only if OnDisable has not done so. Existing does not create a world, so a collider that
// outlives the world touches nothing.
Collider::~Collider() {
  if (!m_registered) return;
  if (PhysicsWorld* w = PhysicsWorld::Existing()) w->GetImpl().DetachCollider(this, true);
}

void Collider::OnEnable() { PhysicsWorld::Main().GetImpl().AttachCollider(this); }

void Collider::OnDisable() {
  if (!m_registered) return;
  // A destroyed collider has its trigger pairs purged and reports no exit. One that is merely
  // disabled keeps them, so the next scan finds them gone and queues exits.
  if (PhysicsWorld* w = PhysicsWorld::Existing()) w->GetImpl().DetachCollider(this, IsDestroyed());
  m_registered = false;
}

void Collider::MarkChanged() {
  if (!m_registered) return;
  if (PhysicsWorld* w = PhysicsWorld::Existing()) {
    // Rebuilt at the next step; the pair ids stay, so no false exit / enter is reported.
    if (m_object) w->GetImpl().RemoveObject(m_object);
    w->GetImpl().MarkDirty(GetGameObject());
  }
}

void Collider::SetTrigger(bool trigger) {
  if (m_isTrigger == trigger) return;
  m_isTrigger = trigger;
  MarkChanged();
}

void Collider::SetCenter(const glm::vec3& c) {
  if (m_center == c) return;
  m_center = c;
  MarkChanged();
}

void Collider::SetLayer(int layer) {
  // The layer indexes layerMasks and is a shift count in Meets, so a value outside the range must
  // not be stored.
  if (layer < 0 || layer >= PhysicsWorld::kLayerCount) {
    LogWarning(Format("physics: collider layer {0} is out of range 0..31; kept {1}", layer, m_layer));
    return;
  }
  if (m_layer == layer) return;
  m_layer = layer;
  MarkChanged();
}

// Null for a trigger, which is built standalone even beside a Rigidbody, for a static collider,
// and while a rebuild is pending.
Rigidbody* Collider::AttachedRigidbody() const { return m_object && !m_isTrigger ? m_object->body : nullptr; }

void Collider::ReadFields(const FieldReader& f) {
  // Locals start from the current values, so a field that Read leaves untouched makes its setter
  // return without a rebuild.
  bool trigger = m_isTrigger;
  glm::vec3 center = m_center;
  int layer = m_layer;
  f.Read("isTrigger", trigger);
  f.Read("center", center);
  f.Read("layer", layer);
  SetTrigger(trigger);
  SetCenter(center);
  SetLayer(layer);
}

void BoxCollider::SetSize(const glm::vec3& size) {
  if (m_size == size) return;
  m_size = size;
  MarkChanged();
}

void BoxCollider::ReadFields(const FieldReader& f) {
  Collider::ReadFields(f);
  glm::vec3 size = m_size;
  f.Read("size", size);
  SetSize(size);
}

void SphereCollider::SetRadius(float radius) {
  if (m_radius == radius) return;
  m_radius = radius;
  MarkChanged();
}

void SphereCollider::ReadFields(const FieldReader& f) {
  Collider::ReadFields(f);
  float r = m_radius;
  f.Read("radius", r);
  SetRadius(r);
}

void CapsuleCollider::SetRadius(float radius) {
  if (m_radius == radius) return;
  m_radius = radius;
  MarkChanged();
}

void CapsuleCollider::SetHeight(float height) {
  if (m_height == height) return;
  m_height = height;
  MarkChanged();
}

void CapsuleCollider::ReadFields(const FieldReader& f) {
  Collider::ReadFields(f);
  float r = m_radius, h = m_height;
  f.Read("radius", r);
  f.Read("height", h);
  SetRadius(r);
  SetHeight(h);
}

// ---- Rigidbody ----

Rigidbody::Rigidbody() : m_bodyId(detail::NextPhysicsId()) {}

Rigidbody::~Rigidbody() {
  if (!m_registered) return;
  if (PhysicsWorld* w = PhysicsWorld::Existing()) w->GetImpl().DetachBody(this, true);
}

void Rigidbody::OnEnable() { PhysicsWorld::Main().GetImpl().AttachBody(this); }

void Rigidbody::OnDisable() {
  if (!m_registered) return;
  if (PhysicsWorld* w = PhysicsWorld::Existing()) w->GetImpl().DetachBody(this, IsDestroyed());
  m_registered = false;
}

void Rigidbody::MarkChanged() {
  if (!m_registered) return;
  if (PhysicsWorld* w = PhysicsWorld::Existing()) {
    // While a body exists its live velocity is in Bullet. It is copied out before RemoveObject
    // frees the body, and BuildBody hands it to the next one.
    if (btRigidBody* b = BodyOf(m_object))
      m_velocity = glm::vec3(b->getLinearVelocity().x(), b->getLinearVelocity().y(), b->getLinearVelocity().z());
    if (m_object) w->GetImpl().RemoveObject(m_object);
    w->GetImpl().MarkDirty(GetGameObject());
  }
}

void Rigidbody::SetVelocity(const glm::vec3& v) {
  // ApplyDrag skips this body until WriteBack clears the flag, so a velocity set for a step is not
  // damped in it.
  m_velocitySet = true;
  btRigidBody* b = BodyOf(m_object);
  // With gravity on, the vertical speed belongs to the simulation: a body falling at -3 given (2,
  // 5, 0) gets (2, -3, 0). With gravity off it gets (2, 5, 0).
  const float y = m_useGravity ? (b ? b->getLinearVelocity().y() : m_velocity.y) : v.y;
  m_velocity = glm::vec3(v.x, y, v.z);
  if (b) b->setLinearVelocity(btVector3(v.x, y, v.z));
}

glm::vec3 Rigidbody::GetVelocity() const {
  if (btRigidBody* b = BodyOf(m_object)) {
    const btVector3& v = b->getLinearVelocity();
    return glm::vec3(v.x(), v.y(), v.z());
  }
  return m_velocity;
}

void Rigidbody::SetMass(float mass) {
  // The negated test also rejects NaN. Bullet treats a mass of zero as a static body, which would
  // never move.
  if (!(mass > 0.f)) {
    LogWarning(Format("physics: Rigidbody mass must be positive, got {0}; kept {1}", mass, m_mass));
    return;
  }
  if (m_mass == mass) return;
  m_mass = mass;
  MarkChanged();
}

void Rigidbody::SetUseGravity(bool use) {
  if (m_useGravity == use) return;
  m_useGravity = use;
  MarkChanged();
}

void Rigidbody::SetFreeYaw(bool free) {
  if (m_freeYaw == free) return;
  m_freeYaw = free;
  MarkChanged();
}

void Rigidbody::ReadFields(const FieldReader& f) {
  float mass = m_mass, drag = m_drag;
  bool gravity = m_useGravity, yaw = m_freeYaw;
  f.Read("mass", mass);
  f.Read("drag", drag);
  f.Read("useGravity", gravity);
  f.Read("freeYaw", yaw);
  SetMass(mass);
  SetDrag(drag);
  SetUseGravity(gravity);
  SetFreeYaw(yaw);
}

}  // namespace ll
