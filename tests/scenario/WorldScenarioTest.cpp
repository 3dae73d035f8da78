// The whole game in process, driven like a finger on the screen: a catch run in the first
// area, the sale with the gold bonus, a full cage, and the first door opening at grade 2.
#include <array>

#include "GameRun.h"
#include "economy/CapacityMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/EconomyMath.h"
#include "economy/GradeMgr.h"
#include "frame/RefAnimal.h"
#include "world/AnimalMgr.h"
#include "world/BGMgr.h"
#include "world/CameraMgr.h"
#include "world/CapacityUnload.h"
#include "world/CatchRangeProxy.h"
#include "world/PlayerProxy.h"

namespace ll::test {
namespace {

// Where the vehicle waits in the first area (between its three herds).
constexpr glm::vec2 kHuntSpot{0.f, 25.f};

class WorldRun : public GameRun {
 protected:
  static CatchRangeProxy& Range() { return *PlayerMgr::Instance().proxy.get()->GetCatchRange(); }
  static const RefAnimal& Row(AnimalType t) { return *AnimalMgr::Instance().GetItemInfoByType(t)->refAnimal; }
  static int InCage(AnimalType t) { return CapacityMgr::Instance().GetAnimal(t)->OffsetCount(); }
  static int ShownSlots() {
    int n = 0;
    for (const auto& c : PlayerMgr::Instance().proxy.get()->cageRoot.get()->Children()) n += c->ActiveSelf();
    return n;
  }
  // Hunts at kHuntSpot until `animals` are in the cage.
  void Hunt(int animals, float maxSeconds) {
    ASSERT_TRUE(DriveTo(kHuntSpot, 1.5f, 15.f));
    ASSERT_TRUE(RunUntil([&] { return CapacityMgr::Instance().GetAllcount() >= animals; }, maxSeconds))
        << "caught " << CapacityMgr::Instance().GetAllcount();
  }
};

constexpr std::array kFirstArea{AnimalType::Rabbit, AnimalType::Fox, AnimalType::Cat};

TEST_F(WorldRun, CatchInTheFirstAreaThenSellForTheValueWithTheGoldBonus) {
  Boot({{"ExtraGold", "3"}});
  Hunt(4, 60.f);
  Frames(40);  // let a pull under way land
  CapacityMgr& cap = CapacityMgr::Instance();
  int gold = 0, exp = 0, units = 0, animals = 0, paid = 0;
  for (AnimalType t : kFirstArea) {
    const int n = InCage(t);
    gold += n * Row(t).Gold;
    exp += n * Row(t).EXP;
    units += n * Row(t).Rank;
    animals += n;
    paid += n * econ::ApplyBonus(Row(t).Gold, 3);
  }
  EXPECT_EQ(cap.GetAllcount(), animals) << "only first-area animals";
  EXPECT_EQ(cap.CurCapacity(), units);
  EXPECT_EQ(CurrencyMgr::Instance().OffsetGold(), gold);
  EXPECT_EQ(GradeMgr::Instance().CurExp(), exp);
  EXPECT_EQ(ShownSlots(), animals);
  EXPECT_EQ(CurrencyMgr::Instance().Gold(), 0);

  std::array<int, 3> sold{};
  for (size_t i = 0; i < kFirstArea.size(); ++i) sold[i] = InCage(kFirstArea[i]);
  // Selling: drive into the sell site; nothing more is caught on the way.
  PlayerMgr::Instance().proxy.get()->GetCatchRange()->StopAllCatch();
  ASSERT_TRUE(DriveTo(SellSpot(), 1.f, 20.f));
  ASSERT_TRUE(RunUntil([&] { return CurrencyMgr::Instance().Gold() >= paid; }, 10.f))
      << "gold " << CurrencyMgr::Instance().Gold() << " of " << paid;
  Frames(120);
  EXPECT_EQ(CurrencyMgr::Instance().Gold(), paid) << "each animal paid once, with the bonus";
  EXPECT_EQ(CurrencyMgr::Instance().OffsetGold(), 0);
  EXPECT_EQ(cap.CurCapacity(), 0);
  EXPECT_EQ(cap.GetAllcount(), 0);
  EXPECT_EQ(ShownSlots(), 0);
  GameObject* farm = BGMgr::Instance().farmRoot.get();
  const char* groups[] = {"rabbit", "fox", "cat"};
  for (size_t i = 0; i < kFirstArea.size(); ++i) {
    EXPECT_EQ(cap.GetCountByType(kFirstArea[i]), sold[i]);
    int shown = 0;
    for (const auto& f : farm->Find(groups[i])->Children()) shown += f->ActiveSelf();
    EXPECT_EQ(shown, std::min(sold[i], 4)) << groups[i];
  }
  EXPECT_FALSE(Range().isFull);
}

TEST_F(WorldRun, AFullCageStopsCatchingUntilItIsSold) {
  Boot({{"CurCapacity", "8"}, {"Rabbit_OffsetCount", "8"}, {"OffsetGold", "16"}});
  Hunt(10, 60.f);
  ASSERT_TRUE(RunUntil([&] { return Range().isFull; }, 10.f));
  EXPECT_EQ(CapacityMgr::Instance().CurCapacity(), 10);
  Frames(600);
  EXPECT_EQ(CapacityMgr::Instance().CurCapacity(), 10);
  EXPECT_EQ(CapacityMgr::Instance().GetAllcount(), 10) << "nothing caught while full";
  EXPECT_EQ(Range().RopeCount(), 0);
  EXPECT_EQ(Range().GetCatchListCount(), 0);
  ASSERT_TRUE(DriveTo(SellSpot(), 1.f, 20.f));
  Frames(60);
  EXPECT_FALSE(Range().isFull);
  EXPECT_TRUE(RunUntil([] { return CapacityMgr::Instance().GetAllcount() == 0; }, 3.f));
}

TEST_F(WorldRun, GradeTwoSendsTheCameraToTheFirstDoorSinksItAndOpensTheWay) {
  Boot({{"Exp", "95"}});
  GameObject* door = BGMgr::Instance().GetDoor(0);
  ASSERT_NE(door, nullptr);
  const float doorZ = door->GetTransform().Position().z;
  // Closed, the door stops the vehicle.
  DriveTo({0.f, doorZ + 10.f}, 1.f, 8.f);
  EXPECT_LT(PlayerMgr::Instance().GetPos().z, doorZ - 1.f);
  // One catch is enough for grade 2: drive to the hunting spot and wait there. The catch may
  // come on the way; the finger lifts the moment it does.
  Press();
  ASSERT_TRUE(RunUntil(
      [&] {
        const glm::vec3 p = PlayerMgr::Instance().GetPos();
        const glm::vec2 d = kHuntSpot - glm::vec2(p.x, p.z);
        DragToward(d);
        if (glm::length(d) <= 1.5f) Release();
        if (GradeMgr::Instance().CurGrade() < 2) return false;
        Release();
        return true;
      },
      60.f));
  EXPECT_FALSE(PlayerMgr::Instance().canCtrl);
  CameraMgr& cam = *CameraMgr::Instance();
  Frames(62);
  const glm::vec3 over = door->GetTransform().Position() + cam.offset;  // the door has begun to sink
  EXPECT_NEAR(glm::distance(glm::vec2(cam.GetTransform().Position().x, cam.GetTransform().Position().z),
                            glm::vec2(over.x, over.z)),
              0.f, 0.01f);
  EXPECT_TRUE(PlayerMgr::Instance().canCtrl);
  ASSERT_TRUE(RunUntil([&] { return !door->ActiveSelf(); }, 3.5f));
  EXPECT_LT(door->GetTransform().Position().y, -2.4f);
  ASSERT_TRUE(RunUntil([&] { return cam.canFollow; }, 1.5f));
  // The way is open.
  EXPECT_TRUE(DriveTo({0.f, doorZ + 8.f}, 1.5f, 15.f)) << "z " << PlayerMgr::Instance().GetPos().z;
}

}  // namespace
}  // namespace ll::test
