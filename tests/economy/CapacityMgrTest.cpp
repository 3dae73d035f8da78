// The cargo cage: its limit from the upgrades, filling by rank up to the limit, the species
// counters and their keys, and the cage content across a restart.
#include "tests/economy/EconomyTestUtil.h"

namespace {
using econtest::Msg;
using econtest::Recorder;

class CapacityMgrTest : public econtest::EconomyTest {
 protected:
  CapacityMgr& cap() { return CapacityMgr::Instance(); }
  // The upgrades come first because the cage takes its limit from them: capacity grade 1 gives 10
  // units, grade 2 gives 12.
  void Start() {
    UpgradeMgr::Instance().Init();
    cap().Init();
  }
};

TEST_F(CapacityMgrTest, FreshStartEmptyCageWithOneRecordPerSpecies) {
  UpgradeMgr::Instance().Init();
  // Created between the two Init calls, so it records only what the cage itself sends.
  Recorder rec({SendType::CapacityChange});
  cap().Init();
  EXPECT_EQ(cap().MaxCapacity(), 10);
  EXPECT_EQ(cap().CurCapacity(), 0);
  EXPECT_TRUE(cap().CheckCanCatch());
  EXPECT_EQ(cap().GetAllcount(), 0);
  EXPECT_EQ(rec.msgs(), (std::vector<Msg>{{SendType::CapacityChange, {"0", "0", "Capacity"}}}));
  ASSERT_EQ(cap().animalList.size(), 15u);
  // A record's index equals its enum value. With 15 species the valid values are 0 to 14, which
  // makes 15 the first one without a record.
  for (size_t i = 0; i < cap().animalList.size(); ++i) EXPECT_EQ(cap().animalList[i].type, static_cast<AnimalType>(i));
  EXPECT_EQ(cap().animalList.front().KEY, "Rabbit_Count");
  EXPECT_EQ(cap().animalList.back().OFFSETKEY, "Cow02_OffsetCount");
}

TEST_F(CapacityMgrTest, AddCapacityFillsExactlyToTheLimit) {
  Start();
  cap().AddCapacity(8);
  EXPECT_TRUE(cap().CheckCanCatch());
  Recorder rec({SendType::CapacityChange});
  cap().AddCapacity(3);  // a rank-3 catch at 8 of 10
  // A cage with any room accepts a catch of a higher rank than the units left: 8 + 3 is cut to 10,
  // and the message carries 10 rather than 11.
  EXPECT_EQ(cap().CurCapacity(), 10);
  EXPECT_FALSE(cap().CheckCanCatch());
  cap().AddCapacity(1);  // already full: unchanged, still announced
  EXPECT_EQ(rec.msgs(), (std::vector<Msg>{{SendType::CapacityChange, {"8", "10", "Capacity"}},
                                          {SendType::CapacityChange, {"10", "10", "Capacity"}}}));
}

TEST_F(CapacityMgrTest, BuyingCapacityWhileFullReopensTheCage) {
  Start();
  cap().AddCapacity(10);
  ASSERT_FALSE(cap().CheckCanCatch());
  Recorder rec({SendType::CapacityChange});
  // The new grade reaches the running cage without another Init. The limit goes from 10 to 12
  // while the content stays at 10, so two units are free.
  UpgradeMgr::Instance().SetCapacity(2);
  EXPECT_EQ(cap().MaxCapacity(), 12);
  EXPECT_EQ(cap().CurCapacity(), 10);
  EXPECT_TRUE(cap().CheckCanCatch());
  cap().RefreshCapacity(4);  // a lower limit does not clamp the content
  EXPECT_EQ(cap().CurCapacity(), 10);
  EXPECT_FALSE(cap().CheckCanCatch());
  // CapacityChange reports the content and not the limit, so neither limit change sends it.
  EXPECT_TRUE(rec.msgs().empty());
}

TEST_F(CapacityMgrTest, SpeciesCountersAndSaleArePersistedAtOnce) {
  Start();
  cap().AddAnimal(AnimalType::Rabbit);
  cap().AddAnimal(AnimalType::Rabbit);
  cap().AddAnimal(AnimalType::Fox);
  EXPECT_EQ(cap().GetAllcount(), 3);
  // Reads the store directly instead of asking the manager, which shows that each change is
  // written when it happens.
  EXPECT_EQ(ll::Prefs::Current().GetInt("Rabbit_OffsetCount", -1), 2);
  Animal* rabbit = cap().GetAnimal(AnimalType::Rabbit);
  ASSERT_NE(rabbit, nullptr);
  // A sale moves one animal from the OffsetCount key to the Count key: 2 and 0 become 1 and 1,
  // then 0 and 2.
  rabbit->Sell();
  EXPECT_EQ(ll::Prefs::Current().GetInt("Rabbit_OffsetCount", -1), 1);
  EXPECT_EQ(ll::Prefs::Current().GetInt("Rabbit_Count", -1), 1);
  rabbit->Sell();
  EXPECT_EQ(cap().GetCountByType(AnimalType::Rabbit), 2);
  // GetCountByType gives the animals sold and GetAllcount those still in the cage, so the unsold
  // fox counts only in the second.
  EXPECT_EQ(cap().GetCountByType(AnimalType::Fox), 0);
  EXPECT_EQ(cap().GetAllcount(), 1);
}

TEST_F(CapacityMgrTest, UnknownSpeciesHasNoRecord) {
  Start();
  const AnimalType unknown = static_cast<AnimalType>(15);
  EXPECT_EQ(cap().GetCountByType(unknown), 0);
  EXPECT_EQ(cap().GetAnimal(unknown), nullptr);
  // A caller may pass a value without a record: no counter changes and the null record is not
  // dereferenced.
  cap().AddAnimal(unknown);
  EXPECT_EQ(cap().GetAllcount(), 0);
  EXPECT_TRUE(log.Contains(ll::LogLevel::Error, "no record for animal type 15"));
}

TEST_F(CapacityMgrTest, CageContentSurvivesARestart) {
  ll::test::TempDir dir;
  const std::string file = dir.File("prefs.db");
  ASSERT_TRUE(ll::Prefs::OpenCurrent(file).ok);
  Start();
  cap().AddCapacity(7);
  cap().AddAnimal(AnimalType::Cow02);
  cap().AddAnimal(AnimalType::Bear);
  // Sell touches only the species counters. The 7 units stay as they are and are read back
  // unchanged below.
  cap().GetAnimal(AnimalType::Bear)->Sell();
  // Reset and reopening the same file stand for a game restart, so what follows can come only from
  // the store.
  ll::ResetEverything();
  ASSERT_TRUE(ll::Prefs::OpenCurrent(file).ok);
  Recorder rec({SendType::CapacityChange});
  Start();
  EXPECT_EQ(cap().CurCapacity(), 7);
  // The old value in the start-up message is 0 even when the store holds content, so a display
  // starts from nothing.
  EXPECT_EQ(rec.msgs(), (std::vector<Msg>{{SendType::CapacityChange, {"0", "7", "Capacity"}}}));
  EXPECT_EQ(cap().GetAllcount(), 1);
  EXPECT_EQ(cap().GetAnimal(AnimalType::Cow02)->OffsetCount(), 1);
  EXPECT_EQ(cap().GetCountByType(AnimalType::Bear), 1);
}

}  // namespace
