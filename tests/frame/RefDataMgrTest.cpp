// Loading tables through the asset manager: the shipped shop and animal tables, missing and
// damaged resources, and the routine-free Init.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "frame/CoDelegator.h"
#include "frame/RefAnimal.h"
#include "frame/RefDataMgr.h"
#include "frame/RefShop.h"
#include "frame/RefSign.h"
#include "frame/RefTask.h"
#include "platform/core/Log.h"
#include "platform/routine/RoutineRunner.h"
#include "platform/scene/Frame.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scene.h"
#include "tests/platform/SceneFixture.h"

namespace {

// Points the resources folder somewhere else for one test.
class RootGuard {
 public:
  // m_old takes the current root in the initializer list, before the body replaces it.
  explicit RootGuard(const std::string& root) : m_old(ll::res::Root()) { ll::res::SetRoot(root); }
  // Restoring in the destructor also covers a failed ASSERT, which returns from the test early.
  ~RootGuard() { ll::res::SetRoot(m_old); }

 private:
  std::string m_old;
};

class RefDataMgrTest : public ll::test::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    ll::SetLogStderrEnabled(false);
  }
  // As a member it captures from before SetUp until the fixture is destroyed, so the tests can
  // read lines that no longer go to stderr.
  ll::LogCapture log;
};

TEST_F(RefDataMgrTest, InitBasicLoadsShopThenAnimalWithTheirLines) {
  RootGuard root(LL_TEST_RESOURCES);
  RefDataMgr::Instance().InitBasic();
  // IndexOf gives the position of the first matching entry, negative when there is none. Only
  // shopStart needs its own check against 0: each later position must exceed the one before it, so
  // a missing line breaks the chain.
  const int shopStart = log.IndexOf("LoadTable:<shop> start ...");
  const int shopEnd = log.IndexOf("LoadTable:<shop> end !!! cnt:15");
  const int animalStart = log.IndexOf("LoadTable:<animal> start ...");
  const int animalEnd = log.IndexOf("LoadTable:<animal> end !!! cnt:15");
  ASSERT_GE(shopStart, 0);
  EXPECT_LT(shopStart, shopEnd);
  EXPECT_LT(shopEnd, animalStart);
  EXPECT_LT(animalStart, animalEnd);
  EXPECT_EQ(log.Count(ll::LogLevel::Error), 0);
  EXPECT_EQ(RefDataMgr::pendings, 0);
  EXPECT_TRUE(RefSign::cacheMap.empty());  // not loaded at start
  EXPECT_TRUE(RefTask::cacheMap.empty());
}

// The shipped content: one row per species, every id the shop pages use, USD only on Diamonds.
TEST_F(RefDataMgrTest, ShippedTablesCoverEverySpeciesAndShopPage) {
  RootGuard root(LL_TEST_RESOURCES);
  RefDataMgr::Instance().InitBasic();
  std::set<AnimalType> species;
  for (const auto& [id, row] : RefAnimal::cacheMap) {
    // insert reports false in second when the species was already there. No duplicates here,
    // together with the size check after the loop, means exactly one row for each species.
    EXPECT_TRUE(species.insert(row->AnimalType).second) << "two rows for one species, id " << id;
    EXPECT_GE(row->Rank, 1);
    EXPECT_LE(row->Rank, 5);
    EXPECT_GT(row->Gold, 0);
    EXPECT_GE(row->EXP, 0);  // some later animals give none: the doors are paced by the rest
  }
  EXPECT_EQ(species.size(), static_cast<size_t>(kAnimalTypeCount));
  for (int id : {1001, 1002, 1003}) {
    const RefShop* r = RefShop::GetRef(id);
    // ASSERT rather than EXPECT, since the row is dereferenced right below.
    ASSERT_NE(r, nullptr) << id;
    EXPECT_EQ(r->EarnType, EarnType::Skill);
    EXPECT_EQ(r->GetCount, 10);
  }
  for (int page = 1; page <= 3; ++page) {
    for (int pos = 0; pos < 4; ++pos) {
      // The id is built from page and position: page 2, position 3 gives 1000 * 3 + 3 + 1 = 3004.
      // Twelve such ids and the three skill rows above make the 15 shop rows that InitBasic
      // reports.
      const RefShop* r = RefShop::GetRef(1000 * (page + 1) + pos + 1);
      ASSERT_NE(r, nullptr) << page << "/" << pos;
      // The page number doubles as the numeric value of EarnType, so renumbering that enumeration
      // breaks the link to the ids.
      EXPECT_EQ(static_cast<int>(r->EarnType), page);
      // Comparing the two conditions checks both directions: Diamonds cost USD, and nothing else
      // on these pages does.
      EXPECT_EQ(r->PayType == PayType::USD, r->EarnType == EarnType::Diamond);
      EXPECT_GT(r->GetCount, 0);
      EXPECT_GT(r->Price, 0);
    }
  }
}

