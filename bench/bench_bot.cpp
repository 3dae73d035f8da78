// A bot plays one simulated hour of the standard world headless, from a fresh store, in frames
// of 1/60 s (216,000 frames) and of 1/30 s: wall time, the factor over real time, the cost of a
// frame and the part of it that is the bot's own looking and deciding. The goal is one hour in
// under 9 s (400 x real time) at 1/60 s.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>

#include "app/Options.h"
#include "app/Runner.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"

namespace {
using namespace ll;

void BM_BotHour(benchmark::State& state) {
  const float dt = 1.f / static_cast<float>(state.range(0));
  const int64_t frames = std::llround(3600.0 / dt);
  SetLogStderrEnabled(false);
  for (auto _ : state) {
    ResetEverything();
    app::Options o;
    o.headless = true;
    o.prefsPath = ":memory:";
    o.seed = 7;
    o.seedGiven = true;
    o.bot = true;
    o.botSeed = 1;
    o.dt = dt;
    auto session = std::make_unique<app::GameSession>();
    if (session->Boot(o)) {
      state.SkipWithError("boot failed");
      return;
    }
    const auto t0 = std::chrono::steady_clock::now();
    for (int64_t f = 0; f < frames; ++f) session->Step(dt);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const bot::BotStats& s = session->Bot()->Stats();
    state.counters["wall_s"] = wall;
    state.counters["x_real_time"] = 3600.0 / wall;
    state.counters["frame_us"] = wall / static_cast<double>(frames) * 1e6;
    state.counters["bot_us"] = s.thinkWallSeconds / static_cast<double>(frames) * 1e6;
    state.counters["catches"] = s.catches;
    state.counters["doors"] = static_cast<double>(s.doorTimes.size());
    session->Finish();
  }
  SetLogStderrEnabled(true);
}
BENCHMARK(BM_BotHour)->Arg(60)->Arg(30)->Iterations(1)->Unit(benchmark::kSecond);
}  // namespace

BENCHMARK_MAIN();
