// Index: value capture/apply per kind; manager lifetime; slots; kill; sequences (building);
// advance (Goto, GotoTween, GotoSequence, Finish); compaction and clearing.
#include "platform/tween/TweenMgr.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/scene/Frame.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace ll {
namespace {
// Time tolerance: float deltas summed over a tween's life must not cost an extra frame.
constexpr double kEps = 1e-6;

glm::vec4 V4(const glm::vec3& v) { return glm::vec4(v, 0.f); }
glm::vec3 V3(const glm::vec4& v) { return glm::vec3(v); }
// Packs x, y, z, w, while the constructor call in ToQuat takes w first; the two must stay exact
// inverses or every rotation tween turns wrong.
glm::vec4 FromQuat(const glm::quat& q) { return glm::vec4(q.x, q.y, q.z, q.w); }
glm::quat ToQuat(const glm::vec4& v) { return glm::quat(v.w, v.x, v.y, v.z); }
// p is not clamped, so a curve that overshoots carries through: Mix(2, 10, 1.25) gives 12.
// Rounding can leave p = 1 slightly off b, which is why the callers write the end value directly.
float Mix(float a, float b, float p) { return a + (b - a) * p; }

// Reads the start value of `t` from its target (resolved alive, or nullptr for FloatStep).
void Capture(TweenData& t, Object* obj) {
  // Transform kinds were created with a GameObject target; the others with any object.
  auto go = [obj] { return static_cast<GameObject*>(obj); };
  switch (t.kind) {
    case TweenKind::Move:
      t.from = V4(go()->GetTransform().Position());
      break;
    case TweenKind::LocalMove:
      t.from = V4(go()->GetTransform().LocalPosition());
      break;
    case TweenKind::MoveY:
      // Single-number kinds keep their value in the x lane of from and to, even when that value is
      // a height.
      t.from.x = go()->GetTransform().Position().y;
      break;
    case TweenKind::LocalMoveY:
      t.from.x = go()->GetTransform().LocalPosition().y;
      break;
    case TweenKind::Scale:
      t.from = V4(go()->GetTransform().LocalScale());
      break;
    case TweenKind::Rotate:
    case TweenKind::LocalRotate: {
      const glm::quat f =
          t.kind == TweenKind::Rotate ? go()->GetTransform().Rotation() : go()->GetTransform().LocalRotation();
      glm::quat to = ToQuat(t.to);
      // q and -q are one rotation, and a negative dot product means the stored signs lie more than
      // a quarter turn apart in 4D. The flipped quaternion goes back into t.to, so later steps and
      // the final write use the same sign.
      if (glm::dot(f, to) < 0.f) to = -to;  // same rotation, the short way round
      t.from = FromQuat(f);
      t.to = FromQuat(to);
      break;
    }
    case TweenKind::Vec2:
      t.from = glm::vec4(t.vec2Get(*obj), 0.f, 0.f);
      break;
    case TweenKind::FloatProp:
      t.from.x = t.floatGet(*obj);
      break;
    // Nothing to read: a float step runs between the from and to already in its slot, and obj may
    // be null here.
    case TweenKind::FloatStep:
    case TweenKind::Sequence:
      break;
  }
}

// Writes the value of `t` at eased progress `p` (the exact end value when `end`).
void Apply(TweenData& t, Object& obj, float p, bool end) {
  // The two accessor kinds must return before the cast below, because their target can be any
  // Object and not just a GameObject.
  if (t.kind == TweenKind::Vec2) {
    t.vec2Set(obj, end ? glm::vec2(t.to) : glm::mix(glm::vec2(t.from), glm::vec2(t.to), p));
    return;
  }
  if (t.kind == TweenKind::FloatProp) {
    t.floatSet(obj, end ? t.to.x : Mix(t.from.x, t.to.x, p));
    return;
  }
  Transform& tr = static_cast<GameObject&>(obj).GetTransform();  // the remaining kinds target objects
  switch (t.kind) {
    case TweenKind::Move:
      tr.SetPosition(end ? V3(t.to) : glm::mix(V3(t.from), V3(t.to), p));
      break;
    case TweenKind::LocalMove:
      tr.SetLocalPosition(end ? V3(t.to) : glm::mix(V3(t.from), V3(t.to), p));
      break;
    case TweenKind::MoveY: {
      // The position is read again at each step and only y is replaced. Writing back an x and z
      // captured at the start would undo whatever moved the object sideways since.
      glm::vec3 pos = tr.Position();
      pos.y = end ? t.to.x : Mix(t.from.x, t.to.x, p);
      tr.SetPosition(pos);
      break;
    }
    case TweenKind::LocalMoveY: {
      glm::vec3 pos = tr.LocalPosition();
      pos.y = end ? t.to.x : Mix(t.from.x, t.to.x, p);
      tr.SetLocalPosition(pos);
      break;
    }
    case TweenKind::Scale:
      tr.SetLocalScale(end ? V3(t.to) : glm::mix(V3(t.from), V3(t.to), p));
      break;
    case TweenKind::Rotate:
    case TweenKind::LocalRotate: {
      const glm::quat q = end ? ToQuat(t.to) : glm::slerp(ToQuat(t.from), ToQuat(t.to), p);
      if (t.kind == TweenKind::Rotate)
        tr.SetRotation(q);
      else
        tr.SetLocalRotation(q);
      break;
    }
    case TweenKind::Vec2:
    case TweenKind::FloatProp:
    case TweenKind::FloatStep:
    case TweenKind::Sequence:
      break;
  }
}

// Create refuses these kinds without a target, which is what lets GotoTween dereference obj for
// everything except a float step.
bool NeedsTarget(TweenKind k) { return k != TweenKind::FloatStep && k != TweenKind::Sequence; }

TweenMgr* g_main = nullptr;
}  // namespace

