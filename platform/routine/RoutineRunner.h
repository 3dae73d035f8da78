// The routine runner: starts routines, resumes the due ones once per frame at the Routines
// stage (after Update, before tweens), stops them. Main thread only, no threads.
//
// Cost: a waiting routine costs nothing per frame except WaitUntil (its predicate is called once
// per frame). Next-frame waits sit in a list, timed waits in a heap ordered by due time, so a
// frame touches only the routines that are due. Owners are checked before every resumption
// and by a bounded sweep per frame that frees the frames of routines whose owner is gone.
//
// Stopping destroys the coroutine frame (its locals are destroyed, awaited child routines
// with it). A routine stopped while it runs (it stops itself, or a routine it started stops it)
// ends at its next wait. Routines waiting on a stopped or finished routine resume at the next
// frame. ll::ResetEverything stops every routine.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/routine/Coroutine.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Object.h"

namespace ll {

class RoutineRunner {
 public:
  // The process runner; the first call hooks the Routines frame stage and the test reset.
  static RoutineRunner& Main();
  // The runner when it exists (stops and queries never create it).
  static RoutineRunner* Existing();

  // Starts `routine`: its first step runs now. `name` is for StopByName; with an `owner` the
  // routine stops when that object is destroyed. Returns the handle (empty, logged, when the
  // routine holds nothing to run or already runs). A started lvalue routine remembers its handle.
  RoutineHandle Start(Routine&& routine, std::string name = {}, Ref<Object> owner = {});
  RoutineHandle Start(Routine& routine, std::string name = {}, Ref<Object> owner = {});

  // Stops one routine; false when it had already ended.
  bool Stop(RoutineHandle h);
  // Stops every routine started under `name` (only those of `owner` when given); returns how many.
  int StopByName(std::string_view name, Ref<Object> owner = {});
  // Stops every routine of `owner`; returns how many.
  int StopAllOf(Ref<Object> owner);
  // True while the routine has neither finished nor been stopped (nor lost its owner).
  bool IsRunning(RoutineHandle h) const;
  // Routines that have neither finished nor been stopped.
  int Count() const { return m_live; }

  // One frame's resumptions; the frame stage calls it (game time and frame from Clock::Main()).
  // Ignored when called from inside a routine.
  void Tick();
  // Stops every routine (ll::ResetEverything does this too).
  void Clear();

 private:
  // The awaitables reach the runner through these.
  friend void detail::SuspendNextFrame(RoutineHandle, std::coroutine_handle<>);
  friend void detail::SuspendSeconds(RoutineHandle, std::coroutine_handle<>, float);
  friend void detail::SuspendUntil(RoutineHandle, std::coroutine_handle<>, const std::function<bool()>*);
  friend bool detail::SuspendOnRoutine(RoutineHandle, std::coroutine_handle<>, RoutineHandle);
  friend void detail::SetCurrentFrame(RoutineHandle, std::coroutine_handle<>);
  void SuspendNextFrame(RoutineHandle slot, std::coroutine_handle<> frame);
  void SuspendSeconds(RoutineHandle slot, std::coroutine_handle<> frame, float seconds);
  void SuspendUntil(RoutineHandle slot, std::coroutine_handle<> frame, const std::function<bool()>* pred);
  bool SuspendOnRoutine(RoutineHandle slot, std::coroutine_handle<> frame, RoutineHandle target);
  void SetCurrentFrame(RoutineHandle slot, std::coroutine_handle<> frame);

  enum class WaitKind : uint8_t { None, NextFrame, Seconds, Until, Routine };
  struct Entry {
    uint32_t generation{1};
    bool used{false};
    bool running{false};        // its code (or its WaitUntil predicate) is on the stack
    bool stopRequested{false};  // stop once it returns to the runner
    bool hasOwner{false};
    WaitKind wait{WaitKind::None};
    uint64_t waitSerial{0};             // serial of the current wait; queue items of older waits are stale
    int64_t waitFrame{0};               // frame in which the current wait began
    Routine::Handle top{};              // the started frame (owned)
    std::coroutine_handle<> current{};  // innermost frame: the one to resume
    const std::function<bool()>* until{nullptr};
    RoutineHandle awaited{};  // the routine waited on
    Ref<Object> owner;
    std::string name;
    std::vector<RoutineHandle> waiters;  // routines waiting for this one to end
  };
  struct Queued {
    uint64_t serial{0};
    uint32_t index{0};
  };
  struct Timed {
    double due{0.0};
    uint64_t serial{0};
    uint32_t index{0};
  };

  RoutineRunner() = default;
  Entry* Get(RoutineHandle h);
  const Entry* Get(RoutineHandle h) const;
  RoutineHandle HandleOf(uint32_t index) const { return {index, m_entries[index].generation}; }
  bool OwnerGone(const Entry& e) const { return e.hasOwner && !e.owner.get(); }
  bool StillWaiting(const Queued& q) const;
  Entry* BeginWait(RoutineHandle slot, std::coroutine_handle<> frame, WaitKind kind);
  void EndWait(Entry& e);
  void Resume(uint32_t index);
  // Destroys the frame and frees the slot; routines waiting on it resume at the next frame.
  void End(uint32_t index);
  void CollectDue(int64_t frame, double now);
  void SweepOwners();
  void PruneHeap();

  std::vector<Entry> m_entries;
  std::vector<uint32_t> m_free;
  std::vector<Queued> m_nextFrame;  // NextFrame and woken waits, in wait order
  std::vector<Queued> m_until;      // WaitUntil, in wait order
  std::vector<Queued> m_scratch;    // WaitUntil scan buffers
  std::vector<Queued> m_kept;
  std::vector<Timed> m_heap;  // WaitSeconds, a min-heap by (due, serial)
  std::vector<Timed> m_deferred;
  std::vector<Queued> m_due;
  uint64_t m_serial{0};
  int m_live{0};
  int m_timedLive{0};
  int m_ticking{0};
  uint32_t m_sweepCursor{0};
};

}  // namespace ll
