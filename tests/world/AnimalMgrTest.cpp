// The species catalogue: one record per animal row in table order and the lookup by species.
#include <gtest/gtest.h>

#include <string>

#include "frame/D2TableMgr.h"
#include "frame/RefAnimal.h"
#include "frame/RefDataMgr.h"
#include "platform/core/Log.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scene.h"
#include "tests/platform/SceneFixture.h"
#include "world/AnimalMgr.h"

namespace {

class AnimalMgrTest : public ll::test::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    ll::SetLogStderrEnabled(false);
  }
  void LoadShipped() {
    const std::string old = ll::res::Root();
    ll::res::SetRoot(LL_TEST_RESOURCES);
    RefDataMgr::LoadGeneric(RefAnimal::cacheMap);
    ll::res::SetRoot(old);
  }
  ll::LogCapture log;
};

TEST_F(AnimalMgrTest, EverySpeciesFindsItsRow) {
  LoadShipped();
  AnimalMgr& mgr = AnimalMgr::Instance();
  mgr.Init();
  ASSERT_EQ(mgr.animalInfoList.size(), 15u);
  for (int32_t i = 0; i < kAnimalTypeCount; ++i) {
    const AnimalType type = static_cast<AnimalType>(i);
    const AnimalItemInfo* info = mgr.GetItemInfoByType(type);
    ASSERT_NE(info, nullptr) << EnumToString(type);
    EXPECT_EQ(info->refAnimal->AnimalType, type);
    EXPECT_EQ(info->refAnimal->Name, EnumToString(type));
  }
  EXPECT_EQ(log.Count(ll::LogLevel::Error), 0);
}

TEST_F(AnimalMgrTest, ListKeepsTableOrderAndTheFirstRowOfASpeciesWins) {
  D2TableMgr::LoadByTable(RefAnimal::cacheMap,
                          D2TableMgr::LoadTableByText("animal",
                                                      "d\nId\tName\tRank\tGold\tFur\tDiamond\tEXP\tAnimalType\n"
                                                      "9\tbig fox\t2\t9\t0\t0\t1\tFox\n"
                                                      "2\tsmall fox\t1\t3\t0\t0\t1\tFox\n"
                                                      "5\tcat\t1\t4\t0\t0\t1\tCat\n",
                                                      2, 3));
  AnimalMgr& mgr = AnimalMgr::Instance();
  mgr.Init();
  ASSERT_EQ(mgr.animalInfoList.size(), 3u);
  EXPECT_EQ(mgr.animalInfoList[0].refAnimal->Id, 9);
  EXPECT_EQ(mgr.animalInfoList[2].refAnimal->Id, 5);
  EXPECT_EQ(mgr.GetItemInfoByType(AnimalType::Fox)->refAnimal->Name, "big fox");
}

TEST_F(AnimalMgrTest, MissingSpeciesIsReportedByName) {
  AnimalMgr& mgr = AnimalMgr::Instance();
  mgr.Init();  // no table loaded
  EXPECT_TRUE(mgr.animalInfoList.empty());
  EXPECT_EQ(mgr.GetItemInfoByType(AnimalType::Cow02), nullptr);
  EXPECT_TRUE(log.Contains(ll::LogLevel::Error, "Error to find animal's type:Cow02"));
  EXPECT_EQ(mgr.GetItemInfoByType(static_cast<AnimalType>(40)), nullptr);
  EXPECT_TRUE(log.Contains(ll::LogLevel::Error, "Error to find animal's type:40"));
}

// Rows whose species number names no species (tests/fixtures/tables_odd) keep that number, so
// they are never taken for a species: a rabbit is worth the rabbit row, not the stray row
// before it (read as Rabbit, the zero value, it would have been).
TEST_F(AnimalMgrTest, RowsOfUnknownSpeciesAreNoSpeciesRow) {
  // A copy, not a reference: SetRoot below replaces the string Root() refers to.
  const std::string old = ll::res::Root();  // NOLINT(performance-unnecessary-copy-initialization)
  ll::res::SetRoot(std::string(LL_TEST_FIXTURES) + "/tables_odd");
  RefDataMgr::LoadGeneric(RefAnimal::cacheMap);
  ll::res::SetRoot(old);
  AnimalMgr& mgr = AnimalMgr::Instance();
  mgr.Init();
  ASSERT_EQ(mgr.animalInfoList.size(), 4u);
  ASSERT_NE(mgr.GetItemInfoByType(AnimalType::Rabbit), nullptr);
  EXPECT_EQ(mgr.GetItemInfoByType(AnimalType::Rabbit)->refAnimal->Gold, 3);
  EXPECT_EQ(mgr.GetItemInfoByType(AnimalType::Fox)->refAnimal->Gold, 5);
  for (int32_t i = 0; i < kAnimalTypeCount; ++i) {
    const AnimalItemInfo* info = mgr.GetItemInfoByType(static_cast<AnimalType>(i));
    if (info) {
      EXPECT_LT(info->refAnimal->Gold, 10) << EnumToString(static_cast<AnimalType>(i));
    }
  }
  EXPECT_FALSE(log.Contains(ll::LogLevel::Error, "枚举不存在"));
}

}  // namespace
