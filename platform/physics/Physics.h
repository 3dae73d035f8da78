// Physics: rigid bodies whose velocity the game sets, static colliders, trigger volumes that
// report enter / exit, and ray casts. Backed by a rigid-body library behind a private world.
// Index: RaycastHit, PhysicsWorld, Collider (BoxCollider, SphereCollider, CapsuleCollider),
// Rigidbody.
//
// Rules of the world:
// - A collider on an object without an enabled Rigidbody is static: it blocks bodies (walls,
//   fences, closed doors) or, with isTrigger, is a trigger volume. It follows its object's world
//   transform (position, rotation, scale) at every step, so it may move (animals driven by
//   navigation, the catch range under the truck).
// - A Rigidbody's object takes its solid colliders as the body's shape; its trigger colliders
//   stay separate triggers that follow the object.
// - Colliders of one hierarchy (an object and its descendants) never meet each other.
// - Trigger pairs (at least one side isTrigger, shapes truly overlapping) are compared with the
//   previous step; each change is delivered once as OnTriggerEnter / OnTriggerExit to every
//   enabled component of BOTH objects (lower collider id first), after the step, in collider id
//   order. Pairs of two static solid colliders are never tested.
// - A collider that is disabled, or whose object is deactivated, leaves the world; its pairs are
//   reported as exits at the next step (to the components of the side that is still active).
//   A destroyed collider leaves silently: no exit is reported for it, to either side.
// Main thread only.
#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>

#include "platform/scene/Component.h"

namespace ll {

class Collider;
class Rigidbody;
namespace detail {
struct PhysObject;
}

struct RaycastHit {
  glm::vec3 point{0.f};
  glm::vec3 normal{0.f};
  float distance{0.f};
  Collider* collider{nullptr};  // the collider hit (for a body: its first solid collider)
  GameObject* gameObject{nullptr};
};

class PhysicsWorld {
 public:
  // Fixed substep length: a frame of dt runs ceil(dt / kStep) equal substeps (at most kMaxSubsteps).
  static constexpr float kStep = 1.f / 60.f;
  static constexpr int kMaxSubsteps = 8;
  static constexpr int kLayerCount = 32;

  // The process world, created on first use (it hooks FrameStage::Physics then); dropped by
  // ResetEverything.
  static PhysicsWorld& Main();
  // The process world if it exists, else nullptr (never creates it).
  static PhysicsWorld* Existing();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // Runs the physics of one frame of `dt` seconds: follows transforms, steps, writes body poses
  // back, delivers trigger changes. Does nothing when dt <= 0. The frame hook calls it with
  // Clock::Main().DeltaTime().
  void Step(float dt);

  void SetGravity(const glm::vec3& g);
  glm::vec3 Gravity() const;
  // Whether colliders of layers a and b meet (both ways); every pair meets by default. Set it
  // up before the colliders are built: two colliders already overlapping keep their state
  // until they part.
  void SetLayerCollision(int layerA, int layerB, bool collide);
  bool LayersCollide(int layerA, int layerB) const;

  // Closest hit along the ray within maxDistance; triggers are skipped unless hitTriggers.
  // Uses the poses of the last step. Fills `hit` when given; false when nothing is hit.
  bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit* hit = nullptr,
               bool hitTriggers = false) const;

  // Collision objects in the world (a body with several colliders counts once).
  int ObjectCount() const;
  // Trigger pairs overlapping after the last step.
  int TriggerPairCount() const;

  struct Impl;
  Impl& GetImpl() { return *m_impl; }

 private:
  PhysicsWorld();
  std::unique_ptr<Impl> m_impl;
};

// Base of the collider components. Template fields: "isTrigger" (bool, false), "center"
// ([x,y,z] local offset, 0), "layer" (int 0..31, 0). Changing a field takes effect at the next step.
class Collider : public Component {
 public:
  enum class Kind { Box, Sphere, Capsule };
  explicit Collider(Kind kind);
  ~Collider() override;

  Kind GetKind() const { return m_kind; }
  bool IsTrigger() const { return m_isTrigger; }
  void SetTrigger(bool trigger);
  glm::vec3 Center() const { return m_center; }
  void SetCenter(const glm::vec3& c);
  int Layer() const { return m_layer; }
  void SetLayer(int layer);
  // Unique id for this process run; fixes the delivery order of trigger changes.
  uint32_t ColliderId() const { return m_colliderId; }
  // The enabled Rigidbody of this object whose body carries this collider, or nullptr.
  Rigidbody* AttachedRigidbody() const;

