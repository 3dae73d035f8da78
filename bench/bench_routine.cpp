// Routine runner cost per frame, one iteration = one frame step (clock advance + Tick) at 1/60 s.
// Goal: 10,000 waiting routines cost under 5% of a 60 fps frame (0.83 ms).
//  - BM_RoutinesWaitingSeconds: N routines in long timed waits (none due): the common case.
//  - BM_RoutinesTimedCycle: N routines that each wait 0.1 to 1 s in a loop, so that about 1/24
//    of them resume and wait again every frame.
//  - BM_RoutinesNextFrame: N routines that resume every frame (the worst case, N resumptions).
//  - BM_RoutinesWaitUntil: N routines polling a predicate every frame.
#include <benchmark/benchmark.h>

#include "platform/core/Clock.h"
#include "platform/routine/Routine.h"
#include "platform/routine/RoutineRunner.h"
#include "platform/scene/Scene.h"

namespace {
using namespace ll;

constexpr float kDt = 1.f / 60.f;

Routine LongWait() { co_await WaitSeconds{1.0e6f}; }

Routine TimedCycle(float seconds, int* resumed) {
  for (;;) {
    co_await WaitSeconds{seconds};
    ++*resumed;
  }
}

Routine EveryFrame(int* resumed) {
  for (;;) {
    co_await NextFrame{};
    ++*resumed;
  }
}

Routine Poll(const bool* flag) {
  co_await WaitUntil{[flag] { return *flag; }};
}

void Frame() {
  Clock::Main().Advance(kDt);
  RoutineRunner::Main().Tick();
}

void BM_RoutinesWaitingSeconds(benchmark::State& state) {
  ResetEverything();
  for (int64_t i = 0; i < state.range(0); ++i) RoutineRunner::Main().Start(LongWait());
  for (auto _ : state) Frame();
  state.counters["routines"] = RoutineRunner::Main().Count();
  ResetEverything();
}

void BM_RoutinesTimedCycle(benchmark::State& state) {
  ResetEverything();
  int resumed = 0;
  for (int64_t i = 0; i < state.range(0); ++i)
    RoutineRunner::Main().Start(TimedCycle(0.1f + 0.9f * static_cast<float>(i % 97) / 96.f, &resumed));
  for (auto _ : state) Frame();
  state.counters["resumed/frame"] =
      benchmark::Counter(static_cast<double>(resumed), benchmark::Counter::kAvgIterations);
  ResetEverything();
}

void BM_RoutinesNextFrame(benchmark::State& state) {
  ResetEverything();
  int resumed = 0;
  for (int64_t i = 0; i < state.range(0); ++i) RoutineRunner::Main().Start(EveryFrame(&resumed));
  for (auto _ : state) Frame();
  state.counters["resumed/frame"] =
      benchmark::Counter(static_cast<double>(resumed), benchmark::Counter::kAvgIterations);
  ResetEverything();
}

void BM_RoutinesWaitUntil(benchmark::State& state) {
  ResetEverything();
  bool flag = false;
  for (int64_t i = 0; i < state.range(0); ++i) RoutineRunner::Main().Start(Poll(&flag));
  for (auto _ : state) Frame();
  state.counters["routines"] = RoutineRunner::Main().Count();
  ResetEverything();
}
}  // namespace

BENCHMARK(BM_RoutinesWaitingSeconds)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RoutinesTimedCycle)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RoutinesNextFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RoutinesWaitUntil)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