// ---- lifetime -------------------------------------------------------------------------------

TweenMgr& TweenMgr::Main() {
  if (!g_main) {
    g_main = new TweenMgr();  // process lifetime: frame hooks may outlive static destruction order
    AddFrameStage(FrameStage::Tweens, [] {
      const Clock& c = Clock::Main();
      g_main->Advance(c.DeltaTime(), c.UnscaledDeltaTime());
    });
    RegisterReset([] { g_main->Clear(); });
  }
  return *g_main;
}

TweenMgr* TweenMgr::Existing() { return g_main; }

// ---- slots ----------------------------------------------------------------------------------

uint32_t TweenMgr::Allocate() {
  // A reused slot keeps the generation FreeSlot gave it, so handles to its previous tween no
  // longer resolve.
  if (!m_free.empty()) {
    const uint32_t i = m_free.back();
    m_free.pop_back();
    return i;
  }
  // A chunk is added when the count reaches a multiple of kChunk: with 256 slots in use, index 256
  // becomes entry 0 of chunk 1. Growing m_chunks moves only the owning pointers, so TweenData
  // references held across a Create stay valid.
  if (m_slotCount % kChunk == 0) m_chunks.push_back(std::make_unique<TweenData[]>(kChunk));
  return m_slotCount++;
}

// Frees a tween and, for a sequence, all its children recursively. The generation is read before
// the slot is reset and written back raised by one, which turns every outstanding handle inactive;
// 0xFFFFFFFF wraps to 0 and becomes 1.
void TweenMgr::FreeSlot(uint32_t index) {
  TweenData& t = Slot(index);
  if (t.state == TweenState::Free) return;
  if (t.seq)
    for (const SeqItem& it : t.seq->items)
      if (it.tween != kNoTween) FreeSlot(it.tween);
  uint32_t gen = t.generation + 1;
  if (gen == 0) gen = 1;  // 0 marks an empty handle
  t = TweenData{};
  t.generation = gen;
  m_free.push_back(index);
}

