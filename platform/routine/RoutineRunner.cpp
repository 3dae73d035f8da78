// Index: Routine (frame ownership, awaiting); runner lifetime; start / stop; waits
// (Suspend*); the frame step (Tick, CollectDue, Resume, End, sweeps); detail:: forwards.
#include "platform/routine/RoutineRunner.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#include "platform/core/Assert.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/scene/Frame.h"
#include "platform/scene/Scene.h"

namespace ll {
namespace {
// Game time tolerance: float deltas summed over a wait must not cost an extra frame.
constexpr double kTimeEps = 1e-6;
// Slots checked per frame for routines whose owner is gone.
constexpr uint32_t kSweepPerFrame = 256;

RoutineRunner* g_runner = nullptr;

#if !LL_ROUTINE_SYMMETRIC_TRANSFER
// The frame an awaitable handed control to, run by Resume's loop once the current frame has
// suspended (never more than one: a frame suspends right after naming it).
std::coroutine_handle<> g_next;
#endif

bool Later(const auto& a, const auto& b) { return a.due > b.due || (a.due == b.due && a.serial > b.serial); }
}  // namespace

// ---- Routine --------------------------------------------------------------------------------

Routine::Routine(Routine&& o) noexcept : m_frame(o.m_frame), m_started(o.m_started) {
  o.m_frame = {};
  o.m_started = {};
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (m_frame) m_frame.destroy();
    m_frame = o.m_frame;
    m_started = o.m_started;
    o.m_frame = {};
    o.m_started = {};
  }
  return *this;
}

Routine::~Routine() {
  if (m_frame) m_frame.destroy();
}

void Routine::promise_type::unhandled_exception() const noexcept {
  LogError("routine: an exception left a routine");
  std::terminate();
}

detail::Transfer Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  std::coroutine_handle<> parent = h.promise().continuation;
  if (!parent) return detail::ToRunner();  // a started routine: back to the runner
  detail::SetCurrentFrame(h.promise().slot, parent);
  return detail::RunNext(parent);
}

bool Routine::Awaiter::await_ready() const noexcept {
  if (!routine->m_started.Empty()) return !detail::RoutineRunning(routine->m_started);
  return !routine->Pending();
}

detail::Transfer Routine::Awaiter::await_suspend(Handle parent) const noexcept {
  const RoutineHandle slot = parent.promise().slot;
  if (!routine->m_started.Empty())
    return detail::SuspendOnRoutine(slot, parent, routine->m_started) ? detail::ToRunner()
                                                                      : detail::ContinueHere(parent);
  Handle child = routine->m_frame;
  if (!child.promise().slot.Empty()) {
    LogWarning("routine: awaiting a routine that already runs inside another one; not waited for");
    return detail::ContinueHere(parent);
  }
  child.promise().slot = slot;
  child.promise().continuation = parent;
  detail::SetCurrentFrame(slot, child);
  return detail::RunNext(child);  // its first step runs now; its end hands control back to `parent`
}

// ---- lifetime -------------------------------------------------------------------------------

RoutineRunner& RoutineRunner::Main() {
  if (!g_runner) {
    g_runner = new RoutineRunner();  // process lifetime, like the frame hooks that call it
    AddFrameStage(FrameStage::Routines, [] { g_runner->Tick(); });
    RegisterReset([] { g_runner->Clear(); });
  }
  return *g_runner;
}

RoutineRunner* RoutineRunner::Existing() { return g_runner; }

RoutineRunner::Entry* RoutineRunner::Get(RoutineHandle h) {
  if (h.generation == 0 || h.index >= m_entries.size()) return nullptr;
  Entry& e = m_entries[h.index];
  return e.used && e.generation == h.generation ? &e : nullptr;
}

const RoutineRunner::Entry* RoutineRunner::Get(RoutineHandle h) const {
  return const_cast<RoutineRunner*>(this)->Get(h);
}

// ---- start / stop ---------------------------------------------------------------------------

RoutineHandle RoutineRunner::Start(Routine&& routine, std::string name, Ref<Object> owner) {
  return Start(routine, std::move(name), owner);
}

