// The cargo cage: its limit from the upgrades, filling by rank up to the limit, the species
// counters and their keys, and the cage content across a restart.
#include "tests/economy/EconomyTestUtil.h"

namespace {
using econtest::Msg;
using econtest::Recorder;

// These tests drive the cargo cage through its singleton and check the returned state, the
// CapacityChange messages and the stored keys against each other. Start brings up the upgrades
// before the cage, because the cage takes its limit from them. Units (AddCapacity) and animals
// (AddAnimal) are filled separately, so a test can set one without the other. A Recorder that
// should hear the start-up message has to exist before the cage's Init.
class CapacityMgrTest : public econtest::EconomyTest {
 protected:
  CapacityMgr& Mgr() { return CapacityMgr::Instance(); }
  void Start() {
    UpgradeMgr::Instance().Init();
    Mgr().Init();
  }
};

TEST_F(CapacityMgrTest, FreshStartEmptyCageWithOneRecordPerSpecies) {
  UpgradeMgr::Instance().Init();
  Recorder rec({SendType::CapacityChange});
  Mgr().Init();
  EXPECT_EQ(Mgr().MaxCapacity(), 10);
  EXPECT_EQ(Mgr().CurCapacity(), 0);
  EXPECT_TRUE(Mgr().CheckCanCatch());
  EXPECT_EQ(Mgr().GetAllcount(), 0);
  EXPECT_EQ(rec.Msgs(), (std::vector<Msg>{{SendType::CapacityChange, {"0", "0", "Capacity"}}}));
  ASSERT_EQ(Mgr().animalList.size(), 15u);
  // A record's position equals its enum value. The 15 records take 0 to 14, which makes 15 the
  // first value without a record.
  for (size_t i = 0; i < Mgr().animalList.size(); ++i) EXPECT_EQ(Mgr().animalList[i].type, static_cast<AnimalType>(i));
  EXPECT_EQ(Mgr().animalList.front().KEY, "Rabbit_Count");
  EXPECT_EQ(Mgr().animalList.back().OFFSETKEY, "Cow02_OffsetCount");
}

TEST_F(CapacityMgrTest, AddCapacityFillsExactlyToTheLimit) {
  Start();
  Mgr().AddCapacity(8);
  EXPECT_TRUE(Mgr().CheckCanCatch());
  Recorder rec({SendType::CapacityChange});
  // 8 + 3 would be 11, so only two of the three units go in. A catch that begins below the limit
  // is accepted even when it does not fit whole.
  Mgr().AddCapacity(3);  // a rank-3 catch at 8 of 10
  EXPECT_EQ(Mgr().CurCapacity(), 10);
  EXPECT_FALSE(Mgr().CheckCanCatch());
  Mgr().AddCapacity(1);  // already full: unchanged, still announced
  EXPECT_EQ(rec.Msgs(), (std::vector<Msg>{{SendType::CapacityChange, {"8", "10", "Capacity"}},
                                          {SendType::CapacityChange, {"10", "10", "Capacity"}}}));
}

TEST_F(CapacityMgrTest, BuyingCapacityWhileFullReopensTheCage) {
  Start();
  Mgr().AddCapacity(10);
  ASSERT_FALSE(Mgr().CheckCanCatch());
  Recorder rec({SendType::CapacityChange});
  // Setting the upgrade is enough to move the cage's limit from 10 to 12. The content stays at 10,
  // which is below the new limit, so catching resumes.
  UpgradeMgr::Instance().SetCapacity(2);
  EXPECT_EQ(Mgr().MaxCapacity(), 12);
  EXPECT_EQ(Mgr().CurCapacity(), 10);
  EXPECT_TRUE(Mgr().CheckCanCatch());
  // Content 10 over a limit of 4 must still count as full, so comparing the two for equality would
  // not be enough.
  Mgr().RefreshCapacity(4);  // a lower limit does not clamp the content
  EXPECT_EQ(Mgr().CurCapacity(), 10);
  EXPECT_FALSE(Mgr().CheckCanCatch());
  EXPECT_TRUE(rec.Msgs().empty());
}

TEST_F(CapacityMgrTest, SpeciesCountersAndSaleArePersistedAtOnce) {
  Start();
  Mgr().AddAnimal(AnimalType::Rabbit);
  Mgr().AddAnimal(AnimalType::Rabbit);
  Mgr().AddAnimal(AnimalType::Fox);
  EXPECT_EQ(Mgr().GetAllcount(), 3);
  EXPECT_EQ(ll::Prefs::Current().GetInt("Rabbit_OffsetCount", -1), 2);
  Animal* rabbit = Mgr().GetAnimal(AnimalType::Rabbit);
  ASSERT_NE(rabbit, nullptr);
  // A sale moves one animal from the OffsetCount key to the Count key: Rabbit goes 2/0, 1/1, 0/2.
  // GetAllcount sums the animals still held, here the Fox, while GetCountByType reads those sold.
  rabbit->Sell();
  EXPECT_EQ(ll::Prefs::Current().GetInt("Rabbit_OffsetCount", -1), 1);
  EXPECT_EQ(ll::Prefs::Current().GetInt("Rabbit_Count", -1), 1);
  rabbit->Sell();
  EXPECT_EQ(Mgr().GetCountByType(AnimalType::Rabbit), 2);
  EXPECT_EQ(Mgr().GetCountByType(AnimalType::Fox), 0);
  EXPECT_EQ(Mgr().GetAllcount(), 1);
}

TEST_F(CapacityMgrTest, UnknownSpeciesHasNoRecord) {
  Start();
  const AnimalType unknown = static_cast<AnimalType>(15);
  EXPECT_EQ(Mgr().GetCountByType(unknown), 0);
  EXPECT_EQ(Mgr().GetAnimal(unknown), nullptr);
  Mgr().AddAnimal(unknown);
  EXPECT_EQ(Mgr().GetAllcount(), 0);
  EXPECT_TRUE(log.Contains(ll::LogLevel::Error, "no record for animal type 15"));
}

TEST_F(CapacityMgrTest, CageContentSurvivesARestart) {
  ll::test::TempDir dir;
  const std::string file = dir.File("prefs.db");
  ASSERT_TRUE(ll::Prefs::OpenCurrent(file).ok);
  Start();
  Mgr().AddCapacity(7);
  Mgr().AddAnimal(AnimalType::Cow02);
  Mgr().AddAnimal(AnimalType::Bear);
  // Selling the Bear leaves the 7 units as they are; the sale changes only the species counters.
  Mgr().GetAnimal(AnimalType::Bear)->Sell();
  ll::ResetEverything();
  ASSERT_TRUE(ll::Prefs::OpenCurrent(file).ok);
  Recorder rec({SendType::CapacityChange});
  Start();
  EXPECT_EQ(Mgr().CurCapacity(), 7);
  EXPECT_EQ(rec.Msgs(), (std::vector<Msg>{{SendType::CapacityChange, {"0", "7", "Capacity"}}}));
  EXPECT_EQ(Mgr().GetAllcount(), 1);
  EXPECT_EQ(Mgr().GetAnimal(AnimalType::Cow02)->OffsetCount(), 1);
  EXPECT_EQ(Mgr().GetCountByType(AnimalType::Bear), 1);
}

}  // namespace
