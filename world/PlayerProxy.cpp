/*
 * Drives the vehicle's physics body, wheels, cage display and idle motion in answer to calls from
 * PlayerMgr, the trigger callbacks and the frame update. The two halves of driving meet in
 * offsetMoveSpeed: SpeedUp ramps it, Move turns it into a velocity along the drag, and on release
 * the ramp itself keeps writing the velocity until it reaches 0. Awake looks up the template's
 * parts once and keeps them as references that may be empty, so the later methods test a part
 * before using it. Longer motions run as tweens, whose callbacks hold a reference instead of a
 * bare pointer because the vehicle or a slot can be destroyed first.
 */
#include "world/PlayerProxy.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "economy/CapacityMgr.h"
#include "economy/UpgradeMgr.h"
#include "frame/Util.h"
#include "platform/core/Clock.h"
#include "platform/core/Format.h"
#include "platform/physics/Physics.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Template.h"
#include "platform/visual/ParticleEmitter.h"
#include "windows/MainWindow.h"
#include "world/BGMgr.h"
#include "world/CapacityUnload.h"
#include "world/CatchRangeProxy.h"

namespace {
constexpr float kRadToDeg = 57.29578f;
constexpr float kWheelTurnSeconds = 0.25f;
constexpr float kBodyTurnSeconds = 0.5f;
constexpr float kRampSeconds = 1.f;
constexpr float kSlotSeconds = 0.2f;
// Local units to either side of 0. IdleBob moves one unit per second, so a sweep from limit to
// limit takes about 0.06 s.
constexpr float kBobLimit = 0.03f;
constexpr float kShakeStep = 0.25f;
}  // namespace

// ---- steering helpers ----

float WheelYawFor(float s) {
  if (s > 20.f) return 30.f;
  if (s < -20.f) return -30.f;
  return 0.f;
}

// The arguments are x first, then y, so the angle is measured from +Z towards +X: a drag of (0, 1)
// gives 0, (1, 0) gives 90 and (-1, 0) gives -90.
float HeadingFor(const glm::vec2& drag) { return std::atan2(drag.x, drag.y) * kRadToDeg; }

float WheelSpinAngle(const glm::quat& localRotation) {
  // The wheel's rotation is a yaw (steering) after a spin about the axle: R = Ry * Rx. The spin
  // is read from the turned forward and up axes, which stays exact past 90 degrees, where an
  // euler decomposition would swap to its mirror form.
  const glm::vec3 f = localRotation * glm::vec3(0, 0, 1);
  const glm::vec3 u = localRotation * glm::vec3(0, 1, 0);
  // The yaw leaves y components alone, so f.y is -sin(spin) and u.y is cos(spin). At a spin of 120
  // degrees they are -0.866 and -0.5, and atan2(0.866, -0.5) gives 120 back.
  return std::atan2(-f.y, u.y) * kRadToDeg;
}

float ArrowAngleFor(const glm::vec3& d) {
  const glm::vec3 flat(d.x, 0.f, d.z);
  const float len = glm::length(flat);
  // With the site straight above or below there is no ground direction, and the division by len
  // further down would fail.
  if (len < 1e-6f) return 0.f;
  // Rounding can push the quotient just past 1, where acos returns NaN.
  const float cosA = std::clamp(flat.z / len, -1.f, 1.f);
  const float a = std::acos(cosA) * kRadToDeg;
  // acos gives only 0 to 180, so the side comes from the sign of d.x: a site at (1, 0, 0) yields
  // -90, one at (-1, 0, 0) yields 90. This sign is the reverse of HeadingFor's.
  return d.x > 0.f ? -a : a;
}

// ---- AutoRotate ----

void AutoRotate::Update() {
  if (!canAuto) return;
  const float step = glm::radians(rotateSpeed * ll::Clock::Main().DeltaTime());
  ll::Transform& t = GetTransform();
  // Multiplying on the right turns the wheel about its own axle, after any steering yaw; on the
  // left it would turn about the parent's x axis.
  t.SetLocalRotation(t.LocalRotation() * glm::angleAxis(step, glm::vec3(1, 0, 0)));
}

