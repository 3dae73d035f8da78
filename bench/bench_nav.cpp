// Navigation step of a world like the game's: a 360 x 360 ground with 100 fences, N animal
// agents in areas of ten (8 x 8 units). Each animal idles, then walks to a random point of its
// area; the second argument is the share of animals walking at a time (20: idle 5-10 s between
// walks of about 2 s, as the game's animals do; 100: all walk all the time); the third is the
// focus radius (0: none; 50: the detail focus follows a truck circling the world centre).
// One iteration = one frame at 1/60 s. The mesh build is timed apart.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/core/Random.h"
#include "platform/nav/Navigation.h"
#include "platform/scene/Scene.h"

namespace {
using namespace ll;

constexpr float kDt = 1.f / 60.f;

void AddGround() {
  NavWorld& nav = NavWorld::Main();
  nav.AddWalkableBox({0, -0.1f, 0}, {360, 0.2f, 360});
  for (int i = 0; i < 100; ++i)
    nav.AddObstacleBox({-162.f + 36.f * static_cast<float>(i % 10), 0.75f, -178.f + 36.f * static_cast<float>(i / 10)},
                       {8, 1.5f, 0.3f}, static_cast<float>(i * 37 % 180));
}

struct Animal {
  NavMeshAgent* agent{nullptr};
  glm::vec3 area{0.f};
  glm::vec3 target{0.f};
  float idle{0.f};
};

std::vector<Animal> Populate(int count) {
  std::vector<Animal> out;
  const int areas = (count + 9) / 10;
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(areas))));
  const float spacing = 340.f / static_cast<float>(side);
  Random& r = Random::Main();
  for (int i = 0; i < count; ++i) {
    const int a = i / 10;
    const glm::vec3 c(-170.f + spacing * (0.5f + static_cast<float>(a % side)), 0.f,
                      -170.f + spacing * (0.5f + static_cast<float>(a / side)));
    GameObject* g = Scene::Main().CreateObject("rabbit");
    g->GetTransform().SetPosition(c + glm::vec3(r.Range(-4.f, 4.f), 0.f, r.Range(-4.f, 4.f)));
    auto* agent = g->AddComponent<NavMeshAgent>();
    agent->SetSpeed(3.5f);
    agent->SetRadius(0.4f);
    agent->SetStoppingDistance(0.2f);
    agent->Stop();
    out.push_back(Animal{agent, c, c, r.Range(0.f, 10.f)});
  }
  return out;
}

void BM_NavMeshBuild(benchmark::State& state) {
  for (auto _ : state) {
    ResetEverything();
    AddGround();
    benchmark::DoNotOptimize(NavWorld::Main().Build());
  }
  state.counters["tiles"] = NavWorld::Main().TileCount();
  ResetEverything();
}
BENCHMARK(BM_NavMeshBuild)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_CrowdUpdate(benchmark::State& state) {
  ResetEverything();
  AddGround();
  NavWorld::Main().Build();
  std::vector<Animal> animals = Populate(static_cast<int>(state.range(0)));
  const bool allWalk = state.range(1) == 100;
  const float focus = static_cast<float>(state.range(2));
  int frame = 0;
  auto moveFocus = [&] {
    const float t = static_cast<float>(frame++) * kDt * 0.05f;
    if (focus > 0.f) NavWorld::Main().SetFocus({100.f * std::cos(t), 0.f, 100.f * std::sin(t)}, focus);
  };
  Random& r = Random::Main();
  // The game's animal loop: idle, then walk to a random point of the area until the walk ends
  // (within the stopping distance of the walkable point chosen for it, or held off it).
  auto behave = [&](Animal& a) {
    if (!a.agent->IsStopped()) {
      if (!a.agent->HasArrived() &&
          glm::distance(a.agent->GetTransform().Position(), a.target) > a.agent->StoppingDistance())
        return;
      if (!allWalk) {
        a.agent->Stop();
        a.idle = r.Range(5.f, 10.f);
        return;
      }
    }
    a.idle -= kDt;
    if (a.idle > 0.f) return;
    a.target = a.area + glm::vec3(r.Range(-4.f, 4.f), 0.f, r.Range(-4.f, 4.f));
    a.agent->Resume();
    if (a.agent->SetDestination(a.target)) a.target = a.agent->Destination();
  };
  for (int i = 0; i < 600; ++i) {  // ten seconds of warm-up: every animal has walked once
    moveFocus();
    for (Animal& a : animals) behave(a);
    NavWorld::Main().Update(kDt);
  }
  int64_t walkingSum = 0;
  for (auto _ : state) {
    moveFocus();
    for (Animal& a : animals) behave(a);
    NavWorld::Main().Update(kDt);
    walkingSum += NavWorld::Main().WalkingAgentCount();
  }
  state.counters["walking"] = static_cast<double>(walkingSum) / static_cast<double>(state.iterations());
  ResetEverything();
}
BENCHMARK(BM_CrowdUpdate)
    ->Args({100, 20, 0})
    ->Args({1000, 20, 0})
    ->Args({5000, 20, 0})
    ->Args({1000, 20, 50})
    ->Args({5000, 20, 50})
    ->Args({100, 100, 0})
    ->Args({1000, 100, 0})
    ->Args({5000, 100, 0})
    ->Args({5000, 100, 50})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