TweenHandle TweenMgr::Create(TweenKind kind, Object* target, float duration, const char* what) {
  if (NeedsTarget(kind) && !target) {
    LogWarning(std::string("tween: ") + what + " without a target object, ignored");
    return {};
  }
  // Written as a negated comparison so that NaN fails it too. A duration of -1, NaN or infinity
  // becomes 0, and the tween then completes at its first step.
  if (!(duration >= 0.f) || !std::isfinite(duration)) {
    LogWarning(std::string("tween: ") + what + " duration is not a valid number of seconds, 0 used");
    duration = 0.f;
  }
  const uint32_t idx = Allocate();
  TweenData& t = Slot(idx);
  t.state = TweenState::Live;
  t.kind = kind;
  t.duration = duration;
  t.ease = EaseFunction(kind == TweenKind::Sequence ? Ease::Linear : kDefaultEase);
  if (target) {
    t.target = Ref<Object>(target);
    t.hasTarget = true;
  }
  if (kind == TweenKind::Sequence) t.seq = std::make_unique<SeqData>();
  // Appending keeps the running list in creation order. Future sequence children enter it as well
  // and drop out after AddChild has given them a parent.
  m_active.push_back(idx);
  return HandleOf(idx);
}

TweenHandle TweenMgr::HandleOf(uint32_t index) { return TweenHandle(index, Slot(index).generation); }

// Also returns dead tweens whose slot has not been freed yet, so callers that need a running one
// must check for Live themselves. The index is tested before Slot, which has no bounds check.
TweenData* TweenMgr::Resolve(TweenHandle h) {
  if (h.m_generation == 0 || h.m_index >= m_slotCount) return nullptr;
  TweenData& t = Slot(h.m_index);
  if (t.generation != h.m_generation || t.state == TweenState::Free) return nullptr;
  return &t;
}

bool TweenMgr::IsActive(TweenHandle h) {
  const TweenData* t = Resolve(h);
  while (t && t->state == TweenState::Live) {
    if (t->parent == kNoTween) return true;
    t = &Slot(t->parent);  // a child plays while its sequence does
  }
  return false;
}

int TweenMgr::ActiveCount() const {
  int n = 0;
  for (uint32_t idx : m_active) {
    // Ended and nested tweens stay in the list until the next compaction, so its size alone would
    // count too many.
    const TweenData& t = Slot(idx);
    if (t.state == TweenState::Live && t.parent == kNoTween) ++n;
  }
  return n;
}

// ---- kill -----------------------------------------------------------------------------------

void TweenMgr::Kill(TweenHandle h, bool complete) {
  TweenData* t = Resolve(h);
  if (!t || t->state != TweenState::Live || t->killing) return;
  if (t->parent != kNoTween) {
    LogWarning("tween: a tween inside a sequence ends with its sequence; kill the sequence instead");
    return;
  }
  KillIndex(h.m_index, complete);
}

void TweenMgr::KillIndex(uint32_t index, bool complete) {
  TweenData& t = Slot(index);
  if (!complete) {
    MarkDead(t);
    return;
  }
  // The jump ignores any remaining delay. A tween that never started still captures its start
  // value first, and one whose target is gone ends without OnComplete.
  t.locked = true;
  t.killing = true;  // its own callbacks may kill it again while it jumps: those do nothing
  ++m_busy;          // a jump runs callbacks: no slot may be freed meanwhile
  if (t.kind == TweenKind::Sequence)
    GotoSequence(index, t.seq->length);
  else
    GotoTween(t, t.duration);
  --m_busy;
  if (t.state == TweenState::Live) MarkDead(t);
}

bool TweenMgr::TargetsOf(uint32_t index, const Ref<Object>& target) {
  const TweenData& t = Slot(index);
  if ((t.hasTarget && t.target == target) || (t.hasExtraTarget && t.extraTarget == target)) return true;
  // Finished children stay in items and keep their target until the sequence is freed, so a
  // sequence still matches on a child that has already played.
  if (t.seq)
    for (const SeqItem& it : t.seq->items)
      if (it.tween != kNoTween && TargetsOf(it.tween, target)) return true;
  return false;
}

