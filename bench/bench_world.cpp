// Whole-game frames, headless: the real start-up (world, vehicle, managers, heads-up display),
// then frames of 1/60 s while a finger drives the vehicle through the first area in slow
// circles, so that animals enter and leave the catch range, flee, get roped and caught.
// Argument: the number of animals in the world. The standard world is the shipped one (60);
// larger worlds add animals to its fifteen spawn areas in turn. Each frame is timed alone;
// the counters give the median and the 99th percentile in microseconds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "app/Options.h"
#include "app/Runner.h"
#include "frame/LocalAssetMgr.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "world/AreaProxy.h"
#include "world/BGMgr.h"

namespace {
using namespace ll;

constexpr float kDt = 1.f / 60.f;
constexpr int kWarmup = 240;

std::vector<AreaProxy*> SpawnAreas() {
  std::vector<AreaProxy*> out;
  if (GameObject* level = BGMgr::Instance().bgGO.get())
    if (GameObject* areas = level->Find("Areas")) areas->GetComponentsInChildren(out);
  return out;
}

int AnimalCount() {
  int n = 0;
  for (AreaProxy* a : SpawnAreas()) n += a->GetGameObject().ChildCount();
  return n;
}

// Adds animals round the spawn areas until the world holds `total`.
void Populate(int total) {
  std::vector<AreaProxy*> areas = SpawnAreas();
  if (areas.empty()) return;
  Random& r = Random::Main();
  for (int n = AnimalCount(), i = 0; n < total; ++n, ++i) {
    AreaProxy* area = areas[static_cast<size_t>(i) % areas.size()];
    if (!area->animal) continue;
    GameObject* go = Instantiate(*area->animal, &area->GetGameObject());
    go->GetTransform().SetLocalPosition(
        glm::vec3(r.Range(-area->leftMax(), area->rightMax()), 0.f, r.Range(-area->downMax(), area->upMax())));
  }
}

// The finger: pressed at the middle of the lower half, dragged north for two seconds, then round
// in a slow circle.
glm::vec2 FingerAt(int frame) {
  const glm::vec2 press(375.f, 400.f);
  if (frame < 1) return press;
  const float t = static_cast<float>(frame) * kDt;
  if (t < 2.f) return press + glm::vec2(0.f, 150.f);
  const float a = (t - 2.f) * 0.45f;
  return press + 150.f * glm::vec2(std::sin(a), std::cos(a));
}

void BM_GameFrame(benchmark::State& state) {
  const int animals = static_cast<int>(state.range(0));
  ResetEverything();
  SetLogStderrMinLevel(LogLevel::Error);
  app::Options o;
  o.headless = true;
  o.prefsPath = ":memory:";
  o.seed = 3;
  o.seedGiven = true;
  auto session = std::make_unique<app::GameSession>();
  if (session->Boot(o)) {
    state.SkipWithError("the game did not start");
    return;
  }
  session->Step(kDt);
  Populate(animals);
  int frame = 0;
  auto step = [&] {
    Input::Main().Feed(true, FingerAt(frame++));
    session->Step(kDt);
  };
  for (int i = 0; i < kWarmup; ++i) step();

  std::vector<double> us;
  us.reserve(4096);
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    step();
    const auto t1 = std::chrono::steady_clock::now();
    const double s = std::chrono::duration<double>(t1 - t0).count();
    state.SetIterationTime(s);
    us.push_back(s * 1e6);
  }
  std::sort(us.begin(), us.end());
  if (!us.empty()) {
    state.counters["median_us"] = us[us.size() / 2];
    state.counters["p99_us"] = us[std::min(us.size() - 1, us.size() * 99 / 100)];
    state.counters["animals"] = AnimalCount();
  }
  session->Finish();
  session.reset();
  ResetEverything();
  SetLogStderrMinLevel(LogLevel::Info);
}

// 60: the shipped world; 100 / 1000 / 5000: the growth of the cost with the herd sizes.
BENCHMARK(BM_GameFrame)
    ->Arg(60)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(5000)
    ->UseManualTime()
    ->Iterations(1200)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
