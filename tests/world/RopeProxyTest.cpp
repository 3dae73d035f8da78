// The rope: countdown and display, the pull along the arc with its shrink, the catch's effects
// and their order, and a pull that outlives its rope.
#include <algorithm>
#include <vector>

#include "WorldTestEnv.h"
#include "economy/GradeMgr.h"
#include "frame/RefAnimal.h"
#include "frame/Send.h"
#include "platform/rope/Rope.h"
#include "platform/ui/Graphic.h"
#include "world/AnimalMgr.h"
#include "world/AnimalProxy.h"
#include "world/CatchRangeProxy.h"
#include "world/RopeProxy.h"

namespace worldtest {
namespace {

// Follows ropes through a catch on a fixed timetable: 0.5 s throw, the countdown (3.5 s for a
// rabbit) and 0.5 s pull. The waits in the tests are chosen to land inside or just after one of
// these phases.
class RopeTest : public WorldTest {
 protected:
  CatchRangeProxy& Range() { return *Proxy()->GetCatchRange(); }
  static ll::GameObject* Rabbit(float x) { return Spawn("Prefab/Animals/rabbit", {x, 0.f, 0.f}); }
  // Skips objects that are destroyed but still visited by the scene walk, so an effect that has
  // just ended is not counted.
  static int CountNamed(const char* name) {
    int n = 0;
    ll::Scene::Main().ForEachObject([&](ll::GameObject& g) { n += g.GetName() == name && !g.IsDestroyed(); });
    return n;
  }
};

TEST_F(RopeTest, CountsDownThenPullsTheAnimalInAndCatchesIt) {
  StartVehicle();
  // Held by reference because the catch destroys the rabbit, after which get() gives null.
  ll::Ref<ll::GameObject> rabbit(Rabbit(2.5f));
  Frames(2);
  RopeProxy* rope = Range().RopeOf(*rabbit.get());
  ASSERT_NE(rope, nullptr);
  auto& animal = *rabbit.get()->GetComponent<AnimalProxy>();
  // canCatchCount is true during the countdown alone: false in the throw, and false again once the
  // pull starts.
  EXPECT_FALSE(rope->canCatchCount) << "still flying";
  Seconds(0.5f);
  ASSERT_TRUE(rope->canCatchCount);
  EXPECT_TRUE(rope->canFollow);
  EXPECT_TRUE(animal.isCatching);
  EXPECT_TRUE(animal.ring.get()->ActiveSelf());
  EXPECT_FALSE(rope->circle.get()->ActiveSelf());
  // The rope is drawn in parts: the first begins at the vehicle's catch point and the second ends
  // on the link point of the animal's ring.
  EXPECT_EQ(rope->ctrl[1].line.get()->GetTarget(1), animal.ring.get()->Find("LinkPoint"));
  EXPECT_EQ(rope->ctrl[0].line.get()->GetTarget(0), PlayerMgr::Instance().GetCatchPoint());
  ll::GameObject* slider = animal.catchRate.get();
  EXPECT_TRUE(slider->ActiveSelf());
  EXPECT_EQ(slider->GetComponentInChildren<ll::Text>()->GetText(), "2") << "the rabbit's Gold";
  EXPECT_NEAR(rope->GetRate(), 1.f, 0.02f);
  // Half of the 3.5 s countdown. The rate is the share of time left, so it falls from 1 to 0.5,
  // and the fill of the animal's display keeps to it.
  Seconds(1.75f);
  EXPECT_NEAR(rope->GetRate(), 0.5f, 0.02f);
  EXPECT_NEAR(animal.imgRate.get()->FillAmount(), rope->GetRate(), 0.02f);
  // Taken before the pull, as the full size against which the shrinking is measured.
  const glm::vec3 scale = rabbit.get()->GetTransform().LocalScale();
  Seconds(1.75f);
  EXPECT_FALSE(rope->canCatchCount) << "the pull has begun";
  EXPECT_FALSE(slider->ActiveSelf());
  // The end of the countdown is not yet the catch; the cage count changes when the pull is
  // complete.
  EXPECT_EQ(CapacityMgr::Instance().CurCapacity(), 0);
  Seconds(0.2f);
  EXPECT_NEAR(rabbit.get()->GetTransform().LocalScale().x, scale.x, 1e-4f) << "full size before half-way";
  EXPECT_GT(rabbit.get()->GetTransform().Position().y, 0.5f) << "on the arc";
  // About 0.375 s into the 0.5 s pull. Shrinking starts half-way, at 0.25 s, so by now the size
  // has clearly dropped.
  Seconds(0.175f);
  EXPECT_LT(rabbit.get()->GetTransform().LocalScale().x, scale.x * 0.8f);
  Seconds(0.2f);
  EXPECT_EQ(rabbit.get(), nullptr) << "caught and gone";
  CapacityMgr& cap = CapacityMgr::Instance();
  EXPECT_EQ(cap.CurCapacity(), 1);
  EXPECT_EQ(cap.GetAnimal(AnimalType::Rabbit)->OffsetCount(), 1);
  // The count is also in the stored preferences right after the catch. The default of -1 tells an
  // absent entry from a stored 0.
  EXPECT_EQ(ll::Prefs::Current().GetInt("Rabbit_OffsetCount", -1), 1);
  EXPECT_EQ(CurrencyMgr::Instance().OffsetGold(), 2);
  EXPECT_EQ(GradeMgr::Instance().CurExp(), AnimalMgr::Instance().GetItemInfoByType(AnimalType::Rabbit)->refAnimal->EXP);
  EXPECT_EQ(CountNamed("CatchFX"), 1);
  EXPECT_EQ(CountNamed("gold_Slider"), 1);
  EXPECT_EQ(Range().RopeCount(), 0);
  EXPECT_EQ(Range().inCount, 0);
  Seconds(1.1f);
  EXPECT_EQ(CountNamed("gold_Slider"), 0) << "the label rises, shrinks and goes";
}

TEST_F(RopeTest, TheCatchThatFillsTheCageAbandonsTheOtherRopesBeforeShakeAndExperience) {
  // One free place and two ropes: both rabbits come in together, so both countdowns run side by
  // side and the first catch must stop the other.
  StartVehicle({{"CurCapacity", 9}, {"Cat_OffsetCount", 9}, {"OffsetGold", 36}, {"Rope", 2}});  // nine cats caged
  Rabbit(2.f);
  Rabbit(-2.f);
  Frames(2);
  ASSERT_EQ(Range().RopeCount(), 2);
  struct Seen {
    int ropes{-1};
    bool shaking{false};
    int calls{0};
    // Records the state at the moment the experience message arrives. Looking afterwards could not
    // show the order: the ropes are gone and the shake is on before the message is sent.
    void On(const msg::ExpAdd&) {
      ropes = PlayerMgr::Instance().proxy.get()->GetCatchRange()->RopeCount();
      shaking = !PlayerMgr::Instance().proxy.get()->canAutoShake;
      ++calls;
    }
  } seen;
  Send::RegisterMsg<SendType::ExpAdd, &Seen::On>(&seen);
  Seconds(4.6f);
  // The registration holds the address of a local object, so it is taken back before that object
  // goes out of scope.
  Send::UnregisterMsg<SendType::ExpAdd, &Seen::On>(&seen);
  EXPECT_EQ(seen.calls, 1) << "one catch filled the cage";
  EXPECT_EQ(seen.ropes, 0);
  EXPECT_TRUE(seen.shaking);
  EXPECT_EQ(CapacityMgr::Instance().CurCapacity(), 10);
  EXPECT_TRUE(Range().isFull);
  // Longer than a whole catch, so an abandoned rope that was still running would finish in this
  // time and push the count past 10.
  Seconds(5.f);
  EXPECT_EQ(CapacityMgr::Instance().CurCapacity(), 10) << "no more catches";
  // The sum over the species must agree with the capacity count: nine cats and one rabbit.
  EXPECT_EQ(CapacityMgr::Instance().GetAllcount(), 10);
  EXPECT_EQ(CapacityMgr::Instance().GetAnimal(AnimalType::Rabbit)->OffsetCount(), 1);
}

TEST_F(RopeTest, APullWhoseAnimalLeavesTheZoneStillCompletesTheCatch) {
  StartVehicle();
  ll::Ref<ll::GameObject> rabbit(Rabbit(2.f));
  Frames(2);
  ll::Ref<RopeProxy> rope(Range().RopeOf(*rabbit.get()));
  // Throw and countdown take 4.0 s, so the pull is about 0.1 s old.
  Seconds(4.1f);
  ASSERT_TRUE(rope.get() && !rope.get()->canCatchCount) << "pulling";
  // The handler is called directly, because the pull is itself moving the animal and placing it
  // elsewhere would interfere.
  Range().OnTriggerExit(*rabbit.get());  // it got out of the zone during the pull
  Frames(1);
  EXPECT_EQ(rope.get(), nullptr);
  // The rope is gone but the pull is not tied to it: the remaining 0.4 s or so run out and the
  // catch counts as usual.
  Seconds(0.6f);
  EXPECT_EQ(rabbit.get(), nullptr);
  EXPECT_EQ(CapacityMgr::Instance().CurCapacity(), 1);
  // The exit already took the animal out of inCount; a second subtraction at the catch would leave
  // -1.
  EXPECT_EQ(Range().inCount, 0) << "counted out once, not twice";
}

}  // namespace
}  // namespace worldtest