int TweenMgr::KillTweensOf(Object* target, bool complete) {
  if (!target) return 0;  // no target: nothing to kill
  const Ref<Object> ref(target);
  int killed = 0;
  // Tweens started by the completions below are newer than this call and stay.
  const size_t n = m_active.size();
  // Goes by index because a completion callback may create tweens and reallocate the list. The
  // list cannot shrink meanwhile: while callbacks run, Advance is refused and Clear only marks
  // tweens dead.
  for (size_t i = 0; i < n; ++i) {
    const uint32_t idx = m_active[i];
    TweenData& t = Slot(idx);
    if (t.state != TweenState::Live || t.killing || t.parent != kNoTween || !TargetsOf(idx, ref)) continue;
    KillIndex(idx, complete);
    ++killed;
  }
  return killed;
}

// ---- sequences (building) -------------------------------------------------------------------

SeqData* TweenMgr::OpenSequence(TweenHandle h, const char* what) {
  TweenData* t = Resolve(h);
  if (!t || t->state != TweenState::Live) return nullptr;  // an ended handle does nothing
  if (t->kind != TweenKind::Sequence) {
    LogWarning(std::string("tween: ") + what + " on a tween that is not a sequence, ignored");
    return nullptr;
  }
  // Nesting closes a sequence as well, because its parent has already added its length to the
  // timeline; a later change would leave the parent too short.
  if (t->locked || t->parent != kNoTween) {
    LogWarning(std::string("tween: ") + what + " on a sequence that already plays, ignored");
    return nullptr;
  }
  return t->seq.get();
}

bool TweenMgr::AddChild(TweenHandle seq, TweenHandle child, SeqPlace place, double at, const char* what) {
  SeqData* q = OpenSequence(seq, what);
  if (!q) return false;  // OpenSequence warned why
  TweenData* c = Resolve(child);
  if (!c || c->state != TweenState::Live) {
    LogWarning(std::string("tween: ") + what + " of a tween that is not active, ignored");
    return false;
  }
  // Together with OpenSequence this rules out cycles: once A is in B, A has a parent and can no
  // longer take B. The recursive walks over children rely on that to end.
  if (child == seq || c->parent != kNoTween || c->locked) {
    LogWarning(std::string("tween: ") + what + " of a tween that already plays on its own or in a sequence, ignored");
    return false;
  }
  // Example: two 1 s children appended start at 0 and 1, giving length 2 and lastStart 1. Joining
  // a 0.5 s child with 0.25 s delay places it at 1.25; it ends at 1.75 and the length stays 2.
  // lastStart excludes the child's delay, so a later Join is not shifted by it.
  double start = place == SeqPlace::Append ? q->length : place == SeqPlace::Join ? q->lastStart : at;
  // Negative and NaN times both become 0.
  if (!(start >= 0.0)) start = 0.0;
  if (place != SeqPlace::Join) q->lastStart = start;
  SeqItem item;
  item.start = start + c->delay;
  item.tween = child.m_index;
  const double len = c->kind == TweenKind::Sequence ? c->seq->length : static_cast<double>(c->duration);
  q->length = std::max(q->length, item.start + len);
  q->items.push_back(std::move(item));
  c->parent = seq.m_index;  // leaves the running list at the next compaction
  m_dirty = true;
  // Only a float copy of the length; playback uses the double in SeqData.
  Slot(seq.m_index).duration = static_cast<float>(q->length);
  return true;
}

bool TweenMgr::AddCallback(TweenHandle seq, SeqPlace place, double at, std::function<void()> fn, const char* what) {
  SeqData* q = OpenSequence(seq, what);
  if (!q) return false;  // OpenSequence warned why
  // A callback leaves lastStart alone, so a Join after it still lines up with the last child. One
  // inserted past the end extends the timeline: at 5 s in a 2 s sequence, the length becomes 5.
  if (place != SeqPlace::At) at = q->length;
  if (!(at >= 0.0)) at = 0.0;
  SeqItem item;
  item.start = at;
  item.callback = std::move(fn);
  q->items.push_back(std::move(item));
  q->length = std::max(q->length, at);
  Slot(seq.m_index).duration = static_cast<float>(q->length);
  return true;
}

