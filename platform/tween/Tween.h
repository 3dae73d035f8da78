// Tweens: values of scene objects animated over time, advanced once per frame at the Tweens
// stage (after routines, before navigation) by the game's delta time, or by unscaled delta
// time for tweens that ask (SetUpdate(true)). Main thread only.
//
// Index: accessor types, TweenHandle (fluent options, sequences, kill), Tween:: factories,
// Tween:: manager calls (KillTweensOf, Advance, Clear).
//
// Rules every tween follows:
// - A tween starts at the first advance after its creation: a tween created before the Tweens
//   stage of a frame takes that frame's delta; one created during the advance (in a callback)
//   starts at the next frame. Its start value is read when it starts (after its delay).
// - Zero-duration tweens complete at their first advance (not at creation), so that an
//   OnComplete set right after creation is still called.
// - A tween whose target is destroyed ends silently: no more steps, no OnComplete. A sequence
//   ends silently when its own target (SetTarget) or the target of the child being played is gone.
// - OnComplete runs exactly once, when the tween reaches its end or is killed with complete.
//   Inside it the tween is already inactive (IsActive false; killing it again does nothing).
// - Callbacks (OnComplete, steps, sequence callbacks) may start and kill tweens, themselves
//   included, at any time.
// - Tweens advance in creation order, so of two tweens on one value the newer writes last.
// - Rotation tweens slerp between quaternions and so take the shortest path.
// - ll::ResetEverything drops every tween without callbacks.
#pragma once
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>

#include "platform/tween/Ease.h"

namespace ll {

class Object;
class GameObject;

// Accessors of a value on a target object, for tweens of properties the tween module does not
// know (the anchored position of a UI rect, the alpha of an alpha group). The target passed in
// is the tween's target, resolved alive.
using Vec2Getter = glm::vec2 (*)(Object& target);
using Vec2Setter = void (*)(Object& target, const glm::vec2& value);
using FloatGetter = float (*)(Object& target);
using FloatSetter = void (*)(Object& target, float value);

// A weak handle to a tween or sequence (index + generation). A default handle, or one whose
// tween ended, is inactive and every call on it does nothing. Setters return the handle so that
// options chain: Tween::Move(go, p, 0.5f).SetEase(Ease::Linear).OnComplete(fn).
class TweenHandle {
 public:
  TweenHandle() = default;

  // True while the tween runs (waiting in its delay included); false once ended or killed.
  bool IsActive() const;
  // Ends the tween. With `complete` it first jumps to the end value and calls OnComplete
  // (a sequence plays all its remaining children and callbacks in order). No-op when inactive.
  void Kill(bool complete = false) const;

  // The easing curve (default: kDefaultEase; sequences: Linear over the whole timeline).
  TweenHandle SetEase(Ease e) const;
  TweenHandle SetEase(EaseFn fn) const;
  // Seconds to wait before starting; only before the tween has started advancing.
  TweenHandle SetDelay(float seconds) const;
  // true: advance by unscaled delta time (runs while the time scale is 0).
  TweenHandle SetUpdate(bool unscaled) const;
  // The completion callback (replaces an earlier one).
  TweenHandle OnComplete(std::function<void()> fn) const;
  // Ties the tween to `target` as well: it ends silently when that object is destroyed and
  // KillTweensOf(target) kills it. Meant for sequences and target-less float tweens.
  TweenHandle SetTarget(Object* target) const;

  // Sequences only (logged and ignored on a plain tween, or once the sequence has started).
  // The child must be a fresh tween (not advanced yet, not in another sequence); it then plays
  // as part of this sequence only and its own SetUpdate is ignored.
  // Append: after everything so far. Join: at the start of the last appended/inserted child.
  // Insert: at `atSeconds` from the sequence start.
  TweenHandle Append(TweenHandle child) const;
  TweenHandle Join(TweenHandle child) const;
  TweenHandle Insert(float atSeconds, TweenHandle child) const;
  // Adds `seconds` of nothing at the end.
  TweenHandle AppendInterval(float seconds) const;
  // Calls `fn` when playback reaches the current end / `atSeconds`.
  TweenHandle AppendCallback(std::function<void()> fn) const;
  TweenHandle InsertCallback(float atSeconds, std::function<void()> fn) const;

  // Duration without delay (a sequence: its timeline length so far); 0 when inactive.
  float Duration() const;
  bool Empty() const { return m_generation == 0; }
  bool operator==(const TweenHandle& o) const = default;
  uint32_t RawIndex() const { return m_index; }
  uint32_t RawGeneration() const { return m_generation; }

 private:
  friend class TweenMgr;
  TweenHandle(uint32_t index, uint32_t generation) : m_index(index), m_generation(generation) {}
  uint32_t m_index{0};
  uint32_t m_generation{0};
};

namespace Tween {

// World position of `go` to `to`.
TweenHandle Move(GameObject* go, const glm::vec3& to, float duration);
// Local position of `go` to `to`.
TweenHandle LocalMove(GameObject* go, const glm::vec3& to, float duration);
// World height (y) of `go` to `y`; x and z stay free for others to move.
TweenHandle MoveY(GameObject* go, float y, float duration);
// Local y of `go` to `y`.
TweenHandle LocalMoveY(GameObject* go, float y, float duration);
// Local scale of `go` to `to` (or to a uniform `to`).
TweenHandle Scale(GameObject* go, const glm::vec3& to, float duration);
TweenHandle Scale(GameObject* go, float to, float duration);
// World rotation of `go` to the euler angles `eulerDegrees`, on the shortest path.
TweenHandle Rotate(GameObject* go, const glm::vec3& eulerDegrees, float duration);
// Local rotation of `go` to the euler angles `eulerDegrees`, on the shortest path.
TweenHandle LocalRotate(GameObject* go, const glm::vec3& eulerDegrees, float duration);
// A 2D value of `target` through its accessors, from its current value to `to`.
TweenHandle Vec2To(Object* target, Vec2Getter get, Vec2Setter set, const glm::vec2& to, float duration);
// A float value of `target` through its accessors, from its current value to `to`.
TweenHandle FloatTo(Object* target, FloatGetter get, FloatSetter set, float to, float duration);
// A float from `from` to `to`, handed to `onStep` at every step (the last step gets `to`).
// `target` may be nullptr: the tween then depends on no object.
TweenHandle Float(Object* target, float from, float to, float duration, std::function<void(float)> onStep);
// An empty sequence to fill with Append / Join / Insert / AppendInterval / AppendCallback.
TweenHandle Sequence();

// Kills every tween of `target` (sequences holding a child on it included); with `complete`
// each jumps to its end and calls OnComplete. Returns how many were killed.
int KillTweensOf(Object* target, bool complete = false);
// Same as handle.Kill(complete) / handle.IsActive().
void Kill(TweenHandle handle, bool complete = false);
bool IsActive(TweenHandle handle);
// Running top-level tweens and sequences.
int ActiveCount();
// One advance of every running tween; the frame stage calls it with the clock's deltas.
// Tests and benchmarks may call it directly. Ignored (with a warning) when called from a callback.
void Advance(float deltaTime, float unscaledDeltaTime);
// Drops every tween without callbacks (also done by ll::ResetEverything).
void Clear();

}  // namespace Tween
}  // namespace ll
