// Routines: C++20 coroutines that wait and resume across frames, on the main thread.
//
//   ll::Routine Blink(ll::GameObject* go) {
//     co_await ll::WaitSeconds{0.5f};   // game time
//     co_await ll::NextFrame{};
//     co_await ll::WaitUntil{[] { return ready; }};
//     co_await Other();                 // runs Other now, continues when it has finished
//   }
//   ll::RoutineHandle h = ll::RoutineRunner::Main().Start(Blink(go), "Blink", owner);
//
// Index: RoutineHandle, Routine (return type), awaitables NextFrame / WaitSeconds / WaitUntil,
// awaiting a Routine or a RoutineHandle. The runner is in RoutineRunner.h.
//
// Timing rules (all resumptions happen at the Routines stage of a frame, step 6):
// - Calling a routine function runs nothing; starting it runs its first step at once, up to
//   its first wait.
// - NextFrame resumes at the next frame. WaitSeconds{s} resumes at the first frame whose game
//   time (Clock::Time) is at least s seconds after the wait began, never in the same frame.
// - WaitUntil{pred} continues at once when pred is already true; otherwise pred is checked
//   at every following frame and the routine resumes in the first frame it returns true.
// - co_await of a Routine not yet started runs it inside this one (its first step at once)
//   and continues right after it finishes, in the same frame. co_await of a started routine
//   (a RoutineHandle, or a Routine given to Start) waits until it has ended - finished or
//   stopped - and resumes at the next frame; an ended one continues at once.
// - Routines due in the same frame resume in the order in which they began waiting (one woken
//   by the end of the routine it awaited counts as waiting from that moment).
#pragma once
#include <cstdint>
#include <functional>

#include "platform/routine/Coroutine.h"

// How an awaitable hands control to another frame. With symmetric transfer its await_suspend
// returns the frame to run next and the compiler jumps there (a tail call). A target without
// tail calls (WebAssembly without its tail-call extension, which browsers may refuse) builds
// await_suspend returning bool instead: the awaitable leaves the next frame with the runner,
// whose resume loop runs it once the current frame has suspended. Same order, same frames.
#ifndef LL_ROUTINE_SYMMETRIC_TRANSFER
#if defined(__wasm__) && !defined(__wasm_tail_call__)
#define LL_ROUTINE_SYMMETRIC_TRANSFER 0
#else
#define LL_ROUTINE_SYMMETRIC_TRANSFER 1
#endif
#endif

namespace ll {

// A weak handle to a started routine (runner slot + generation); empty by default.
struct RoutineHandle {
  uint32_t index{0};
  uint32_t generation{0};
  bool Empty() const { return generation == 0; }
  bool operator==(const RoutineHandle&) const = default;
};

class Routine;

namespace detail {
// Runner entry points used by the awaitables (RoutineRunner.cpp).
void SuspendNextFrame(RoutineHandle slot, std::coroutine_handle<> frame);
void SuspendSeconds(RoutineHandle slot, std::coroutine_handle<> frame, float seconds);
void SuspendUntil(RoutineHandle slot, std::coroutine_handle<> frame, const std::function<bool()>* pred);
// Registers a wait on `target`; false when `target` has already ended (or is the waiter itself).
bool SuspendOnRoutine(RoutineHandle slot, std::coroutine_handle<> frame, RoutineHandle target);
void SetCurrentFrame(RoutineHandle slot, std::coroutine_handle<> frame);
bool RoutineRunning(RoutineHandle h);

// What await_suspend returns: back to the runner (the frame stays suspended), on at once in
// the awaiting frame, or on in another frame.
#if LL_ROUTINE_SYMMETRIC_TRANSFER
using Transfer = std::coroutine_handle<>;
inline Transfer ToRunner() noexcept { return std::noop_coroutine(); }
inline Transfer ContinueHere(std::coroutine_handle<> self) noexcept { return self; }
inline Transfer RunNext(std::coroutine_handle<> next) noexcept { return next; }
#else
using Transfer = bool;  // true: suspended
// The frame the runner's resume loop runs next (RoutineRunner.cpp).
void LeaveForRunner(std::coroutine_handle<> next) noexcept;
inline Transfer ToRunner() noexcept { return true; }
inline Transfer ContinueHere(std::coroutine_handle<>) noexcept { return false; }
inline Transfer RunNext(std::coroutine_handle<> next) noexcept {
  LeaveForRunner(next);
  return true;
}
#endif
}  // namespace detail

// The return type of a routine function. Owns the coroutine frame until the routine is started
// (the runner then owns it) or awaited (the awaiting routine's frame then owns it). Move-only.
class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    detail::Transfer await_suspend(Handle h) noexcept;
    void await_resume() const noexcept {}
  };

  struct promise_type {
    RoutineHandle slot;                    // the runner entry this frame runs under
    std::coroutine_handle<> continuation;  // the routine awaiting this one, if any
    Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    // Game code throws nothing; an escaped exception is a programming fault.
    void unhandled_exception() const noexcept;
  };

  // Awaiting a routine: see the timing rules at the top.
  struct Awaiter {
    Routine* routine;
    bool await_ready() const noexcept;
    detail::Transfer await_suspend(Handle parent) const noexcept;
    void await_resume() const noexcept {}
  };

  Routine() = default;
  Routine(Routine&& o) noexcept;
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  // True when this object holds a frame not yet started or awaited to its end.
  bool Pending() const { return m_frame && !m_frame.done(); }
  // The handle it got when started; empty before.
  RoutineHandle StartedHandle() const { return m_started; }

  Awaiter operator co_await() & noexcept { return Awaiter{this}; }
  Awaiter operator co_await() && noexcept { return Awaiter{this}; }

 private:
  friend class RoutineRunner;
  explicit Routine(Handle h) : m_frame(h) {}
  Handle m_frame{};
  RoutineHandle m_started{};
};

// Resumes at the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept { detail::SuspendNextFrame(h.promise().slot, h); }
  void await_resume() const noexcept {}
};

// Resumes once `seconds` of game time have passed (at the next frame at the earliest).
// A wait object may be kept and awaited again.
struct WaitSeconds {
  float seconds{0.f};
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept { detail::SuspendSeconds(h.promise().slot, h, seconds); }
  void await_resume() const noexcept {}
};

// Resumes when `pred` returns true (checked at once, then once per frame). An empty pred
// continues at once.
struct WaitUntil {
  std::function<bool()> pred;
  bool await_ready() const { return !pred || pred(); }
  void await_suspend(Routine::Handle h) const noexcept { detail::SuspendUntil(h.promise().slot, h, &pred); }
  void await_resume() const noexcept {}
};

// Awaiting a started routine by its handle: resumes after it has ended.
struct RoutineHandleAwaiter {
  RoutineHandle target;
  bool await_ready() const noexcept { return !detail::RoutineRunning(target); }
  detail::Transfer await_suspend(Routine::Handle h) const noexcept {
    if (detail::SuspendOnRoutine(h.promise().slot, h, target)) return detail::ToRunner();
    return detail::ContinueHere(h);  // nothing to wait for: continue at once
  }
  void await_resume() const noexcept {}
};
inline RoutineHandleAwaiter operator co_await(RoutineHandle h) noexcept { return RoutineHandleAwaiter{h}; }

}  // namespace ll
