// PhysicsWorld: the process world, its frame hook, building collision objects from the
// components of an object, following transforms, stepping and writing bodies back.
// Index: process world and reset; Impl set-up; component hooks; build / tear down; stepping;
// ray casts. Trigger pairs are in PhysicsTriggers.cpp.
#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "platform/core/Clock.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/scene/Frame.h"
#include "platform/scene/Scene.h"

namespace ll {
namespace {

// Owns the single world and runs each frame's physics from a frame stage. Component hooks only
// queue GameObjects in the dirty list; Step rebuilds those, pulls moved transforms into Bullet,
// runs the substeps, writes bodies back and finally delivers trigger events. Every collision
// object sits in a slot whose index is stored as its Bullet user index, which is how filters and
// ray hits find their way back to components. That order matters, because callbacks may change
// components and must see the finished poses.
std::unique_ptr<PhysicsWorld>& Holder() {
  static std::unique_ptr<PhysicsWorld> w;
  return w;
}
PhysicsWorld* g_world = nullptr;  // plain pointer: still readable after static destruction

btVector3 ToBt(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }
glm::vec3 ToGlm(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }
// Bullet's constructor takes x, y, z, w while glm's takes w first, so the components are named
// here rather than passed in storage order.
btQuaternion ToBt(const glm::quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
glm::quat ToGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }

float MaxAbs(float a, float b) { return std::max(std::abs(a), std::abs(b)); }

std::unique_ptr<btCollisionShape> MakeShape(const Collider& c, const glm::vec3& scale) {
  switch (c.GetKind()) {
    case Collider::Kind::Box: {
      // abs makes mirrored scales usable, and the floor below keeps a flat box from having zero
      // thickness.
      glm::vec3 half = glm::abs(c.BoxSize() * scale) * 0.5f;
      half = glm::max(half, glm::vec3(0.005f));
      auto box = std::make_unique<btBoxShape>(ToBt(half));
      // The margin stays at or below half of the thinnest half extent. A size of (1, 0.02, 1) at
      // scale 1 gives half extents (0.5, 0.01, 0.5) and a margin of 0.005.
      box->setMargin(std::min(0.04f, 0.5f * std::min(half.x, std::min(half.y, half.z))));
      return box;
    }
    case Collider::Kind::Sphere: {
      // A Bullet sphere cannot be stretched, so the largest axis scale decides its radius.
      float r = c.Radius() * MaxAbs(scale.x, MaxAbs(scale.y, scale.z));
      return std::make_unique<btSphereShape>(std::max(r, 0.005f));
    }
    case Collider::Kind::Capsule: {
      float r = std::max(c.Radius() * MaxAbs(scale.x, scale.z), 0.005f);
      float h = c.Height() * std::abs(scale.y);
      // Bullet wants the distance between the cap centres, while Height covers the whole capsule.
      // Radius 0.5 and height 2 give 1; height 0.8 would give -0.2 and is raised to 0, which
      // leaves a sphere.
      return std::make_unique<btCapsuleShape>(r, std::max(h - 2.f * r, 0.f));
    }
  }
  return std::make_unique<btSphereShape>(0.5f);
}

bool IsAncestorOrSelf(const GameObject* a, const GameObject* b) {
  for (const GameObject* p = b; p; p = p->Parent())
    if (p == a) return true;
  return false;
}

// Broadphase filter: which collision objects may form a pair at all.
struct PairFilter : btOverlapFilterCallback {
  // Bullet asks this callback in place of its own group and mask test, so Meets alone decides
  // which pairs form.
  explicit PairFilter(const PhysicsWorld::Impl& w) : world(w) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    auto* a = world.FromBullet(static_cast<const btCollisionObject*>(p0->m_clientObject));
    auto* b = world.FromBullet(static_cast<const btCollisionObject*>(p1->m_clientObject));
    return a && b && world.Meets(*a, *b);
  }
  const PhysicsWorld::Impl& world;
};

}  // namespace

// ---- process world and reset ----

PhysicsWorld& PhysicsWorld::Main() {
  // The reset hook is registered once per process, while the world itself may be created again
  // after a reset.
  static bool resetRegistered = false;
  if (!resetRegistered) {
    resetRegistered = true;
    RegisterReset([] { Holder().reset(); });
  }
  if (!g_world) {
    Holder().reset(new PhysicsWorld());
    g_world = Holder().get();
  }
  return *g_world;
}