void AutoRotate::ReadFields(const ll::FieldReader& f) { f.Read("rotateSpeed", rotateSpeed); }

// ---- creation ----

void PlayerProxy::ReadFields(const ll::FieldReader& f) {
  f.Read("safeRange", safeRange);
  f.Read("moveSpeed", moveSpeed);
}

void PlayerProxy::Awake() {
  ll::GameObject& go = GetGameObject();
  catchRange = go.Find("CatchRange");
  catchPoint = go.Find("CatchPoint");
  cageRoot = go.Find("Pickup/CageRoot");
  carBody = go.Find("Pickup");
  autoRoot = go.Find("car");
  leftForword = go.Find("car/001");
  rightForword = go.Find("car/003");
  smokeFX = Util::GetChildControl<ll::ParticleEmitter>(go, "Smoke");
  Util::WarnMissingParts(*this, {{cageRoot.get() != nullptr, "Pickup/CageRoot"},
                                 {carBody.get() != nullptr, "Pickup"},
                                 {autoRoot.get() != nullptr, "car"},
                                 {smokeFX.get() != nullptr, "Smoke"},
                                 {leftForword.get() != nullptr, "car/001"},
                                 {rightForword.get() != nullptr, "car/003"}});
  rig = go.GetComponent<ll::Rigidbody>();
  if (ll::GameObject* range = catchRange.get()) {
    catchProxy = range->GetComponent<CatchRangeProxy>();
    if (ll::GameObject* indicator = range->GetChild(0)) indicator->SetActive(false);
  }
  UpgradeMgr& up = UpgradeMgr::Instance();
  // Adds to the value already in the field, so a second run would add the upgrade again. With a
  // base of 5 and m_finSpeed 4 the top speed is 6.
  moveSpeed = moveSpeed + 0.25f * static_cast<float>(up.m_finSpeed);
  if (ll::GameObject* range = catchRange.get())
    range->GetTransform().SetLocalScale(glm::vec3(0.1f * static_cast<float>(up.m_finCatchRange) + 0.9f));
  // Comes after the lookups because it needs cageRoot.
  InitCage();
}

ll::GameObject* PlayerProxy::GetCatchPoint() const { return catchPoint.get(); }

CatchRangeProxy* PlayerProxy::GetCatchRange() const { return catchProxy.get(); }

// ---- driving ----

void PlayerProxy::Move(const glm::vec2& dir) {
  const glm::vec3 v(dir.x, 0.f, dir.y);
  const float len = glm::length(v);
  // Dividing by the length makes speed independent of how far the finger has dragged: a drag of
  // (30, 40) at speed 5 gives (3, 0, 4). A zero drag has no direction and stops the body instead
  // of dividing by 0.
  if (ll::Rigidbody* body = rig.get()) body->SetVelocity(len > 0.f ? v / len * offsetMoveSpeed : glm::vec3(0.f));

  const glm::vec3 forward = GetTransform().Forward();
  const float s = glm::cross(forward, GetTransform().Position() + v).y;
  const float yaw = WheelYawFor(s);
  TurnWheel(leftForword.get(), yaw);
  TurnWheel(rightForword.get(), yaw);

  ll::Tween::Rotate(&GetGameObject(), glm::vec3(0.f, HeadingFor(dir), 0.f), kBodyTurnSeconds);
}

void PlayerProxy::TurnWheel(ll::GameObject* wheel, float yaw) {
  if (!wheel) return;  // a template without this part (warned at Awake)
  // The tween sets the whole local rotation, so the current spin is passed along with the new yaw;
  // otherwise steering would wind the rolling wheel back to a spin of 0.
  const float spin = WheelSpinAngle(wheel->GetTransform().LocalRotation());
  ll::Tween::LocalRotate(wheel, glm::vec3(spin, yaw, 0.f), kWheelTurnSeconds);
}