namespace worldtest {
namespace {
// Several catches at once (many ropes): each label rises to a line of its own above the ones
// still up, so their digits never run together; once they are gone the next starts low again.
TEST_F(RopeTest, LabelsOfCatchesAtOnceStackInsteadOfOverlapping) {
  StartVehicle();
  const RefAnimal& row = *AnimalMgr::Instance().GetItemInfoByType(AnimalType::Rabbit)->refAnimal;
  // Caught directly, without ropes, so all three labels start in the same frame. At x = 6, 7 and 8
  // the rabbits stand outside the zone, so the catch range takes no part.
  for (int i = 0; i < 3; ++i) CatchAnimalWith(row, *Rabbit(6.f + static_cast<float>(i)));
  // Late enough for the labels to have risen to their lines and early enough for them still to
  // exist.
  Seconds(0.55f);
  std::vector<float> heights;
  ll::Scene::Main().ForEachObject([&](ll::GameObject& g) {
    if (g.GetName() == "gold_Slider" && !g.IsDestroyed()) heights.push_back(g.GetTransform().Position().y);
  });
  ASSERT_EQ(heights.size(), 3u);
  // Sorted because the scene walk promises no order by height; the front is then the lowest line,
  // which the later label is compared with.
  std::sort(heights.begin(), heights.end());
  for (size_t i = 1; i < heights.size(); ++i)
    EXPECT_GE(heights[i] - heights[i - 1], 1.2f) << "a label is about 1.2 units tall";
  // About 1.55 s after the catches the labels are gone and their lines are free again.
  Seconds(1.f);
  CatchAnimalWith(row, *Rabbit(9.f));
  Seconds(0.55f);
  ll::Scene::Main().ForEachObject([&](ll::GameObject& g) {
    if (g.GetName() == "gold_Slider" && !g.IsDestroyed()) {
      EXPECT_NEAR(g.GetTransform().Position().y, heights.front(), 0.05f);
    }
  });
}
}  // namespace
}  // namespace worldtest