  void ReadFields(const FieldReader& fields) override;
  void OnEnable() override;
  void OnDisable() override;

  // Shape extents before the object's scale: box size, sphere/capsule radius, capsule height.
  glm::vec3 BoxSize() const { return m_size; }
  float Radius() const { return m_radius; }
  float Height() const { return m_height; }

 protected:
  void MarkChanged();
  glm::vec3 m_size{1.f};
  float m_radius{0.5f};
  float m_height{2.f};

 private:
  friend struct PhysicsWorld::Impl;
  Kind m_kind;
  bool m_isTrigger{false};
  glm::vec3 m_center{0.f};
  int m_layer{0};
  uint32_t m_colliderId{0};
  bool m_registered{false};
  detail::PhysObject* m_object{nullptr};  // own collision object (static collider or trigger)
};

// Box of "size" ([x,y,z], 1) centred on "center".
class BoxCollider : public Collider {
 public:
  LL_COMPONENT(BoxCollider)
  BoxCollider() : Collider(Kind::Box) {}
  void SetSize(const glm::vec3& size);
  void ReadFields(const FieldReader& fields) override;
};

// Sphere of "radius" (0.5); scaled by the largest axis of the object's scale.
class SphereCollider : public Collider {
 public:
  LL_COMPONENT(SphereCollider)
  SphereCollider() : Collider(Kind::Sphere) {}
  void SetRadius(float radius);
  void ReadFields(const FieldReader& fields) override;
};

// Upright (local Y) capsule of "radius" (0.5) and total "height" (2, caps included).
class CapsuleCollider : public Collider {
 public:
  LL_COMPONENT(CapsuleCollider)
  CapsuleCollider() : Collider(Kind::Capsule) {}
  void SetRadius(float radius);
  void SetHeight(float height);
  void ReadFields(const FieldReader& fields) override;
};

// A dynamic body whose velocity the game sets. It never sleeps; physics does not turn it
// (rotation locked, or yaw only with freeYaw); the game may turn or place the object through its
// transform at any time and the body follows at the next step. After each step the object's
// position (and rotation with freeYaw) is written from the body. Contacts have no friction and no
// bounce, so a set velocity is kept exactly while nothing is hit.
// Template fields: "mass" (1), "drag" (2: horizontal velocity lost per second in frames where the
// game did not set the velocity, so the body never drives on by itself), "useGravity" (true),
// "freeYaw" (false).
class Rigidbody : public Component {
 public:
  LL_COMPONENT(Rigidbody)
  Rigidbody();
  ~Rigidbody() override;

  // Sets the velocity used from the next step on. With useGravity the y part is ignored: the
  // body keeps its own vertical speed (gravity and landings).
  void SetVelocity(const glm::vec3& v);
  glm::vec3 GetVelocity() const;
  glm::vec3 Velocity() const { return GetVelocity(); }

  float Mass() const { return m_mass; }
  void SetMass(float mass);
  float Drag() const { return m_drag; }
  void SetDrag(float drag) { m_drag = drag < 0.f ? 0.f : drag; }
  bool UseGravity() const { return m_useGravity; }
  void SetUseGravity(bool use);
  bool FreeYaw() const { return m_freeYaw; }
  void SetFreeYaw(bool free);

  void ReadFields(const FieldReader& fields) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend struct PhysicsWorld::Impl;
  void MarkChanged();
  uint32_t m_bodyId{0};  // pair id of a body that has no solid collider
  float m_mass{1.f};
  float m_drag{2.f};
  bool m_useGravity{true};
  bool m_freeYaw{false};
  bool m_registered{false};
  bool m_velocitySet{false};  // set by the game since the last step: no drag this frame
  glm::vec3 m_velocity{0.f};  // kept while the body is not built yet
  detail::PhysObject* m_object{nullptr};
};

// Adds the template names of this module's components (Rigidbody, BoxCollider, SphereCollider, CapsuleCollider); main
// thread, at start-up.
void RegisterPhysicsComponents();

}  // namespace ll