// Never creates a world. Disable and destruction paths use it so that teardown cannot bring a new
// one to life.
PhysicsWorld* PhysicsWorld::Existing() { return g_world; }

PhysicsWorld::PhysicsWorld() : m_impl(std::make_unique<Impl>()) {
  // The stage looks the world up on each call instead of capturing this, and does nothing if there
  // is none.
  m_impl->hookId = AddFrameStage(FrameStage::Physics, [] {
    if (PhysicsWorld* w = PhysicsWorld::Existing()) w->Step(Clock::Main().DeltaTime());
  });
}

PhysicsWorld::~PhysicsWorld() {
  // The hook id is stored in Impl, so the stage has to be removed before Impl is released.
  RemoveFrameStage(m_impl->hookId);
  m_impl.reset();
  if (g_world == this) g_world = nullptr;
}

void PhysicsWorld::Step(float dt) { m_impl->Step(dt); }
void PhysicsWorld::SetGravity(const glm::vec3& g) {
  m_impl->world.setGravity(ToBt(g));
  // Each body holds its own gravity vector, so a change is copied to the existing ones that use
  // it; the others keep zero.
  for (auto& o : m_impl->slots)
    if (o && o->body && o->body->UseGravity()) static_cast<btRigidBody*>(o->object.get())->setGravity(ToBt(g));
}
glm::vec3 PhysicsWorld::Gravity() const { return ToGlm(m_impl->world.getGravity()); }

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
  if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) {
    LogWarning("physics: layer out of range 0..31 in SetLayerCollision");
    return;
  }
  // Both masks are edited so that the relation stays symmetric. Turning off 2 and 5 clears bit 5
  // in mask 2 and bit 2 in mask 5.
  auto set = [&](int x, int y) {
    if (collide)
      m_impl->layerMasks[x] |= (1u << y);
    else
      m_impl->layerMasks[x] &= ~(1u << y);
  };
  set(a, b);
  set(b, a);
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
  if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
  return (m_impl->layerMasks[a] >> b) & 1u;
}

int PhysicsWorld::ObjectCount() const { return m_impl->objectCount; }
int PhysicsWorld::TriggerPairCount() const { return static_cast<int>(m_impl->pairs.size()); }

// ---- Impl set-up ----

PhysicsWorld::Impl::Impl() {
  // Every layer meets every other, and itself, until SetLayerCollision clears a bit.
  for (auto& m : layerMasks) m = ~0u;
  filter = std::make_unique<PairFilter>(*this);
  world.getPairCache()->setOverlapFilterCallback(filter.get());
  world.setGravity(btVector3(0.f, -9.81f, 0.f));
  world.setForceUpdateAllAabbs(false);  // sleeping static colliders are updated when they move
}

PhysicsWorld::Impl::~Impl() {
  // Components may outlive the world (process exit): leave them unregistered, touch nothing else.
  for (auto& o : slots) {
    if (!o) continue;
    // Clearing the back pointers stops a later detach or velocity read from following a freed
    // object.
    for (Collider* c : o->members) c->m_object = nullptr;
    if (o->body) o->body->m_object = nullptr;
    world.removeCollisionObject(o->object.get());
  }
  slots.clear();
}

// Maps a Bullet object to its slot. An object with no user index yet has -1 and gives null, as
// does a free slot.
detail::PhysObject* PhysicsWorld::Impl::FromBullet(const btCollisionObject* o) const {
  if (!o) return nullptr;  // Bullet passes none for an empty hit
  int s = o->getUserIndex();
  if (s < 0 || static_cast<size_t>(s) >= slots.size()) return nullptr;
  return slots[static_cast<size_t>(s)].get();
}

// Symmetric test for whether two objects may interact. Two static solids never need a pair, and
// objects on one parent chain ignore each other: a trigger on a child does not meet its parent's
// body, but siblings can meet.
bool PhysicsWorld::Impl::Meets(const detail::PhysObject& a, const detail::PhysObject& b) const {
  if (a.noCollision || b.noCollision) return false;
  if (a.solidStatic && b.solidStatic) return false;
  if (!((layerMasks[a.layer] >> b.layer) & 1u)) return false;
  if (a.owner && b.owner && (IsAncestorOrSelf(a.owner, b.owner) || IsAncestorOrSelf(b.owner, a.owner))) return false;
  return true;
}

