// Tween advance cost for N running tweens, one iteration = one advance at 1/60 s.
// Goal: 10,000 running tweens advance in under 5% of a 60 fps frame (0.83 ms).
//  - BM_TweenMove: N world-position tweens on root objects that never end within the run.
//  - BM_TweenMixed: the kinds the game uses most, in equal shares: position under a parent,
//    scale, rotation (slerp), float with a step callback.
//  - BM_TweenChurn: N short tweens (0.25 s) that each start a new one from their completion,
//    so that completions, creations and compaction run every frame.
#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

#include "platform/scene/Scene.h"
#include "platform/tween/Tween.h"

namespace {
using namespace ll;

constexpr float kDt = 1.f / 60.f;
constexpr float kLong = 1.0e6f;  // seconds: never ends while timed

std::vector<GameObject*> Objects(int n, GameObject* parent = nullptr) {
  std::vector<GameObject*> out;
  out.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) out.push_back(Scene::Main().CreateObject("o", parent));
  return out;
}

void BM_TweenMove(benchmark::State& state) {
  ResetEverything();
  const int n = static_cast<int>(state.range(0));
  for (GameObject* g : Objects(n)) Tween::Move(g, {10.f, 2.f, -5.f}, kLong);
  for (auto _ : state) Tween::Advance(kDt, kDt);
  state.counters["tweens"] = Tween::ActiveCount();
  ResetEverything();
}

void BM_TweenMixed(benchmark::State& state) {
  ResetEverything();
  const int n = static_cast<int>(state.range(0));
  GameObject* parent = Scene::Main().CreateObject("parent");
  parent->GetTransform().SetPosition({3.f, 0.f, 1.f});
  parent->GetTransform().SetEulerAngles({0.f, 45.f, 0.f});
  std::vector<GameObject*> objs = Objects(n, parent);
  float sink = 0.f;
  for (int i = 0; i < n; ++i) {
    GameObject* g = objs[static_cast<size_t>(i)];
    switch (i % 4) {
      case 0:
        Tween::Move(g, {10.f, 2.f, -5.f}, kLong);
        break;
      case 1:
        Tween::Scale(g, 4.75f, kLong);
        break;
      case 2:
        Tween::Rotate(g, {0.f, 170.f, 0.f}, kLong);
        break;
      default:
        Tween::Float(g, 0.f, 1.f, kLong, [&sink](float v) { sink += v; });
        break;
    }
  }
  for (auto _ : state) Tween::Advance(kDt, kDt);
  benchmark::DoNotOptimize(sink);
  state.counters["tweens"] = Tween::ActiveCount();
  ResetEverything();
}

void BM_TweenChurn(benchmark::State& state) {
  ResetEverything();
  const int n = static_cast<int>(state.range(0));
  std::vector<GameObject*> objs = Objects(n);
  std::function<void(GameObject*)> restart = [&restart](GameObject* g) {
    const float y = g->GetTransform().LocalScale().y > 1.f ? 1.f : 1.2f;
    Tween::Scale(g, y, 0.25f).OnComplete([&restart, g] { restart(g); });
  };
  // Spread the phases so that about 1/15 of them complete every frame.
  for (int i = 0; i < n; ++i) {
    GameObject* g = objs[static_cast<size_t>(i)];
    Tween::Scale(g, 1.2f, 0.25f).SetDelay(kDt * static_cast<float>(i % 15)).OnComplete([&restart, g] { restart(g); });
  }
  for (auto _ : state) Tween::Advance(kDt, kDt);
  state.counters["tweens"] = Tween::ActiveCount();
  ResetEverything();
}
}  // namespace

BENCHMARK(BM_TweenMove)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TweenMixed)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TweenChurn)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