RoutineHandle RoutineRunner::Start(Routine& routine, std::string name, Ref<Object> owner) {
  if (!routine.m_started.Empty()) {
    LogWarning("routine: " + name + " was started already, not started again");
    return routine.m_started;
  }
  if (!routine.Pending()) {
    LogWarning("routine: " + name + " holds nothing to run, not started");
    return {};
  }
  if (!routine.m_frame.promise().slot.Empty()) {
    LogWarning("routine: " + name + " already runs inside another routine, not started");
    return {};
  }
  uint32_t idx = 0;
  if (!m_free.empty()) {
    idx = m_free.back();
    m_free.pop_back();
  } else {
    idx = static_cast<uint32_t>(m_entries.size());
    m_entries.emplace_back();
  }
  Entry& e = m_entries[idx];
  e.used = true;
  e.top = routine.m_frame;
  e.current = routine.m_frame;
  e.name = std::move(name);
  e.owner = owner;
  e.hasOwner = !owner.Empty();
  const RoutineHandle h = HandleOf(idx);
  routine.m_frame.promise().slot = h;
  routine.m_frame = {};  // the runner owns the frame now
  routine.m_started = h;
  ++m_live;
  Resume(idx);  // the first step runs now
  return h;
}

bool RoutineRunner::Stop(RoutineHandle h) {
  Entry* e = Get(h);
  if (!e || !e->top || e->stopRequested) return false;
  End(h.index);
  return true;
}

int RoutineRunner::StopByName(std::string_view name, Ref<Object> owner) {
  if (name.empty()) return 0;
  std::vector<RoutineHandle> hits;  // collected first: ending one may start others
  for (uint32_t i = 0; i < m_entries.size(); ++i) {
    const Entry& e = m_entries[i];
    if (e.used && e.top && e.name == name && (owner.Empty() || e.owner == owner)) hits.push_back(HandleOf(i));
  }
  int n = 0;
  for (RoutineHandle h : hits) n += Stop(h) ? 1 : 0;
  return n;
}

int RoutineRunner::StopAllOf(Ref<Object> owner) {
  if (owner.Empty()) return 0;
  std::vector<RoutineHandle> hits;
  for (uint32_t i = 0; i < m_entries.size(); ++i) {
    const Entry& e = m_entries[i];
    if (e.used && e.top && e.hasOwner && e.owner == owner) hits.push_back(HandleOf(i));
  }
  int n = 0;
  for (RoutineHandle h : hits) n += Stop(h) ? 1 : 0;
  return n;
}

bool RoutineRunner::IsRunning(RoutineHandle h) const {
  const Entry* e = Get(h);
  return e && e->top && !e->stopRequested && !OwnerGone(*e);
}

void RoutineRunner::Clear() {
  for (uint32_t i = 0; i < m_entries.size(); ++i) {
    Entry& e = m_entries[i];
    if (!e.used || !e.top) continue;
    if (e.running)
      e.stopRequested = true;  // ends when it returns to the runner
    else
      End(i);
  }
  if (m_live == 0) {
    m_nextFrame.clear();
    m_until.clear();
    m_heap.clear();
    m_timedLive = 0;
  }
}

// ---- waits ----------------------------------------------------------------------------------

RoutineRunner::Entry* RoutineRunner::BeginWait(RoutineHandle slot, std::coroutine_handle<> frame, WaitKind kind) {
  Entry* e = Get(slot);
  if (!e || !e->top) {
    LogError("routine: a wait outside a started routine is never resumed");
    return nullptr;
  }
  EndWait(*e);
  e->current = frame;
  e->wait = kind;
  e->waitSerial = ++m_serial;
  e->waitFrame = Clock::Main().FrameCount();
  if (kind == WaitKind::Seconds) ++m_timedLive;
  return e;
}

void RoutineRunner::EndWait(Entry& e) {
  if (e.wait == WaitKind::Seconds) --m_timedLive;
  e.wait = WaitKind::None;
  e.until = nullptr;
  e.awaited = {};
}

void RoutineRunner::SuspendNextFrame(RoutineHandle slot, std::coroutine_handle<> frame) {
  if (Entry* e = BeginWait(slot, frame, WaitKind::NextFrame)) m_nextFrame.push_back({e->waitSerial, slot.index});
}

void RoutineRunner::SuspendSeconds(RoutineHandle slot, std::coroutine_handle<> frame, float seconds) {
  Entry* e = BeginWait(slot, frame, WaitKind::Seconds);
  if (!e) return;  // BeginWait logged the wait outside a routine
  if (!(seconds >= 0.f) || !std::isfinite(seconds)) seconds = 0.f;
  m_heap.push_back({Clock::Main().Time() + static_cast<double>(seconds), e->waitSerial, slot.index});
  std::push_heap(m_heap.begin(), m_heap.end(), [](const Timed& a, const Timed& b) { return Later(a, b); });
}

void RoutineRunner::SuspendUntil(RoutineHandle slot, std::coroutine_handle<> frame, const std::function<bool()>* pred) {
  Entry* e = BeginWait(slot, frame, WaitKind::Until);
  if (!e) return;   // BeginWait logged the wait outside a routine
  e->until = pred;  // lives in the waiting frame as long as the wait
  m_until.push_back({e->waitSerial, slot.index});
}

