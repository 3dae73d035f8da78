// Private to platform/physics: the world behind PhysicsWorld, the collision objects it keeps for
// colliders and bodies, and the trigger pair records. Main thread only.
#pragma once
#include <btBulletDynamicsCommon.h>

#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

#include "platform/physics/Physics.h"
#include "platform/scene/GameObject.h"

namespace ll {
namespace detail {

// One collision object: a Rigidbody's body (with its solid colliders as the shape), or one
// standalone collider (static solid or trigger).
struct PhysObject {
  std::unique_ptr<btCollisionObject> object;  // a btRigidBody for a body
  std::unique_ptr<btCollisionShape> shape;
  std::vector<std::unique_ptr<btCollisionShape>> parts;  // children of a compound shape
  GameObject* owner{nullptr};                            // live while the object is in the world (leaves on disable)
  Ref<GameObject> ownerRef;
  Rigidbody* body{nullptr};
  std::vector<Collider*> members;  // colliders whose shape this object carries
  uint32_t reportId{0};            // collider id used for trigger pairs
  bool trigger{false};
  bool solidStatic{false};  // no body, not a trigger
  bool noCollision{false};  // a body without solid colliders
  int layer{0};
  int slot{-1};
  glm::vec3 center{0.f};  // collider offset (standalone objects)
  uint64_t seenAt{0};     // Transform stamp of the last sync or write-back (0: never)
  glm::vec3 pos{0.f};     // owner pose at the last sync or write-back
  glm::quat rot{1.f, 0.f, 0.f, 0.f};
  glm::vec3 scale{1.f};
};

struct TriggerPair {
  uint32_t a{0};  // lower report id
  uint32_t b{0};
  Ref<GameObject> objectA;
  Ref<GameObject> objectB;
  bool operator<(const TriggerPair& o) const { return a != o.a ? a < o.a : b < o.b; }
  bool SameKey(const TriggerPair& o) const { return a == o.a && b == o.b; }
};

struct TriggerEvent {
  bool enter{false};
  TriggerPair pair;
};

uint32_t NextPhysicsId();

}  // namespace detail

struct PhysicsWorld::Impl {
  static constexpr float kWorldHalfExtent = 4096.f;
  static constexpr unsigned kMaxObjects = 65535;

  Impl();
  ~Impl();

  // Component hooks.
  void AttachCollider(Collider* c);
  void DetachCollider(Collider* c, bool destroyed);
  void AttachBody(Rigidbody* rb);
  void DetachBody(Rigidbody* rb, bool destroyed);
  void MarkDirty(GameObject& g);

  void Step(float dt);

  // Build / tear down.
  void ProcessDirty();
  void Rebuild(GameObject& g);
  void TearDown(GameObject& g);
  void BuildBody(GameObject& g, Rigidbody* rb, const std::vector<Collider*>& solids);
  void BuildStandalone(GameObject& g, Collider* c);
  bool HasRoom(const GameObject& g);
  detail::PhysObject* NewObject();
  void RemoveObject(detail::PhysObject* o);
  void AddToWorld(detail::PhysObject* o);
  void PurgePairs(uint32_t id);

  // Stepping.
  void SyncFromTransforms();
  void ApplyDrag(float h);
  void WriteBack();
  void ScanTriggers();
  void Deliver();

  detail::PhysObject* FromBullet(const btCollisionObject* o) const;
  bool Meets(const detail::PhysObject& a, const detail::PhysObject& b) const;

  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  // Sweep and prune: thousands of small moves a frame (animals) stay cheap; its own ray
  // accelerator is off (a ray test walks every object, which is fine for occasional rays).
  bt32BitAxisSweep3 broadphase{btVector3(-kWorldHalfExtent, -kWorldHalfExtent, -kWorldHalfExtent),
                               btVector3(kWorldHalfExtent, kWorldHalfExtent, kWorldHalfExtent), kMaxObjects, nullptr,
                               true};
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::unique_ptr<btOverlapFilterCallback> filter;

  std::vector<std::unique_ptr<detail::PhysObject>> slots;  // stable slots, nullptr when free
  std::vector<int> freeSlots;
  int objectCount{0};
  std::vector<Ref<GameObject>> dirty;
  std::vector<detail::TriggerPair> pairs;    // sorted, overlapping after the last substep
  std::vector<detail::TriggerPair> scratch;  // this substep's pairs
  std::vector<detail::TriggerEvent> events;  // changes of this frame, in order
  uint32_t layerMasks[kLayerCount];
  int hookId{0};
};

}  // namespace ll