namespace detail {
// Colliders and bodies draw from one counter, so their ids cannot clash in trigger pairs. The
// first id is 1, which leaves 0 as the unset value.
uint32_t NextPhysicsId() {
  static uint32_t next = 0;
  return ++next;
}
}  // namespace detail

// ---- component hooks ----

void PhysicsWorld::Impl::MarkDirty(GameObject& g) { dirty.emplace_back(&g); }

void PhysicsWorld::Impl::AttachCollider(Collider* c) {
  c->m_registered = true;
  MarkDirty(c->GetGameObject());
}

void PhysicsWorld::Impl::DetachCollider(Collider* c, bool destroyed) {
  c->m_registered = false;
  if (detail::PhysObject* o = c->m_object) {
    // Only a body needs a rebuild, since its other colliders lose their shape with it. The owner
    // is read first because RemoveObject frees o.
    GameObject* owner = o->body ? o->owner : nullptr;
    RemoveObject(o);
    if (owner) MarkDirty(*owner);  // the body rebuilds without this collider
  }
  if (destroyed) PurgePairs(c->ColliderId());
}

void PhysicsWorld::Impl::AttachBody(Rigidbody* rb) {
  rb->m_registered = true;
  MarkDirty(rb->GetGameObject());
}

void PhysicsWorld::Impl::DetachBody(Rigidbody* rb, bool destroyed) {
  rb->m_registered = false;
  if (detail::PhysObject* o = rb->m_object) {
    // Saved before the removal frees the body, so that GetVelocity keeps answering and a later
    // build can resume with it.
    rb->m_velocity = ToGlm(static_cast<btRigidBody*>(o->object.get())->getLinearVelocity());
    GameObject* owner = o->owner;
    RemoveObject(o);
    if (owner) MarkDirty(*owner);  // its colliders become static ones
  }
  if (destroyed) PurgePairs(rb->m_bodyId);
}

// ---- build / tear down ----

detail::PhysObject* PhysicsWorld::Impl::NewObject() {
  int s;
  if (!freeSlots.empty()) {
    s = freeSlots.back();
    freeSlots.pop_back();
  } else {
    s = static_cast<int>(slots.size());
    slots.emplace_back();
  }
  slots[static_cast<size_t>(s)] = std::make_unique<detail::PhysObject>();
  detail::PhysObject* o = slots[static_cast<size_t>(s)].get();
  o->slot = s;
  return o;
}

void PhysicsWorld::Impl::AddToWorld(detail::PhysObject* o) {
  // Must come before the add: Bullet may call the pair filter while inserting, and FromBullet
  // would not find the object without its index. Group 1 and mask -1 let the default ray filter
  // accept it.
  o->object->setUserIndex(o->slot);
  if (o->body)
    world.addRigidBody(static_cast<btRigidBody*>(o->object.get()), 1, -1);
  else
    world.addCollisionObject(o->object.get(), 1, -1);
  ++objectCount;
}

void PhysicsWorld::Impl::RemoveObject(detail::PhysObject* o) {
  // Taken out of Bullet first, because the world keeps a raw pointer to the object and resetting
  // the slot frees both it and its shapes. Bullet forwards a rigid body to its own removal here.
  world.removeCollisionObject(o->object.get());
  for (Collider* c : o->members) c->m_object = nullptr;
  if (o->body) o->body->m_object = nullptr;
  --objectCount;
  const int s = o->slot;
  slots[static_cast<size_t>(s)].reset();
  freeSlots.push_back(s);
}

void PhysicsWorld::Impl::ProcessDirty() {
  if (dirty.empty()) return;
  std::vector<Ref<GameObject>> list;
  // Swapping the list out leaves dirty empty, so anything marked from here on waits for the next
  // step.
  list.swap(dirty);
  std::unordered_set<uint64_t> seen;
  for (const Ref<GameObject>& r : list) {
    GameObject* g = r.get();
    if (!g) continue;
    // Index and generation together identify one GameObject, so several marks cost one rebuild.
    // Index 3 with generation 7 gives 0x300000007.
    const uint64_t key = (uint64_t(r.RawIndex()) << 32) | r.RawGeneration();
    if (!seen.insert(key).second) continue;
    Rebuild(*g);
  }
}