void PlayerProxy::ResetWheelRotate() {
  TurnWheel(leftForword.get(), 0.f);
  TurnWheel(rightForword.get(), 0.f);
}

void PlayerProxy::SpeedUp(bool up) {
  // Two live ramps would both write offsetMoveSpeed, so the old one ends first.
  mSpeedUpSequence.Kill();
  ll::Ref<PlayerProxy> self(this);
  ll::TweenHandle ramp;
  if (up) {
    // Climbs from 0 even if the vehicle is still rolling. It only stores the speed; Move applies
    // it to the body.
    ramp = ll::Tween::Float(this, 0.f, moveSpeed, kRampSeconds, [self](float value) {
      if (PlayerProxy* p = self.get()) p->offsetMoveSpeed = value;
    });
  } else {
    // Starts from the speed reached so far, so a short press that got to 2 slows from 2, not from
    // moveSpeed.
    ramp = ll::Tween::Float(this, offsetMoveSpeed, 0.f, kRampSeconds, [self](float value) {
      PlayerProxy* p = self.get();
      if (!p) return;  // the vehicle was destroyed meanwhile
      p->offsetMoveSpeed = value;
      // No Move calls follow a release, so the ramp has to slow the body itself, along the current
      // facing.
      if (ll::Rigidbody* body = p->rig.get()) body->SetVelocity(p->GetTransform().Forward() * value);
    });
  }
  mSpeedUpSequence = ll::Tween::Sequence().SetTarget(this).Append(ramp);
}

void PlayerProxy::Halt() {
  // PlayerMgr::Halt may have just started a slowing ramp through CtrlUp; left alive, it would
  // write a velocity again after the stop.
  mSpeedUpSequence.Kill();
  mSpeedUpSequence = {};
  offsetMoveSpeed = 0.f;
  if (ll::Rigidbody* body = rig.get()) body->SetVelocity(glm::vec3(0.f));
}

void PlayerProxy::SetAuto(bool enable) {
  ll::GameObject* root = autoRoot.get();
  if (!root) return;  // a template without this part (warned at Awake)
  for (const auto& child : root->Children())
    if (auto* a = child->GetComponent<AutoRotate>()) a->SetAuto(enable);
}

void PlayerProxy::EnableSmoke(bool enable) {
  ll::ParticleEmitter* fx = smokeFX.get();
  if (!fx) return;  // a template without this part (warned at Awake)
  if (enable)
    fx->Play();
  else
    fx->Stop();
}

// ---- cage display ----

int PlayerProxy::ShownSlotTarget() const {
  ll::GameObject* root = cageRoot.get();
  if (!root) return 0;  // a template without this part (warned at Awake)
  // Capped by the child count so GetChild stays in range: 12 animals with 8 slots show 8.
  return std::min(CapacityMgr::Instance().GetAllcount(), root->ChildCount());
}

void PlayerProxy::InitCage() {
  ll::GameObject* root = cageRoot.get();
  if (!root) return;  // a template without this part (warned at Awake)
  const int n = ShownSlotTarget();
  for (int i = 0; i < root->ChildCount(); ++i) root->GetChild(i)->SetActive(i < n);
}

// Only adds slots and never hides one; emptying the display is left to ResetCage.
void PlayerProxy::RefreshCage() {
  ll::GameObject* root = cageRoot.get();
  if (!root) return;  // a template without this part (warned at Awake)
  const int n = ShownSlotTarget();
  for (int i = 0; i < n; ++i) {
    ll::GameObject* slot = root->GetChild(i);
    if (!slot->ActiveSelf()) {
      slot->SetActive(true);
      slot->GetTransform().SetLocalScale(glm::vec3(0.f));
      ll::Tween::Scale(slot, 1.f, kSlotSeconds);
    } else if (ll::Tween::KillTweensOf(slot) > 0) {
      // Still shrinking away from the last unloading: grow back instead of vanishing.
      ll::Tween::Scale(slot, 1.f, kSlotSeconds);
    }
  }
}

