// Animals of a herd keep apart: over a minute of roaming (the vehicle parked in the town), no
// two animals of one spawn area stand inside each other. Their footprint is the navigation
// agent's radius, which the world generator sets to the drawn size of the model; destinations
// are drawn clear of the rest of the herd.
#include "GameRun.h"
#include "platform/nav/Navigation.h"
#include "world/AnimalProxy.h"
#include "world/AreaProxy.h"

namespace ll::test {
namespace {

class HerdSpacing : public GameRun {};

TEST_F(HerdSpacing, AnimalsOfAHerdDoNotStandInsideEachOther) {
  Boot();
  // Of two animals that both stand still, the closest centres seen, as a fraction of the sum
  // of their footprints (1: touching; before the herd was kept apart it went below 0.1).
  float worst = 1e9f;
  std::string where;
  int pairs = 0;
  for (int t = 0; t < 120; ++t) {
    Frames(30);
    Scene::Main().ForEachObject([&](GameObject& area) {
      if (!area.GetComponent<AreaProxy>()) return;
      const auto& kids = area.Children();
      for (size_t i = 0; i < kids.size(); ++i) {
        for (size_t j = i + 1; j < kids.size(); ++j) {
          auto* a = kids[i]->GetComponent<AnimalProxy>();
          auto* b = kids[j]->GetComponent<AnimalProxy>();
          if (!a || !b || a->curState != AnimalState::Idle || b->curState != AnimalState::Idle) continue;
          const float room = a->nav.get()->Radius() + b->nav.get()->Radius();
          const glm::vec3 pa = kids[i]->GetTransform().Position(), pb = kids[j]->GetTransform().Position();
          const float ratio = glm::distance(glm::vec2(pa.x, pa.z), glm::vec2(pb.x, pb.z)) / room;
          ++pairs;
          if (ratio < worst) {
            worst = ratio;
            where = area.GetName() + " at " + std::to_string(t / 2) + " s";
          }
        }
      }
    });
  }
  ASSERT_GT(pairs, 1000);
  EXPECT_GT(worst, 0.7f) << where;  // the big ones may stop a little short, touching
}

}  // namespace
}  // namespace ll::test