void PhysicsWorld::Impl::TearDown(GameObject& g) {
  // RemoveObject clears m_object on all members, so a shape shared by several colliders is removed
  // once, by the first of them.
  for (Collider* c : g.GetComponents<Collider>())
    if (c->m_object) RemoveObject(c->m_object);
  for (Rigidbody* rb : g.GetComponents<Rigidbody>())
    if (detail::PhysObject* o = rb->m_object) {
      rb->m_velocity = ToGlm(static_cast<btRigidBody*>(o->object.get())->getLinearVelocity());
      RemoveObject(o);
    }
}

void PhysicsWorld::Impl::Rebuild(GameObject& g) {
  TearDown(g);
  // An inactive object stays without collision objects; enabling its components queues it again.
  if (g.IsDestroyed() || !g.ActiveInHierarchy()) return;
  Rigidbody* rb = nullptr;
  // The first registered Rigidbody drives the object, and any further one gets no body.
  for (Rigidbody* r : g.GetComponents<Rigidbody>())
    if (r->m_registered) {
      rb = r;
      break;
    }
  std::vector<Collider*> solids;
  for (Collider* c : g.GetComponents<Collider>()) {
    if (!c->m_registered) continue;
    // Solids merge into the body, while triggers stay separate objects. A Rigidbody with a box, a
    // capsule and a trigger sphere yields two objects: one compound body and one trigger.
    if (rb && !c->IsTrigger())
      solids.push_back(c);
    else
      BuildStandalone(g, c);
  }
  if (rb) BuildBody(g, rb, solids);
}

bool PhysicsWorld::Impl::HasRoom(const GameObject& g) {
  // Building stops once 65533 objects exist. A refused component stays registered with a null
  // m_object and is tried again the next time its GameObject is marked dirty.
  if (objectCount < static_cast<int>(kMaxObjects) - 2) return true;
  LogError(Format("physics: more than {0} collision objects; \"{1}\" is left out of the world", kMaxObjects - 2,
                  g.GetName()));
  return false;
}