void PlayerProxy::ResetCage() {
  ll::GameObject* root = cageRoot.get();
  if (!root) return;  // a template without this part (warned at Awake)
  for (int i = 0; i < root->ChildCount(); ++i) {
    ll::GameObject* slot = root->GetChild(i);
    if (!slot->ActiveSelf()) continue;
    ll::Tween::KillTweensOf(slot);
    ll::Ref<ll::GameObject> ref(slot);
    // The slot stays active until the shrink completes, so RefreshCage recognises a shrinking slot
    // by its running tween and not by its active flag.
    ll::Tween::Scale(slot, 0.f, kSlotSeconds).OnComplete([ref] {
      if (ll::GameObject* s = ref.get()) s->SetActive(false);
    });
  }
}

// ---- body motion ----

void PlayerProxy::ShakeCar() {
  ll::GameObject* body = carBody.get();
  if (!body) return;  // a template without this part (warned at Awake)
  // IdleBob writes the same local height each frame and would fight the shake. The shake ends at
  // height 0, inside the bob's limits, so the bob resumes without a jump.
  canAutoShake = false;
  ll::Ref<PlayerProxy> self(this);
  ll::Tween::Sequence()
      .SetTarget(body)
      .Append(ll::Tween::LocalMoveY(body, -0.1f, kShakeStep))
      .Append(ll::Tween::LocalMoveY(body, 0.1f, kShakeStep))
      .Append(ll::Tween::LocalMoveY(body, 0.f, kShakeStep))
      .OnComplete([self] {
        if (PlayerProxy* p = self.get()) p->canAutoShake = true;
      });
}

void PlayerProxy::IdleBob(float dt) {
  ll::GameObject* body = carBody.get();
  if (!body) return;  // a template without this part (warned at Awake)
  glm::vec3 p = body->GetTransform().LocalPosition();
  if (isUp) {
    p.y += dt;
    // The limit only flips the direction and does not clamp, so a frame may overshoot a little:
    // from 0 going down with dt 0.016, the height goes to -0.016, then -0.032, and then turns back
    // up.
    if (p.y >= kBobLimit) isUp = false;
  } else {
    p.y -= dt;
    if (p.y <= -kBobLimit) isUp = true;
  }
  body->GetTransform().SetLocalPosition(p);
}

void PlayerProxy::PointToSellShop() {
  MainWindow* hud = MainWindow::Instance();
  if (!hud) return;  // no heads-up display (tests, start-up): no arrow to point
  const glm::vec3 s = BGMgr::Instance().GetSellShopPos();
  const glm::vec3 p = GetTransform().Position();
  // The arrow ignores height, while the distance shown includes it.
  hud->RefreshArrow(ArrowAngleFor(s - p), glm::distance(p, s));
}

void PlayerProxy::Update() {
  if (canAutoShake) IdleBob(ll::Clock::Main().DeltaTime());
  PointToSellShop();
}

// ---- site triggers ----

void PlayerProxy::OnTriggerEnter(ll::GameObject& other) {
  if (other.CompareTag("Sell")) {
    // Arriving with an empty cage skips the whole unloading.
    if (CapacityMgr::Instance().CurCapacity() == 0) return;
    CapacityUnload::Instance().ResetCapacity();
    if (CatchRangeProxy* range = catchProxy.get()) range->isFull = false;
    if (MainWindow* hud = MainWindow::Instance()) hud->StopScaleImgCargo();
  } else {
    BGMgr::Instance().EnableSiteOf(other, true);
  }
}

void PlayerProxy::OnTriggerExit(ll::GameObject& other) { BGMgr::Instance().EnableSiteOf(other, false); }

std::string PlayerProxy::DumpState() const {
  const glm::vec3 p = GetTransform().Position();
  // The speed printed is the ramp's value, not the body's measured velocity, and the height is
  // left out.
  return ll::Format("pos={0},{1} speed={2} top={3}", p.x, p.z, offsetMoveSpeed, moveSpeed);
}