TEST_F(RefDataMgrTest, MissingTableEndsEmptyAndIsReported) {
  RootGuard root(std::string(LL_TEST_FIXTURES) + "/tables_damaged");
  // A table that cannot be found still runs to its end line with a count of 0, and pendings must
  // return to 0 just as after a successful load.
  RefDataMgr::LoadGeneric(RefSign::cacheMap);
  EXPECT_TRUE(log.Contains(ll::LogLevel::Error, "Failed Load_RefData from refdata/sign"));
  EXPECT_TRUE(log.Contains(ll::LogLevel::Info, "LoadTable:<sign> end !!! cnt:0"));
  EXPECT_TRUE(RefSign::cacheMap.empty());
  EXPECT_EQ(RefDataMgr::pendings, 0);
}

TEST_F(RefDataMgrTest, DamagedTablesLoadWhatIsSoundAndReportTheRest) {
  RootGuard root(std::string(LL_TEST_FIXTURES) + "/tables_damaged");
  RefDataMgr::Instance().InitBasic();
  // animal.txt: CRLF line ends, a duplicate key, a key-only row, an unknown species.
  EXPECT_TRUE(log.Contains(ll::LogLevel::Error, "key:1"));
  // Data rows are numbered from 3, after the caption and the column names, so row 5 is the third
  // data row.
  EXPECT_TRUE(log.Contains(ll::LogLevel::Error, "这是一个空行,表:animal , 行:5"));
  EXPECT_TRUE(log.Contains(ll::LogLevel::Error, "AnimalType枚举不存在Unicorn这个值"));
  // The count matches ids 1, 3 and 4 looked up below: the duplicate shares an entry and the
  // key-only row is dropped, but the row with the unknown species is kept.
  EXPECT_TRUE(log.Contains(ll::LogLevel::Info, "LoadTable:<animal> end !!! cnt:3"));
  ASSERT_NE(RefAnimal::GetRef(1), nullptr);
  EXPECT_EQ(RefAnimal::GetRef(1)->Name, "Rabbit");
  // A cell that is no number costs only its own value; the row stays.
  EXPECT_EQ(RefAnimal::GetRef(3)->Gold, 0);  // "lots"
  EXPECT_EQ(RefAnimal::GetRef(4)->AnimalType, AnimalType::Cow);
  EXPECT_EQ(RefAnimal::GetRef(4)->Name, "Cow");  // no carriage return left
  // shop.txt is binary: its header holds NUL bytes, so nothing of it is read, with a line.
  EXPECT_TRUE(RefShop::cacheMap.empty());
  EXPECT_TRUE(log.Contains(ll::LogLevel::Error, "refdata/shop.txt:2:1: the cell holds a NUL byte"));
  EXPECT_TRUE(log.Contains(ll::LogLevel::Info, "LoadTable:<shop> end !!! cnt:0"));
  EXPECT_EQ(RefDataMgr::pendings, 0);
}