void PhysicsWorld::Impl::BuildStandalone(GameObject& g, Collider* c) {
  if (!HasRoom(g)) return;
  detail::PhysObject* o = NewObject();
  const Transform& t = g.GetTransform();
  o->owner = &g;
  o->ownerRef = &g;
  o->members.push_back(c);
  o->reportId = c->ColliderId();
  o->trigger = c->IsTrigger();
  o->solidStatic = !c->IsTrigger();
  o->layer = c->Layer();
  o->center = c->Center();
  o->pos = t.Position();
  o->rot = t.Rotation();
  o->scale = t.LossyScale();
  o->shape = MakeShape(*c, o->scale);
  auto co = std::make_unique<btCollisionObject>();
  co->setCollisionShape(o->shape.get());
  int flags = co->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT;
  // Contacts are still generated for ScanTriggers to read, but they push nothing. RayCallback
  // recognises triggers by this same flag.
  if (o->trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  co->setCollisionFlags(flags);
  // Triggers stay active so that they meet sleeping static colliders; static solids sleep and
  // are only moved when their transform changes.
  co->forceActivationState(o->trigger ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  // The offset is scaled, then rotated, then added. Centre (0, 1, 0) at scale 2, unrotated at (5,
  // 0, 0), lands at (5, 2, 0).
  co->setWorldTransform(btTransform(ToBt(o->rot), ToBt(o->pos + o->rot * (o->scale * o->center))));
  co->setFriction(0.5f);
  o->object = std::move(co);
  c->m_object = o;
  AddToWorld(o);
}

void PhysicsWorld::Impl::BuildBody(GameObject& g, Rigidbody* rb, const std::vector<Collider*>& solids) {
  if (!HasRoom(g)) return;
  detail::PhysObject* o = NewObject();
  const Transform& t = g.GetTransform();
  o->owner = &g;
  o->ownerRef = &g;
  o->body = rb;
  o->members = solids;
  // The first solid lends the whole body its report id and layer, so the order of the colliders
  // matters here.
  o->reportId = solids.empty() ? rb->m_bodyId : solids.front()->ColliderId();
  o->layer = solids.empty() ? 0 : solids.front()->Layer();
  o->noCollision = solids.empty();
  o->pos = t.Position();
  o->rot = t.Rotation();
  o->scale = t.LossyScale();
  if (solids.empty()) {
    // Bullet needs some shape to work out inertia; noCollision keeps this placeholder out of all
    // pairs.
    o->shape = std::make_unique<btSphereShape>(0.05f);
  } else if (solids.size() == 1 && solids.front()->Center() == glm::vec3(0.f)) {
    o->shape = MakeShape(*solids.front(), o->scale);
  } else {
    // An off-centre or second collider needs child offsets. The compound keeps raw pointers to its
    // children, so parts owns them for as long as the object lives.
    auto compound = std::make_unique<btCompoundShape>();
    for (Collider* c : solids) {
      o->parts.push_back(MakeShape(*c, o->scale));
      btTransform local(btQuaternion::getIdentity(), ToBt(o->scale * c->Center()));
      compound->addChildShape(local, o->parts.back().get());
    }
    o->shape = std::move(compound);
  }
  btVector3 inertia(0.f, 0.f, 0.f);
  o->shape->calculateLocalInertia(rb->Mass(), inertia);
  btRigidBody::btRigidBodyConstructionInfo info(rb->Mass(), nullptr, o->shape.get(), inertia);
  info.m_startWorldTransform = btTransform(ToBt(o->rot), ToBt(o->pos));
  info.m_friction = 0.f;
  info.m_restitution = 0.f;
  auto body = std::make_unique<btRigidBody>(info);
  // Physics may turn the body around Y at most, and not at all without FreeYaw, so contacts cannot
  // tip it over.
  body->setAngularFactor(rb->FreeYaw() ? btVector3(0.f, 1.f, 0.f) : btVector3(0.f, 0.f, 0.f));
  body->forceActivationState(DISABLE_DEACTIVATION);
  // Keeps the world from giving this body its gravity, both on the add and on later gravity
  // changes.
  if (!rb->UseGravity()) body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  o->object = std::move(body);
  rb->m_object = o;
  for (Collider* c : solids) c->m_object = o;
  AddToWorld(o);
  auto* b = static_cast<btRigidBody*>(o->object.get());
  b->setGravity(rb->UseGravity() ? world.getGravity() : btVector3(0.f, 0.f, 0.f));
  // Hands over the velocity saved from an earlier body, or set before any body existed.
  b->setLinearVelocity(ToBt(rb->m_velocity));
}

// ---- stepping ----

void PhysicsWorld::Impl::Step(float dt) {
  // Zero, negative and NaN times are all rejected, so a paused clock leaves even the dirty list
  // waiting.
  if (!(dt > 0.f)) return;
  ProcessDirty();
  SyncFromTransforms();
  // The small bias absorbs rounding: a ratio dt / kStep of 1.0005 stays at one substep, while 2.5
  // gives three of dt / 3. At the upper clamp the substeps grow longer, so no time is dropped.
  int n = static_cast<int>(std::ceil(dt / kStep - 1e-3f));
  n = std::clamp(n, 1, kMaxSubsteps);
  const float h = dt / static_cast<float>(n);
  events.clear();
  for (int i = 0; i < n; ++i) {
    ApplyDrag(h);
    // Zero as the substep limit makes Bullet advance by exactly h, with no fixed-step accumulator
    // of its own.
    world.stepSimulation(h, 0);
    ScanTriggers();
  }
  // Written back before delivery, so callbacks see the new poses, and a velocity they set keeps
  // its flag for the next step.
  WriteBack();
  Deliver();
}

void PhysicsWorld::Impl::SyncFromTransforms() {
  std::vector<GameObject*> rescaled;
  for (auto& up : slots) {
    detail::PhysObject* o = up.get();
    if (!o) continue;
    const Transform& t = o->owner->GetTransform();
    // Nothing on the way up moved since the last look: the pose is the one the body has.
    if (o->seenAt != 0 && !t.ChangedSince(o->seenAt)) continue;
    const glm::vec3 pos = t.Position();
    const glm::quat rot = t.Rotation();
    const glm::vec3 scale = t.LossyScale();
    if (scale != o->scale) {
      // A new scale needs new shapes. Rebuild frees and adds slots, so it waits until the walk
      // over slots is done.
      rescaled.push_back(o->owner);
      continue;
    }
    o->seenAt = Transform::Now();
    // A moved stamp need not mean a new world pose, so the values are compared before Bullet is
    // touched.
    if (pos == o->pos && rot == o->rot) continue;
    o->pos = pos;
    o->rot = rot;
    btCollisionObject* co = o->object.get();
    if (o->body) {
      // The game placed or turned the object: the body follows and keeps its velocity.
      btTransform tr(ToBt(rot), ToBt(pos));
      co->setWorldTransform(tr);
      co->setInterpolationWorldTransform(tr);
    } else {
      co->setWorldTransform(btTransform(ToBt(rot), ToBt(pos + rot * (scale * o->center))));
    }
    // Sleeping solids are skipped by Bullet's own box update, so without this pairs and rays would
    // still use the old place.
    world.updateSingleAabb(co);
  }
  for (GameObject* g : rescaled) Rebuild(*g);
}

void PhysicsWorld::Impl::ApplyDrag(float h) {
  for (auto& o : slots) {
    if (!o || !o->body || o->body->m_velocitySet) continue;
    auto* b = static_cast<btRigidBody*>(o->object.get());
    // Linear damping of horizontal speed only, so falling is unaffected. Drag 2 with h 0.02 keeps
    // 0.96, turning 5 into 4.8; the floor at 0 stops a large drag from reversing the motion.
    const float keep = std::max(0.f, 1.f - o->body->Drag() * h);
    btVector3 v = b->getLinearVelocity();
    b->setLinearVelocity(btVector3(v.x() * keep, v.y(), v.z() * keep));
  }
}

void PhysicsWorld::Impl::WriteBack() {
  for (auto& o : slots) {
    if (!o || !o->body) continue;
    o->body->m_velocitySet = false;
    Transform& t = o->owner->GetTransform();
    const btTransform& tr = o->object->getWorldTransform();
    t.SetPosition(ToGlm(tr.getOrigin()));
    if (o->body->FreeYaw()) t.SetRotation(ToGlm(tr.getRotation()));
    // Read back from the Transform rather than from Bullet, because SyncFromTransforms compares
    // exactly and rounding on the way through a parent would look like a move by the game.
    o->pos = t.Position();
    o->rot = t.Rotation();
    // Stamped after the writes above, so that they do not count as a change at the next sync.
    o->seenAt = Transform::Now();
  }
}

// ---- ray casts ----

namespace {
struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
  RayCallback(const btVector3& a, const btVector3& b, bool triggers)
      : ClosestRayResultCallback(a, b), hitTriggers(triggers) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* co = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!hitTriggers && (co->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE)) return false;
    return ClosestRayResultCallback::needsCollision(proxy);
  }
  bool hitTriggers;
};
}  // namespace

