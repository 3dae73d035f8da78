// PlayerProxy: the component on the vehicle. It moves the physics body along the drag, steers
// the front wheels, turns the body, bobs and shakes it, runs the exhaust smoke, shows the cage
// load, points the heads-up display at the sell site and reacts to the site triggers.
// AutoRotate spins each wheel. Main thread only.
//
// Index: AutoRotate, PlayerProxy (driving, cage display, shakes, triggers), steering helpers.
#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/tween/Tween.h"

namespace ll {
class GameObject;
class Rigidbody;
class ParticleEmitter;
}  // namespace ll
class CatchRangeProxy;

// Spins its object about its own x axis while canAuto.
class AutoRotate : public ll::Component {
 public:
  LL_COMPONENT(AutoRotate)
  void SetAuto(bool enable) { canAuto = enable; }
  void Update() override;
  // Template fields: "rotateSpeed" (degrees per second).
  void ReadFields(const ll::FieldReader& f) override;

  bool canAuto{false};
  float rotateSpeed{30.f};
};

class PlayerProxy : public ll::Component {
 public:
  LL_COMPONENT(PlayerProxy)

  // Sets the body's velocity along the drag `dir` (screen pixels), steers and turns.
  void Move(const glm::vec2& dir);
  // Restarts the 1 s speed ramp: up to moveSpeed, or down to 0 rolling straight ahead.
  void SpeedUp(bool isUp);
  // Stops at once: the speed ramp ends, the speed and the body's velocity are 0.
  void Halt();
  // Every wheel under "car" spins (or stops spinning).
  void SetAuto(bool enable);
  // Front wheels back to straight ahead over 0.25 s.
  void ResetWheelRotate();
  void EnableSmoke(bool enable);
  // Cage slots: all hidden, then the first GetAllcount shown at once.
  void InitCage();
  // Slots up to GetAllcount that are hidden pop in over 0.2 s.
  void RefreshCage();
  // Every shown slot shrinks away over 0.2 s.
  void ResetCage();
  // The catch shake of the body (0.75 s); the idle bob pauses meanwhile.
  void ShakeCar();
  ll::GameObject* GetCatchPoint() const;
  float GetSafeRange() const { return safeRange; }
  // The catch range component on "CatchRange", or nullptr.
  CatchRangeProxy* GetCatchRange() const;

  // Creation: children, body, upgrades, cage.
  void Awake() override;
  // Idle bob and the sell-site pointer.
  void Update() override;
  void OnTriggerEnter(ll::GameObject& other) override;
  void OnTriggerExit(ll::GameObject& other) override;
  // Template fields: "safeRange", "moveSpeed".
  void ReadFields(const ll::FieldReader& f) override;
  std::string DumpState() const override;

  float offsetMoveSpeed{0.f};
  float moveSpeed{5.f};
  ll::Ref<ll::Rigidbody> rig;
  ll::Ref<ll::GameObject> catchRange;
  ll::Ref<ll::GameObject> catchPoint;
  ll::Ref<ll::GameObject> cageRoot;
  float safeRange{3.f};
  ll::Ref<CatchRangeProxy> catchProxy;
  ll::Ref<ll::ParticleEmitter> smokeFX;
  ll::Ref<ll::GameObject> leftForword;
  ll::Ref<ll::GameObject> rightForword;
  ll::Ref<ll::GameObject> autoRoot;
  ll::TweenHandle mSpeedUpSequence;
  ll::Ref<ll::GameObject> carBody;
  bool isUp{false};
  bool canAutoShake{true};

 private:
  void TurnWheel(ll::GameObject* wheel, float yaw);
  void IdleBob(float dt);
  void PointToSellShop();
  int ShownSlotTarget() const;
};

// Front-wheel yaw for the steering value s: 30 above 20, -30 below -20, else 0.
float WheelYawFor(float s);
// Body heading in degrees for a drag (0 faces +Z, 90 faces +X).
float HeadingFor(const glm::vec2& drag);
// The spin of a wheel about its axle, in degrees, from its local rotation (yaw, then spin).
float WheelSpinAngle(const glm::quat& localRotation);
// The sell-site pointer angle for the ground vector d from the vehicle to the site.
float ArrowAngleFor(const glm::vec3& d);
