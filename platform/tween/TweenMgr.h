// Private to the tween module: the tween storage and the per-frame advance behind Tween.h.
// Game code includes Tween.h only. Main thread only.
//
// Storage: tweens live in fixed-size chunks (stable addresses, so a callback stored in a tween
// may create tweens while it runs); a slot is freed only at compaction, which never runs while
// any tween callback is on the stack. Killing marks a tween dead; the dead ones leave the
// running list at the next advance.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/scene/Object.h"
#include "platform/tween/Tween.h"

namespace ll {

enum class TweenKind : uint8_t {
  Move,
  LocalMove,
  MoveY,
  LocalMoveY,
  Scale,
  Rotate,
  LocalRotate,
  Vec2,
  FloatProp,
  FloatStep,
  Sequence
};

enum class TweenState : uint8_t { Free, Live, Dead };

constexpr uint32_t kNoTween = 0xFFFFFFFFu;

// Where a child or callback goes in a sequence: at the end, with the last child, or at a time.
enum class SeqPlace : uint8_t { Append, Join, At };

// One entry of a sequence's timeline: a child tween or a callback.
struct SeqItem {
  double start{0.0};         // seconds from the sequence start (child delay included)
  uint32_t tween{kNoTween};  // child slot; kNoTween for a callback
  bool done{false};
  std::function<void()> callback;
};

struct SeqData {
  std::vector<SeqItem> items;
  double length{0.0};     // end of the timeline
  double lastStart{0.0};  // start of the last appended or inserted child (for Join)
};

struct TweenData {
  // Hot: read at every step (the first two cache lines).
  TweenState state{TweenState::Free};
  TweenKind kind{TweenKind::Move};
  bool unscaled{false};
  bool started{false};    // start value read
  bool locked{false};     // advanced at least once: no more delay or sequence changes
  bool completed{false};  // reached its end (as opposed to killed or target lost)
  bool killing{false};    // jumping to its end for a kill with complete: further kills do nothing
  bool hasTarget{false};
  bool hasExtraTarget{false};
  uint32_t parent{kNoTween};  // owning sequence slot
  float duration{0.f};
  float delay{0.f};
  double elapsed{0.0};  // seconds advanced, delay included (top-level tweens)
  EaseFn ease{nullptr};
  Ref<Object> target;
  glm::vec4 from{0.f};  // vec3 / vec2 / float in x.., quaternion as (x, y, z, w)
  glm::vec4 to{0.f};
  // Cold: accessors, callbacks, identity.
  Vec2Getter vec2Get{nullptr};
  Vec2Setter vec2Set{nullptr};
  FloatGetter floatGet{nullptr};
  FloatSetter floatSet{nullptr};
  Ref<Object> extraTarget;  // SetTarget
  uint32_t generation{1};
  std::function<void()> onComplete;
  std::function<void(float)> onStep;
  std::unique_ptr<SeqData> seq;
};

class TweenMgr {
 public:
  // The process manager; the first call hooks the Tweens frame stage and the test reset.
  static TweenMgr& Main();
  // The manager when it exists (kills and queries never create it).
  static TweenMgr* Existing();

  // A new live tween of `kind`; the handle is empty when `target` is required and missing.
  TweenHandle Create(TweenKind kind, Object* target, float duration, const char* what);
  TweenData* Resolve(TweenHandle h);
  TweenHandle HandleOf(uint32_t index);
  TweenData& Slot(uint32_t index) { return m_chunks[index / kChunk][index % kChunk]; }
  const TweenData& Slot(uint32_t index) const { return m_chunks[index / kChunk][index % kChunk]; }

  bool IsActive(TweenHandle h);
  void Kill(TweenHandle h, bool complete);
  int KillTweensOf(Object* target, bool complete);
  // Adds `child` to sequence `seq` (its delay shifts it); false (logged) when refused.
  bool AddChild(TweenHandle seq, TweenHandle child, SeqPlace place, double at, const char* what);
  // Adds a callback at the end (Append) or at `at` seconds; false (logged) when refused.
  bool AddCallback(TweenHandle seq, SeqPlace place, double at, std::function<void()> fn, const char* what);
  // The sequence's data when `h` is a live sequence still open for changes; logs otherwise.
  SeqData* OpenSequence(TweenHandle h, const char* what);

  void Advance(float deltaTime, float unscaledDeltaTime);
  void Clear();
  int ActiveCount() const;

 private:
  static constexpr uint32_t kChunk = 256;
  TweenMgr() = default;
  uint32_t Allocate();
  void FreeSlot(uint32_t index);
  void Compact();
  // Plays tween `index` at `local` seconds after its start; may kill it or finish it.
  void Goto(uint32_t index, double local);
  void GotoTween(TweenData& t, double local);
  void GotoSequence(uint32_t index, double local);
  void Finish(TweenData& t);
  void MarkDead(TweenData& t) {
    t.state = TweenState::Dead;
    m_dirty = true;
  }
  void Call(const std::function<void()>& fn);
  bool TargetsOf(uint32_t index, const Ref<Object>& target);
  void KillIndex(uint32_t index, bool complete);

  std::vector<std::unique_ptr<TweenData[]>> m_chunks;
  uint32_t m_slotCount{0};
  std::vector<uint32_t> m_free;
  std::vector<uint32_t> m_active;  // top-level tweens in creation order
  std::vector<uint32_t> m_dead;    // compaction scratch
  int m_busy{0};                   // advances and callbacks on the stack: no compaction
  bool m_dirty{false};             // the running list holds ended or nested tweens
};

}  // namespace ll