// ---- advance --------------------------------------------------------------------------------

void TweenMgr::Call(const std::function<void()>& fn) {
  ++m_busy;
  fn();
  --m_busy;
}

void TweenMgr::Finish(TweenData& t) {
  // Marked dead before the callback runs, so inside it the handle is inactive and cannot finish
  // twice. The completed flag tells GotoSequence that a dead child reached its end instead of
  // losing its target.
  MarkDead(t);
  t.completed = true;
  if (t.onComplete) Call(t.onComplete);  // the slot stays put until compaction: safe to run in place
}

void TweenMgr::Goto(uint32_t index, double local) {
  if (Slot(index).kind == TweenKind::Sequence)
    GotoSequence(index, local);
  else
    GotoTween(Slot(index), local);
}

void TweenMgr::GotoTween(TweenData& t, double local) {
  Object* obj = nullptr;
  if ((t.hasTarget && !(obj = t.target.get())) || (t.hasExtraTarget && !t.extraTarget.get())) {
    MarkDead(t);  // target gone: end silently
    return;
  }
  // Capture waits for the first step, so a child appended after another starts from where that one
  // left the object: after a move to x = 5, the next move starts at 5.
  if (!t.started) {
    Capture(t, obj);
    t.started = true;
  }
  // With duration 0.5, a local time of 0.4999995 already counts as the end. Local times are never
  // negative here, so a zero duration is always the end and the division below never sees 0.
  const bool end = local + kEps >= static_cast<double>(t.duration);
  const float p = end ? 1.f : t.ease(static_cast<float>(std::max(0.0, local)) / t.duration);
  ++m_busy;
  if (t.kind == TweenKind::FloatStep) {
    if (t.onStep) t.onStep(end ? t.to.x : Mix(t.from.x, t.to.x, p));
  } else {
    Apply(t, *obj, p, end);
  }
  --m_busy;
  // The step may have killed this tween, with completion or without; checking the state again
  // keeps OnComplete from running a second time or after a plain kill.
  if (end && t.state == TweenState::Live) Finish(t);
}

void TweenMgr::GotoSequence(uint32_t index, double local) {
  TweenData& s = Slot(index);
  if (s.hasExtraTarget && !s.extraTarget.get()) {
    MarkDead(s);
    return;
  }
  // Locking before the loop keeps callbacks from adding items, which could reallocate the vector
  // under the references held below.
  s.locked = true;
  s.started = true;
  SeqData& q = *s.seq;
  // An empty sequence has length 0 and is always at its end, so the division by q.length is not
  // reached.
  const bool end = local + kEps >= q.length;
  double time = q.length;
  if (!end) {
    // Linear skips the curve and keeps double precision. Other curves bend the whole timeline, and
    // the clamp below cuts overshoot: an eased 1.1 on a 2 s sequence gives 2.2, held at 2.
    time = s.ease == EaseFunction(Ease::Linear)
               ? local
               : static_cast<double>(s.ease(static_cast<float>(local / q.length))) * q.length;
    time = std::clamp(time, 0.0, q.length);
  }
  // Items play in the order they were added; a jump to the end plays them all in that order.
  for (size_t k = 0; k < q.items.size(); ++k) {
    SeqItem& it = q.items[k];
    // Skips instead of stopping, since an inserted item may start earlier than those added before
    // it. Done items stay done even if the curve runs backwards.
    if (it.done || time + kEps < it.start) continue;
    if (it.tween == kNoTween) {
      // Set before the call: if the callback kills this sequence with completion, the nested pass
      // must not run the same callback again.
      it.done = true;
      if (it.callback) Call(it.callback);
    } else {
      TweenData& c = Slot(it.tween);
      // Leftover time carries over within one pass. With two 1 s children and time at 1.3, the
      // first gets 1.3 and finishes, then the second gets 0.3.
      if (c.state == TweenState::Live) Goto(it.tween, std::max(0.0, time - it.start));
      if (c.state != TweenState::Live) {
        if (!c.completed) {
          MarkDead(s);  // the child's target is gone: the sequence ends silently
          return;
        }
        it.done = true;
      }
    }
    if (s.state != TweenState::Live) return;  // killed by a callback
  }
  if (end && s.state == TweenState::Live) Finish(s);
}