// Values that load but that no sound table holds are loaded as written, each with a warning
// at its file, line and column; a bad number reads 0 without one.
TEST_F(RefDataMgrTest, SuspiciousValuesLoadAsWrittenWithAWarningAtTheirCell) {
  RootGuard root(std::string(LL_TEST_FIXTURES) + "/tables_suspicious");
  RefDataMgr::Instance().InitBasic();
  const char* const warnings[] = {
      "refdata/animal.txt:3:3: RefAnimal Rank 0 is below 1; loaded as written",
      "refdata/animal.txt:4:3: RefAnimal Rank -5 is below 1",
      "refdata/animal.txt:5:7: RefAnimal EXP -100 is below 0",
      "refdata/animal.txt:6:4: RefAnimal Gold 1073741824 is so large that a full cage of 65536 units",
      "refdata/animal.txt:8: 4 cells for 8 columns; the missing cells read empty",
      "refdata/shop.txt:4:5: RefShop Price -5 is below 0",
      "refdata/shop.txt:5:4: RefShop GetCount -3 is below 0",
  };
  for (const char* w : warnings) EXPECT_TRUE(log.Contains(ll::LogLevel::Warning, w)) << w;
  int warned = 0;
  // The comparison adds 1 for each warning and 0 otherwise. With all expected texts found above,
  // an equal count leaves no room for an unexpected warning.
  for (const ll::LogEntry& e : log.Entries()) warned += e.level == ll::LogLevel::Warning;
  EXPECT_EQ(warned, static_cast<int>(std::size(warnings))) << "sound rows and the bad number say nothing";
  ASSERT_EQ(RefAnimal::cacheMap.size(), 7u);
  EXPECT_EQ(RefAnimal::GetRef(1)->Rank, 0);
  EXPECT_EQ(RefAnimal::GetRef(2)->Rank, -5);
  EXPECT_EQ(RefAnimal::GetRef(3)->EXP, -100);
  EXPECT_EQ(RefAnimal::GetRef(4)->Gold, 1073741824);
  EXPECT_EQ(RefAnimal::GetRef(5)->Gold, 0);  // "lots"
  // This row has 4 cells: Id, Name, Rank and Gold. Gold is therefore still read as 15, while EXP,
  // the seventh column, is missing and reads 0.
  EXPECT_EQ(RefAnimal::GetRef(6)->Gold, 15);
  EXPECT_EQ(RefAnimal::GetRef(6)->EXP, 0);  // the short row's missing cells
  EXPECT_EQ(RefShop::GetRef(2001)->Price, -5);
}

TEST_F(RefDataMgrTest, InitWithItsEmptyListLogsBothLinesAndEnds) {
  // No frame is run in this test, so with an empty list Init has to finish inside StartRoutine
  // itself.
  const ll::RoutineHandle h = CoDelegator::StartRoutine(RefDataMgr::Instance().Init());
  const int start = log.IndexOf("RefDataMgr Init Start!!!");
  ASSERT_GE(start, 0);
  // The end line directly follows the start line: nothing is logged in between.
  EXPECT_EQ(log.IndexOf("RefDataMgr Init End!!!"), start + 1);
  EXPECT_FALSE(ll::RoutineRunner::Main().IsRunning(h));
}

TEST_F(RefDataMgrTest, InitRunsItsRoutinesOneAfterTheOther) {
  RootGuard root(std::string(LL_TEST_FIXTURES) + "/tables");
  RefDataMgr& mgr = RefDataMgr::Instance();
  // The entries are functions that return a routine, not routines already made, so each one is
  // created when its function is called.
  mgr.initRoutines.push_back([] { return RefDataMgr::Co_LoadGeneric(RefSign::cacheMap); });
  mgr.initRoutines.push_back([] { return RefDataMgr::Co_LoadGeneric(RefTask::cacheMap); });
  const ll::RoutineHandle h = CoDelegator::StartRoutine(mgr.Init());
  // Five frames are the upper limit; a routine that hangs ends the loop and fails the check below
  // instead of blocking the run.
  for (int frame = 0; frame < 5 && ll::RoutineRunner::Main().IsRunning(h); ++frame) ll::RunFrame(0.1f);
  EXPECT_FALSE(ll::RoutineRunner::Main().IsRunning(h));
  EXPECT_EQ(RefSign::cacheMap.size(), 7u);
  EXPECT_EQ(RefTask::cacheMap.size(), 5u);
  const int sign = log.IndexOf("LoadTable:<sign> end !!! cnt:7");
  const int task = log.IndexOf("LoadTable:<task> start ...");
  ASSERT_GE(sign, 0);
  // Since sign is at least 0, this also proves that the start line of the second table was found,
  // and that it came only after the first table had ended.
  EXPECT_LT(sign, task);
  EXPECT_GT(log.IndexOf("RefDataMgr Init End!!!"), log.IndexOf("LoadTable:<task> end !!! cnt:5"));
}

}  // namespace