bool RoutineRunner::SuspendOnRoutine(RoutineHandle slot, std::coroutine_handle<> frame, RoutineHandle target) {
  if (target == slot) {
    LogWarning("routine: a routine cannot wait for itself; it continues");
    return false;
  }
  const Entry* t = Get(target);
  if (!t || !t->top) return false;
  Entry* e = BeginWait(slot, frame, WaitKind::Routine);
  if (!e) return false;  // BeginWait logged the wait outside a routine
  e->awaited = target;
  Get(target)->waiters.push_back(slot);
  return true;
}

void RoutineRunner::SetCurrentFrame(RoutineHandle slot, std::coroutine_handle<> frame) {
  if (Entry* e = Get(slot)) e->current = frame;
}

// ---- the frame step -------------------------------------------------------------------------

bool RoutineRunner::StillWaiting(const Queued& q) const {
  if (q.index >= m_entries.size()) return false;
  const Entry& e = m_entries[q.index];
  return e.used && e.top && !e.running && e.wait != WaitKind::None && e.waitSerial == q.serial;
}

void RoutineRunner::Tick() {
  if (m_ticking > 0) return;  // from inside a routine: this frame's step is already running
  ++m_ticking;
  const Clock& clock = Clock::Main();
  CollectDue(clock.FrameCount(), clock.Time());
  std::sort(m_due.begin(), m_due.end(), [](const Queued& a, const Queued& b) { return a.serial < b.serial; });
  for (size_t i = 0; i < m_due.size(); ++i)
    if (StillWaiting(m_due[i])) Resume(m_due[i].index);  // an earlier one may have stopped it
  m_due.clear();
  SweepOwners();
  PruneHeap();
  --m_ticking;
}

void RoutineRunner::CollectDue(int64_t frame, double now) {
  m_due.clear();
  size_t w = 0;
  for (size_t i = 0; i < m_nextFrame.size(); ++i) {
    const Queued q = m_nextFrame[i];
    if (!StillWaiting(q)) continue;
    if (m_entries[q.index].waitFrame < frame)
      m_due.push_back(q);
    else
      m_nextFrame[w++] = q;
  }
  m_nextFrame.resize(w);

  const auto later = [](const Timed& a, const Timed& b) { return Later(a, b); };
  m_deferred.clear();
  while (!m_heap.empty() && m_heap.front().due <= now + kTimeEps) {
    std::pop_heap(m_heap.begin(), m_heap.end(), later);
    const Timed t = m_heap.back();
    m_heap.pop_back();
    if (!StillWaiting({t.serial, t.index})) continue;
    if (m_entries[t.index].waitFrame >= frame)
      m_deferred.push_back(t);  // began waiting this very frame: not before the next one
    else
      m_due.push_back({t.serial, t.index});
  }
  for (const Timed& t : m_deferred) {
    m_heap.push_back(t);
    std::push_heap(m_heap.begin(), m_heap.end(), later);
  }

  // Predicates are game code: they may start routines (new waits land in m_until meanwhile)
  // or stop them.
  m_scratch.clear();
  m_scratch.swap(m_until);
  m_kept.clear();
  for (size_t i = 0; i < m_scratch.size(); ++i) {
    const Queued q = m_scratch[i];
    if (!StillWaiting(q)) continue;
    if (m_entries[q.index].waitFrame >= frame) {
      m_kept.push_back(q);
      continue;
    }
    m_entries[q.index].running = true;  // a stop from inside the predicate waits for it
    const bool ready = (*m_entries[q.index].until)();
    Entry& e = m_entries[q.index];
    e.running = false;
    if (e.stopRequested)
      End(q.index);
    else if (ready)
      m_due.push_back(q);
    else
      m_kept.push_back(q);
  }
  m_kept.insert(m_kept.end(), m_until.begin(), m_until.end());
  m_until.swap(m_kept);
  m_kept.clear();
  m_scratch.clear();
}