void TweenMgr::Advance(float deltaTime, float unscaledDeltaTime) {
  if (m_busy > 0) {
    LogWarning("tween: Advance called from inside a tween callback, ignored");
    return;
  }
  if (!(deltaTime >= 0.f)) deltaTime = 0.f;
  if (!(unscaledDeltaTime >= 0.f)) unscaledDeltaTime = 0.f;
  ++m_busy;
  const size_t n = m_active.size();  // tweens created during this advance start at the next one
  for (size_t i = 0; i < n; ++i) {
    const uint32_t idx = m_active[i];
    TweenData& t = Slot(idx);
    if (t.state != TweenState::Live || t.parent != kNoTween) continue;
    // Locked from the first advance, even while still in the delay, so from here on AddChild
    // refuses it.
    t.locked = true;
    t.elapsed += static_cast<double>(t.unscaled ? unscaledDeltaTime : deltaTime);
    // Time beyond the delay counts towards the tween: with a 0.5 s delay and frames of 0.2 s, the
    // third frame starts it at 0.1 s, not at 0.
    const double local = t.elapsed - static_cast<double>(t.delay);
    // Targets are checked during the wait too, so a delayed tween on a destroyed object does not
    // linger until its start.
    if (local < -kEps) {
      if ((t.hasTarget && !t.target.get()) || (t.hasExtraTarget && !t.extraTarget.get())) MarkDead(t);
      continue;
    }
    Goto(idx, std::max(0.0, local));
  }
  // Must drop to zero before Compact, which returns at once while anything is busy.
  --m_busy;
  Compact();
}

// ---- compaction and clearing ----------------------------------------------------------------

void TweenMgr::Compact() {
  if (m_busy > 0 || !m_dirty) return;
  m_dirty = false;  // frees below may end more tweens: those set it again
  m_dead.clear();
  // Compacts in place with a write index, which preserves creation order among the survivors.
  // Nested tweens leave the list without being freed; FreeSlot reaches them through their
  // sequence.
  size_t w = 0;
  for (size_t i = 0; i < m_active.size(); ++i) {
    const uint32_t idx = m_active[i];
    const TweenData& t = Slot(idx);
    if (t.parent != kNoTween) continue;  // owned by its sequence now
    if (t.state != TweenState::Live) {
      m_dead.push_back(idx);
      continue;
    }
    m_active[w++] = idx;
  }
  m_active.resize(w);
  // Freed only now: every running-list entry of a freed slot (its sequence children) is gone.
  for (size_t i = 0; i < m_dead.size(); ++i) FreeSlot(m_dead[i]);
}

void TweenMgr::Clear() {
  // From inside a callback the slots must stay, as one of them may hold the function now running.
  // Marking is enough: the next compaction frees them.
  if (m_busy > 0) {
    for (uint32_t i = 0; i < m_slotCount; ++i)
      if (Slot(i).state == TweenState::Live) MarkDead(Slot(i));
    return;
  }
  m_active.clear();
  m_free.clear();
  // Walks downwards so that slot 0 ends up last in m_free and is handed out first. Live and dead
  // slots get a new generation, so handles from before the clear stay inactive; the chunks are
  // kept for reuse.
  for (uint32_t i = m_slotCount; i-- > 0;) {
    TweenData& t = Slot(i);
    if (t.state != TweenState::Free) {
      uint32_t gen = t.generation + 1;
      if (gen == 0) gen = 1;
      t = TweenData{};
      t.generation = gen;
    }
    m_free.push_back(i);
  }
}

}  // namespace ll
