// The catch range with real physics triggers and real animal templates: who gets a rope and
// when, the catch time, animals leaving, the full cage and the animals it forgot.
#include "WorldTestEnv.h"
#include "world/AnimalProxy.h"
#include "world/CatchRangeProxy.h"
#include "world/RopeProxy.h"

namespace worldtest {
namespace {

// Drives the catch range through simulated frames: a test starts the vehicle, places rabbits by x,
// then lets time pass so that triggers, ropes and catches run by themselves. Proxy() must have a
// vehicle behind it, so StartVehicle comes before any use of Range().
class CatchRangeTest : public WorldTest {
 protected:
  CatchRangeProxy& Range() { return *Proxy()->GetCatchRange(); }
  // A rabbit standing at x on the line z = 0 (inside the zone for |x| < 5).
  ll::GameObject* Rabbit(float x) {
    ll::GameObject* a = Spawn("Prefab/Animals/rabbit", {x, 0.f, 0.f});
    EXPECT_NE(a, nullptr);
    return a;
  }
  static void Place(ll::GameObject* a, float x) { a->GetTransform().SetPosition({x, 0.f, 0.f}); }
  static AnimalProxy& Of(ll::GameObject* a) { return *a->GetComponent<AnimalProxy>(); }
  bool HasRope(ll::GameObject* a) { return Range().RopeOf(*a) != nullptr; }
  // Adds up the bools as 0 or 1, so a test can state how many of a group are roped without fixing
  // which of them it is.
  int Roped(std::initializer_list<ll::GameObject*> animals) {
    int n = 0;
    for (ll::GameObject* a : animals) n += HasRope(a);
    return n;
  }
};

// At power 1 the time grows by one second a rank: rank 1 gives 3.5 and rank 5 gives 7.5. Rank
// still counts at high power, where rank 3 takes 1 second and rank 1 takes 0.5.
TEST(CatchTime, RankAndPowerWithTheFloor) {
  EXPECT_FLOAT_EQ(CatchTimeFor(1, 1.f), 3.5f);
  EXPECT_FLOAT_EQ(CatchTimeFor(5, 1.f), 7.5f);
  EXPECT_FLOAT_EQ(CatchTimeFor(1, 7.8f), 0.5f);
  EXPECT_FLOAT_EQ(CatchTimeFor(3, 10.f), 1.f);
}

TEST_F(CatchRangeTest, OneRopeGoesToTheFirstAndThenToOneOfTheWaiting) {
  StartVehicle();
  ll::GameObject* a = Rabbit(2.f);
  Frames(2);
  EXPECT_TRUE(HasRope(a));
  EXPECT_EQ(Range().inCount, 1);
  EXPECT_TRUE(Range().GetGameObject().GetChild(0)->ActiveSelf()) << "zone indicator shown";
  ll::GameObject* b = Rabbit(-2.f);
  ll::GameObject* c = Rabbit(0.f);
  Frames(2);
  // The catch list holds the waiting animals and not the roped one: three are inside, a has the
  // rope, so two are left.
  EXPECT_EQ(Range().GetCatchListCount(), 2);
  EXPECT_EQ(Range().RopeCount(), 1);
  EXPECT_FLOAT_EQ(Range().RopeOf(*a)->maxCatchTime, 3.5f);
  // One whole catch for a rabbit: 0.5 s throw, 3.5 s countdown, 0.5 s pull, and 0.1 s of margin.
  // The 4.6 s in other tests are the same sum.
  Seconds(0.5f + 3.5f + 0.5f + 0.1f);
  EXPECT_EQ(CapacityMgr::Instance().CurCapacity(), 1) << "the first was caught";
  EXPECT_EQ(Roped({b, c}), 1) << "one of the waiting got the freed rope";
  EXPECT_EQ(Range().GetCatchListCount(), 1);
  EXPECT_EQ(Range().inCount, 2);
}

TEST_F(CatchRangeTest, MoreRopesAreSeenOnlyWhenAnEntryChanges) {
  StartVehicle();
  ll::GameObject* a = Rabbit(2.f);
  Frames(2);
  // The upgrade comes after the first animal took the single rope, and raising it does not by
  // itself hand out ropes to those who enter next.
  UpgradeMgr::Instance().SetRope(3);
  ll::GameObject* b = Rabbit(-2.f);
  ll::GameObject* c = Rabbit(0.f);
  Frames(2);
  EXPECT_EQ(Roped({a, b, c}), 1) << "canAddRope was computed with one rope";
  Seconds(4.6f);
  EXPECT_EQ(CapacityMgr::Instance().CurCapacity(), 1);
  EXPECT_EQ(Roped({b, c}), 2) << "the freed entry lets both waiting animals have a rope";
}

TEST_F(CatchRangeTest, AnAnimalThatGetsOutLosesItsRopeAndTheNextOneGetsIt) {
  StartVehicle();
  ll::GameObject* a = Rabbit(2.f);
  Frames(2);
  ll::GameObject* b = Rabbit(-2.f);
  // The 0.5 s throw is over and about 1 s of the 3.5 s countdown has run, so the animal leaves
  // with its ring and rate display switched on.
  Seconds(1.5f);  // thrown and counting
  ASSERT_TRUE(Of(a).isCatching);
  ASSERT_TRUE(Of(a).catchRate.get()->ActiveSelf());
  // Held before the animal moves, because RopeOf finds nothing for it afterwards; the reference
  // reads null once the rope object is destroyed.
  ll::Ref<ll::GameObject> rope(&Range().RopeOf(*a)->GetGameObject());
  Place(a, 30.f);
  Frames(2);
  EXPECT_EQ(rope.get(), nullptr) << "its rope is gone";
  EXPECT_FALSE(Of(a).isCatching);
  EXPECT_FALSE(Of(a).isIn);
  EXPECT_FALSE(Of(a).catchRate.get()->ActiveSelf());
  EXPECT_FALSE(Of(a).ring.get()->ActiveSelf());
  EXPECT_TRUE(HasRope(b)) << "the waiting animal got a rope at once";
  // Longer than the 4.6 s of a whole catch, so b is certainly in, and a would be too if its old
  // countdown had gone on.
  Seconds(5.f);
  EXPECT_EQ(CapacityMgr::Instance().CurCapacity(), 1) << "only b was caught";
}

TEST_F(CatchRangeTest, ARopeDestroyedDuringItsThrowLeavesTheAnimalUntouched) {
  StartVehicle();
  ll::GameObject* a = Rabbit(2.f);
  Frames(2);
  ASSERT_TRUE(HasRope(a));
  Frames(6);  // 0.1 s into the 0.5 s throw
  Place(a, 30.f);
  // Outlasts the rest of the throw, so a landing still pending for the destroyed rope would show
  // up as a switched-on ring or rate display.
  Seconds(1.f);
  EXPECT_FALSE(Of(a).isCatching);
  EXPECT_FALSE(Of(a).ring.get()->ActiveSelf());
  EXPECT_FALSE(Of(a).catchRate.get()->ActiveSelf());
  EXPECT_EQ(Range().RopeCount(), 0);
}

TEST_F(CatchRangeTest, AFullCageIgnoresAnimalsAndForgetsTheWaitingOnes) {
  // One place is left of ten, so the next catch fills the cage.
  StartVehicle({{"CurCapacity", 9}, {"Cat_OffsetCount", 9}, {"OffsetGold", 36}});  // nine cats in the cage
  EXPECT_FALSE(Range().isFull);
  ll::GameObject* a = Rabbit(2.f);
  Frames(2);
  ASSERT_TRUE(HasRope(a));
  ll::GameObject* w = Rabbit(-2.f);
  Frames(2);
  ASSERT_EQ(Range().GetCatchListCount(), 1);
  Seconds(4.6f);
  EXPECT_EQ(CapacityMgr::Instance().CurCapacity(), 10);
  EXPECT_TRUE(Range().isFull);
  // The waiting rabbit still stands in the zone, yet filling the cage drops it from the list and
  // from inCount.
  EXPECT_EQ(Range().GetCatchListCount(), 0);
  EXPECT_EQ(Range().RopeCount(), 0);
  EXPECT_FALSE(Range().GetGameObject().GetChild(0)->ActiveSelf());
  // Entering while full is not noticed; the waiting animal goes out unseen.
  ll::GameObject* n = Rabbit(1.f);
  Place(w, 30.f);
  Frames(2);
  EXPECT_FALSE(Of(n).isIn);
  EXPECT_EQ(Range().inCount, 0);
  // After a sale, each animal that comes in anew is noticed, the forgotten one included.
  CapacityMgr::Instance().SetCurCapacity(0);
  // The flag is kept apart from the capacity count, so the test resets both to stand in for a
  // sale.
  Range().isFull = false;
  // The uncounted rabbit leaves first. Its exit must not lower inCount, or the count would end at
  // 0 instead of 1 after w comes in.
  Place(n, 30.f);
  Frames(2);
  Place(w, -2.f);
  Frames(2);
  EXPECT_TRUE(Of(w).isIn);
  EXPECT_TRUE(HasRope(w));
  EXPECT_EQ(Range().inCount, 1);
}

TEST_F(CatchRangeTest, TheZoneStaysOnTheVehicle) {
  StartVehicle();
  // Any local offset is put back to zero within one frame, so the zone cannot drift from its
  // parent.
  Range().GetTransform().SetLocalPosition({3.f, 0.f, 1.f});
  Frames(1);
  EXPECT_EQ(Range().GetTransform().LocalPosition(), glm::vec3(0.f));
}

}  // namespace
}  // namespace worldtest