void RoutineRunner::Resume(uint32_t index) {
  Entry& e = m_entries[index];
  if (OwnerGone(e) || !e.current) {
    End(index);
    return;
  }
  const std::coroutine_handle<> frame = e.current;
  // Each frame of a routine's chain runs under that routine's slot: a frame reached through
  // another routine's entry would be resumed twice, one reached while it runs or after its end
  // is resumed where it cannot be. Only a fault in the runner or an awaitable can cause these.
  LL_ASSERT(!e.running && "a routine resumed while it runs");
  LL_ASSERT(!frame.done() && "a routine resumed after its end");
  LL_ASSERT(Routine::Handle::from_address(frame.address()).promise().slot == HandleOf(index) &&
            "a routine frame resumed through another routine's entry");
  EndWait(e);
  e.running = true;
  ++m_ticking;  // a Tick from inside the routine does nothing
  frame.resume();
#if !LL_ROUTINE_SYMMETRIC_TRANSFER
  // The hand-overs symmetric transfer would make as jumps: a child's first step, a parent
  // after its child's end. A routine started meanwhile ran its own loop inside resume().
  while (g_next) std::exchange(g_next, {}).resume();
#endif
  --m_ticking;
  Entry& after = m_entries[index];  // the routine may have started others: storage may have moved
  after.running = false;
  if (after.top.done() || after.stopRequested) End(index);
}

void RoutineRunner::End(uint32_t index) {
  Entry& e = m_entries[index];
  if (!e.used || !e.top) return;  // already ending
  if (e.running) {
    e.stopRequested = true;
    return;
  }
  const RoutineHandle self = HandleOf(index);
  const Routine::Handle top = e.top;
  e.top = {};  // from here the routine counts as ended
  e.current = {};
  EndWait(e);
  std::vector<RoutineHandle> waiters;
  waiters.swap(e.waiters);
  --m_live;
  top.destroy();  // locals' destructors run here and may start or stop routines
  Entry& f = m_entries[index];
  uint32_t gen = f.generation + 1;
  if (gen == 0) gen = 1;  // 0 marks an empty handle
  f = Entry{};
  f.generation = gen;
  m_free.push_back(index);
  for (RoutineHandle w : waiters) {
    Entry* we = Get(w);
    if (!we || !we->top || we->wait != WaitKind::Routine || !(we->awaited == self)) continue;
    EndWait(*we);
    we->wait = WaitKind::NextFrame;
    we->waitSerial = ++m_serial;
    we->waitFrame = Clock::Main().FrameCount();
    m_nextFrame.push_back({we->waitSerial, w.index});
  }
}

void RoutineRunner::SweepOwners() {
  const uint32_t n = static_cast<uint32_t>(m_entries.size());
  for (uint32_t k = 0; k < kSweepPerFrame && k < n; ++k) {
    if (m_sweepCursor >= m_entries.size()) m_sweepCursor = 0;
    const uint32_t i = m_sweepCursor++;
    const Entry& e = m_entries[i];
    if (e.used && e.top && !e.running && OwnerGone(e)) End(i);
  }
}

void RoutineRunner::PruneHeap() {
  // Stopped routines leave their timed entries behind; drop them once they dominate.
  if (m_heap.size() <= 2 * static_cast<size_t>(std::max(m_timedLive, 0)) + 1024) return;
  size_t w = 0;
  for (size_t i = 0; i < m_heap.size(); ++i)
    if (StillWaiting({m_heap[i].serial, m_heap[i].index})) m_heap[w++] = m_heap[i];
  m_heap.resize(w);
  std::make_heap(m_heap.begin(), m_heap.end(), [](const Timed& a, const Timed& b) { return Later(a, b); });
}

// ---- detail:: forwards ----------------------------------------------------------------------

#if !LL_ROUTINE_SYMMETRIC_TRANSFER
void detail::LeaveForRunner(std::coroutine_handle<> next) noexcept { g_next = next; }
#endif

namespace detail {
void SuspendNextFrame(RoutineHandle slot, std::coroutine_handle<> frame) {
  RoutineRunner::Main().SuspendNextFrame(slot, frame);
}
void SuspendSeconds(RoutineHandle slot, std::coroutine_handle<> frame, float seconds) {
  RoutineRunner::Main().SuspendSeconds(slot, frame, seconds);
}
void SuspendUntil(RoutineHandle slot, std::coroutine_handle<> frame, const std::function<bool()>* pred) {
  RoutineRunner::Main().SuspendUntil(slot, frame, pred);
}
bool SuspendOnRoutine(RoutineHandle slot, std::coroutine_handle<> frame, RoutineHandle target) {
  return RoutineRunner::Main().SuspendOnRoutine(slot, frame, target);
}
void SetCurrentFrame(RoutineHandle slot, std::coroutine_handle<> frame) {
  RoutineRunner::Main().SetCurrentFrame(slot, frame);
}
bool RoutineRunning(RoutineHandle h) {
  const RoutineRunner* r = RoutineRunner::Existing();
  return r && r->IsRunning(h);
}
}  // namespace detail

}  // namespace ll
