// Physics step of a world like the game's: a ground, fences, site triggers, a driven truck with
// a catch-range trigger under it, and N animal colliders in areas of ten that move through their
// transforms (navigation moves them): a fifth of them run at 3.5 units per second at any time,
// each inside its 8 x 8 area. One iteration = one frame at 1/60 s.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/core/Random.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Scene.h"

namespace {
using namespace ll;

constexpr float kDt = 1.f / 60.f;

struct Animal {
  GameObject* object{nullptr};
  glm::vec3 area{0.f};
  glm::vec3 dir{0.f};
};
struct World {
  Rigidbody* truck{nullptr};
  std::vector<Animal> animals;
};

World BuildWorld(int animalCount) {
  ResetEverything();
  World w;
  Scene& s = Scene::Main();
  GameObject* ground = s.CreateObject("Ground");
  ground->GetTransform().SetPosition({0, -0.5f, 0});
  ground->AddComponent<BoxCollider>()->SetSize({400, 1, 400});
  for (int i = 0; i < 100; ++i) {  // fences
    GameObject* f = s.CreateObject("Fence");
    f->GetTransform().SetPosition(
        {-180.f + 36.f * static_cast<float>(i % 10), 0.75f, -180.f + 36.f * static_cast<float>(i / 10)});
    f->AddComponent<BoxCollider>()->SetSize({8, 1.5f, 0.3f});
  }
  for (int i = 0; i < 5; ++i) {  // site triggers
    GameObject* site = s.CreateObject("Site");
    site->SetTag("Sell");
    site->GetTransform().SetPosition({-40.f + 20.f * static_cast<float>(i), 1, 30});
    auto* b = site->AddComponent<BoxCollider>();
    b->SetSize({6, 2, 6});
    b->SetTrigger(true);
  }
  GameObject* truck = s.CreateObject("Truck");
  truck->SetTag("Player");
  truck->GetTransform().SetPosition({0, 0.6f, 0});
  truck->AddComponent<BoxCollider>()->SetSize({1.8f, 1.2f, 3.5f});
  w.truck = truck->AddComponent<Rigidbody>();
  GameObject* range = s.CreateObject("CatchRange", truck);
  auto* rs = range->AddComponent<SphereCollider>();
  rs->SetRadius(4.f);
  rs->SetTrigger(true);
  // Animals in 10-animal areas of 8 x 8 units spread over the world.
  const int areas = (animalCount + 9) / 10;
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(areas))));
  const float spacing = 360.f / static_cast<float>(side);
  for (int i = 0; i < animalCount; ++i) {
    const int a = i / 10;
    const float ax = -180.f + spacing * (0.5f + static_cast<float>(a % side));
    const float az = -180.f + spacing * (0.5f + static_cast<float>(a / side));
    GameObject* g = s.CreateObject("rabbit");
    g->SetTag("Animal");
    Random& r = Random::Main();
    g->GetTransform().SetPosition({ax + r.Range(-4.f, 4.f), 0.5f, az + r.Range(-4.f, 4.f)});
    const float angle = r.Range(0.f, 6.2831853f);
    auto* c = g->AddComponent<CapsuleCollider>();
    c->SetRadius(0.4f);
    c->SetHeight(1.f);
    w.animals.push_back(Animal{g, glm::vec3(ax, 0.5f, az), glm::vec3(std::cos(angle), 0.f, std::sin(angle))});
  }
  PhysicsWorld::Main().Step(kDt);
  return w;
}

void BM_PhysicsStep(benchmark::State& state) {
  World w = BuildWorld(static_cast<int>(state.range(0)));
  int frame = 0;
  for (auto _ : state) {
    const float t = static_cast<float>(frame) * kDt;
    w.truck->SetVelocity({6.f * std::cos(t * 0.3f), 0.f, 6.f * std::sin(t * 0.3f)});
    const size_t runners = static_cast<size_t>(frame / 120);  // who runs changes every 2 s
    for (size_t i = runners % 5; i < w.animals.size(); i += 5) {
      Animal& a = w.animals[i];
      Transform& tr = a.object->GetTransform();
      glm::vec3 p = tr.Position() + a.dir * (3.5f * kDt);
      if (std::abs(p.x - a.area.x) > 4.f) a.dir.x = -a.dir.x;
      if (std::abs(p.z - a.area.z) > 4.f) a.dir.z = -a.dir.z;
      tr.SetPosition(p);
    }
    PhysicsWorld::Main().Step(kDt);
    ++frame;
  }
  state.counters["objects"] = PhysicsWorld::Main().ObjectCount();
  ResetEverything();
}
BENCHMARK(BM_PhysicsStep)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