// Tests the objects as last built or synced; a change still queued takes effect at the next step.
// Returns false for a near-zero direction or a distance that is not positive, and hit may be null
// when only the answer matters.
bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit* hit,
                           bool hitTriggers) const {
  const float len = glm::length(direction);
  if (!(len > 1e-6f) || !(maxDistance > 0.f)) return false;
  const glm::vec3 d = direction / len;
  const btVector3 from = ToBt(origin), to = ToBt(origin + d * maxDistance);
  RayCallback cb(from, to, hitTriggers);
  m_impl->world.rayTest(from, to, cb);
  if (!cb.hasHit()) return false;
  if (hit) {
    detail::PhysObject* o = m_impl->FromBullet(cb.m_collisionObject);
    hit->point = ToGlm(cb.m_hitPointWorld);
    hit->normal = ToGlm(cb.m_hitNormalWorld);
    // The fraction runs along the normalised ray, so 0.25 of a maxDistance of 20 is 5, whatever
    // the length of direction.
    hit->distance = cb.m_closestHitFraction * maxDistance;
    // A body that carries no colliders has no member to name, so collider is null while gameObject
    // is still set.
    hit->collider = o && !o->members.empty() ? o->members.front() : nullptr;
    hit->gameObject = o ? o->owner : nullptr;
  }
  return true;
}

}  // namespace ll
