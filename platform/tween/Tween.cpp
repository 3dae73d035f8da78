// Index: TweenHandle options and sequence building; Tween:: factories; Tween:: manager calls.
#include "platform/tween/Tween.h"

#include <cmath>
#include <string>

#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TweenMgr.h"

namespace ll {
namespace {
// The live tween behind `h`, or nullptr (inactive handles do nothing).
TweenData* Live(TweenHandle h) {
  // Uses Existing and accepts null, so a handle used when there is no manager is treated like one
  // whose tween is gone. The state is checked too, as a resolved slot need not hold a live tween.
  TweenMgr* m = TweenMgr::Existing();
  TweenData* t = m ? m->Resolve(h) : nullptr;
  return t && t->state == TweenState::Live ? t : nullptr;
}

bool ValidSeconds(float s, const char* what) {
  // NaN fails the first comparison and infinity the second; zero is valid.
  if (s >= 0.f && std::isfinite(s)) return true;
  LogWarning(std::string("tween: ") + what + " is not a valid number of seconds, ignored");
  return false;
}
}  // namespace

// ---- TweenHandle ----------------------------------------------------------------------------

bool TweenHandle::IsActive() const {
  TweenMgr* m = TweenMgr::Existing();
  return m && m->IsActive(*this);
}

void TweenHandle::Kill(bool complete) const {
  if (TweenMgr* m = TweenMgr::Existing()) m->Kill(*this, complete);
}

// Both overloads meet in the one below, so a named curve and a custom function are stored the same
// way, as a pointer.
TweenHandle TweenHandle::SetEase(Ease e) const { return SetEase(EaseFunction(e)); }

TweenHandle TweenHandle::SetEase(EaseFn fn) const {
  // A null function falls back to the default curve, so this call does not leave a tween without
  // an ease.
  if (TweenData* t = Live(*this)) t->ease = fn ? fn : EaseFunction(kDefaultEase);
  return *this;
}

TweenHandle TweenHandle::SetDelay(float seconds) const {
  TweenData* t = Live(*this);
  // The handle is tested first, so a bad number on a finished tween logs nothing.
  if (!t || !ValidSeconds(seconds, "SetDelay")) return *this;
  // A delay can be given only before the tween starts to play and before it joins a sequence;
  // after either, the old delay stays.
  if (t->locked || t->parent != kNoTween) {
    LogWarning("tween: SetDelay on a tween that already plays or sits in a sequence, ignored");
    return *this;
  }
  t->delay = seconds;
  return *this;
}

TweenHandle TweenHandle::SetUpdate(bool unscaled) const {
  if (TweenData* t = Live(*this)) t->unscaled = unscaled;
  return *this;
}

TweenHandle TweenHandle::OnComplete(std::function<void()> fn) const {
  // There is one callback per tween: a second call replaces the first.
  if (TweenData* t = Live(*this)) t->onComplete = std::move(fn);
  return *this;
}

TweenHandle TweenHandle::SetTarget(Object* target) const {
  if (TweenData* t = Live(*this)) {
    // The flag records that a target was given, which an empty Ref alone could not show. Passing
    // null takes the extra target off again.
    t->extraTarget = Ref<Object>(target);
    t->hasExtraTarget = target != nullptr;
  }
  return *this;
}

// Like the other building calls, this returns the sequence and not the child, so a chain goes on
// adding to the same sequence. The 0.0 is a placeholder, as the place is given by SeqPlace.
TweenHandle TweenHandle::Append(TweenHandle child) const {
  TweenMgr::Main().AddChild(*this, child, SeqPlace::Append, 0.0, "Append");
  return *this;
}

TweenHandle TweenHandle::Join(TweenHandle child) const {
  TweenMgr::Main().AddChild(*this, child, SeqPlace::Join, 0.0, "Join");
  return *this;
}

TweenHandle TweenHandle::Insert(float atSeconds, TweenHandle child) const {
  // With an invalid time the child is not added and stays the separate tween it was.
  if (!ValidSeconds(atSeconds, "Insert time")) return *this;
  TweenMgr::Main().AddChild(*this, child, SeqPlace::At, atSeconds, "Insert");
  return *this;
}

TweenHandle TweenHandle::AppendInterval(float seconds) const {
  if (!ValidSeconds(seconds, "AppendInterval")) return *this;
  TweenMgr& m = TweenMgr::Main();
  // An interval adds no step, it only moves the sequence's end: a length of 1.5 with 0.5 appended
  // becomes 2.0. The slot's duration is updated with it so that the two stay in agreement. A
  // handle that OpenSequence refuses changes nothing.
  if (SeqData* q = m.OpenSequence(*this, "AppendInterval")) {
    q->length += seconds;
    m.Slot(m_index).duration = static_cast<float>(q->length);
  }
  return *this;
}

TweenHandle TweenHandle::AppendCallback(std::function<void()> fn) const {
  TweenMgr::Main().AddCallback(*this, SeqPlace::Append, 0.0, std::move(fn), "AppendCallback");
  return *this;
}

TweenHandle TweenHandle::InsertCallback(float atSeconds, std::function<void()> fn) const {
  if (!ValidSeconds(atSeconds, "InsertCallback time")) return *this;
  TweenMgr::Main().AddCallback(*this, SeqPlace::At, atSeconds, std::move(fn), "InsertCallback");
  return *this;
}

float TweenHandle::Duration() const {
  const TweenData* t = Live(*this);
  if (!t) return 0.f;  // a finished or killed tween
  // A sequence answers with its length as built so far. The delay has its own field and is not
  // added in either case.
  return t->seq ? static_cast<float>(t->seq->length) : t->duration;
}

// ---- factories ------------------------------------------------------------------------------

namespace Tween {
namespace {
// Common part of the position and scale factories. Create may hand back a handle that does not
// resolve, in which case there is nothing to fill in and that handle is returned as it is. Only
// the end value is set here, not the start.
TweenHandle Vec3Tween(TweenKind kind, GameObject* go, const glm::vec3& to, float duration, const char* what) {
  TweenMgr& m = TweenMgr::Main();
  const TweenHandle h = m.Create(kind, go, duration, what);
  if (TweenData* t = m.Resolve(h)) t->to = glm::vec4(to, 0.f);
  return h;
}
TweenHandle RotationTween(TweenKind kind, GameObject* go, const glm::vec3& euler, float duration, const char* what) {
  TweenMgr& m = TweenMgr::Main();
  const TweenHandle h = m.Create(kind, go, duration, what);
  if (TweenData* t = m.Resolve(h)) {
    // The angles become one quaternion, stored in x, y, z, w order, so whole turns are lost: 370
    // degrees about an axis ends in the same orientation as 10.
    const glm::quat q = Transform::QuatFromEuler(euler);
    t->to = glm::vec4(q.x, q.y, q.z, q.w);
  }
  return h;
}
}  // namespace

TweenHandle Move(GameObject* go, const glm::vec3& to, float duration) {
  return Vec3Tween(TweenKind::Move, go, to, duration, "Move");
}

TweenHandle LocalMove(GameObject* go, const glm::vec3& to, float duration) {
  return Vec3Tween(TweenKind::LocalMove, go, to, duration, "LocalMove");
}

TweenHandle MoveY(GameObject* go, float y, float duration) {
  // The height travels in the x component: a MoveY to 5 stores (5, 0, 0, 0), so code that handles
  // this kind must read to.x. LocalMoveY does the same.
  return Vec3Tween(TweenKind::MoveY, go, glm::vec3(y, 0.f, 0.f), duration, "MoveY");
}

TweenHandle LocalMoveY(GameObject* go, float y, float duration) {
  return Vec3Tween(TweenKind::LocalMoveY, go, glm::vec3(y, 0.f, 0.f), duration, "LocalMoveY");
}

TweenHandle Scale(GameObject* go, const glm::vec3& to, float duration) {
  return Vec3Tween(TweenKind::Scale, go, to, duration, "Scale");
}

TweenHandle Scale(GameObject* go, float to, float duration) { return Scale(go, glm::vec3(to), duration); }

TweenHandle Rotate(GameObject* go, const glm::vec3& eulerDegrees, float duration) {
  return RotationTween(TweenKind::Rotate, go, eulerDegrees, duration, "Rotate");
}

TweenHandle LocalRotate(GameObject* go, const glm::vec3& eulerDegrees, float duration) {
  return RotationTween(TweenKind::LocalRotate, go, eulerDegrees, duration, "LocalRotate");
}

TweenHandle Vec2To(Object* target, Vec2Getter get, Vec2Setter set, const glm::vec2& to, float duration) {
  // Checked before Create, so a refused call leaves no half-filled tween behind and returns an
  // empty handle.
  if (!get || !set) {
    LogWarning("tween: Vec2To without accessors, ignored");
    return {};
  }
  TweenMgr& m = TweenMgr::Main();
  const TweenHandle h = m.Create(TweenKind::Vec2, target, duration, "Vec2To");
  if (TweenData* t = m.Resolve(h)) {
    t->vec2Get = get;
    t->vec2Set = set;
    t->to = glm::vec4(to, 0.f, 0.f);
  }
  return h;
}

TweenHandle FloatTo(Object* target, FloatGetter get, FloatSetter set, float to, float duration) {
  if (!get || !set) {
    LogWarning("tween: FloatTo without accessors, ignored");
    return {};
  }
  TweenMgr& m = TweenMgr::Main();
  const TweenHandle h = m.Create(TweenKind::FloatProp, target, duration, "FloatTo");
  if (TweenData* t = m.Resolve(h)) {
    t->floatGet = get;
    t->floatSet = set;
    t->to.x = to;
  }
  return h;
}

// Unlike FloatTo, the start value comes from the caller and each value goes to onStep, so no
// property needs to be read.
TweenHandle Float(Object* target, float from, float to, float duration, std::function<void(float)> onStep) {
  TweenMgr& m = TweenMgr::Main();
  const TweenHandle h = m.Create(TweenKind::FloatStep, target, duration, "Float");
  if (TweenData* t = m.Resolve(h)) {
    t->from.x = from;
    t->to.x = to;
    t->onStep = std::move(onStep);
  }
  return h;
}

// Starts empty, with no target and a duration of 0; the length grows as steps are added through
// the handle.
TweenHandle Sequence() { return TweenMgr::Main().Create(TweenKind::Sequence, nullptr, 0.f, "Sequence"); }

// ---- manager calls --------------------------------------------------------------------------

int KillTweensOf(Object* target, bool complete) {
  // Without a manager there are no tweens, so the count is 0. ActiveCount and Clear handle that
  // case the same way, whereas Advance goes through Main.
  TweenMgr* m = TweenMgr::Existing();
  return m ? m->KillTweensOf(target, complete) : 0;
}

void Kill(TweenHandle handle, bool complete) { handle.Kill(complete); }

bool IsActive(TweenHandle handle) { return handle.IsActive(); }

int ActiveCount() {
  const TweenMgr* m = TweenMgr::Existing();
  return m ? m->ActiveCount() : 0;
}

void Advance(float deltaTime, float unscaledDeltaTime) { TweenMgr::Main().Advance(deltaTime, unscaledDeltaTime); }

void Clear() {
  if (TweenMgr* m = TweenMgr::Existing()) m->Clear();
}

}  // namespace Tween
}  // namespace ll
