// Row objects from parsed tables: the typed getters and their error lines, enumeration
// columns, the row-failure line, key conversion and the lookups of the four row classes.
#include <gtest/gtest.h>

#include <string>

#include "frame/D2TableMgr.h"
#include "frame/RefAnimal.h"
#include "frame/RefBase.h"
#include "frame/RefShop.h"
#include "frame/RefSign.h"
#include "frame/RefTask.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "tests/platform/SceneFixture.h"

namespace {

// A row class with one column of every getter kind.
class RefProbe : public RefBase {
 public:
  static const char* ClassName() { return "RefProbe"; }
  std::string GetFirstKeyName() const override { return "Key"; }
  bool LoadByLine(const TableRow& _value, int _line) override {
    RefBase::LoadByLine(_value, _line);
    Key = GetInt("Key");
    F = GetFloat("F");
    B = GetBool("B");
    S = GetString("S");
    E = GetEnum<AnimalType>("E");
    return LoadFailure().empty();
  }
  int32_t Key{-1};
  float F{-1.f};
  bool B{true};
  std::string S{"unset"};
  AnimalType E{AnimalType::Cow02};

 protected:
  const char* RowClassName() const override { return ClassName(); }
};

class RefBaseTest : public ll::test::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    ll::SetLogStderrEnabled(false);
  }
  // Parses `text` as table `name` and loads it into `cache`.
  template <typename T>
  void Load(RefCache<int32_t, T>& cache, const std::string& text) {
    D2TableMgr::LoadByTable(cache, D2TableMgr::LoadTableByText(D2TableMgr::TableNameOf(T::ClassName()), text, 2, 3));
  }
  ll::LogCapture log;
};

const char* kAnimalHeader = "animals\nId\tName\tRank\tGold\tFur\tDiamond\tEXP\tAnimalType\n";

TEST_F(RefBaseTest, GettersReadCellsAndDefaults) {
  RefCache<int32_t, RefProbe> cache;
  Load(cache,
       "probe\nKey\tF\tB\tS\tE\n"
       "1\t1.5\tTRUE\thello\tfox\n"
       "2\t\t\t\t\n"
       "3\tx\tfalse\t two words \t4\n"
       "4\tnan\t\t\t\n"
       "5\t-inf\t\t\t\n");
  ASSERT_EQ(cache.size(), 5u);
  EXPECT_EQ(cache.Find(4)->F, 0.f);
  EXPECT_EQ(cache.Find(5)->F, 0.f);
  const RefProbe* a = cache.Find(1);
  EXPECT_FLOAT_EQ(a->F, 1.5f);
  EXPECT_TRUE(a->B);
  EXPECT_EQ(a->S, "hello");
  EXPECT_EQ(a->E, AnimalType::Fox);   // names compare without regard to case
  const RefProbe* b = cache.Find(2);  // empty cells: defaults, no error
  EXPECT_EQ(b->F, 0.f);
  EXPECT_FALSE(b->B);
  EXPECT_EQ(b->S, "");
  EXPECT_EQ(b->E, AnimalType::Rabbit);
  const RefProbe* c = cache.Find(3);
  EXPECT_EQ(c->F, 0.f);  // a bad number reads 0 silently
  EXPECT_FALSE(c->B);
  EXPECT_EQ(c->S, "two words");
  EXPECT_EQ(c->E, AnimalType::Beaver);  // a decimal number of a defined value
  EXPECT_EQ(log.Count(ll::LogLevel::Error), 0);
  EXPECT_EQ(log.Entries().back().text, "LoadTable:<probe> end !!! cnt:5");
}

TEST_F(RefBaseTest, GetterErrorLinesCarryClassLineColumnAndCell) {
  RefCache<int32_t, RefProbe> cache;
  Load(cache, "probe\nKey\tF\tB\tS\tE\n1\t0\tyes\ts\tRabbit\n");
  EXPECT_TRUE(log.Contains(ll::LogLevel::Error, "表\"RefProbe\"：第3行第B列数据填写错误: yes"));
  EXPECT_EQ(cache.Find(1)->B, false);
  log.Clear();
  // Absent columns: the error line with an empty cell; only the enumeration column fails the row.
  Load(cache, "probe\nKey\tE\n2\tCat\n");
  for (const char* col : {"F", "B", "S"})
    EXPECT_TRUE(log.Contains(ll::LogLevel::Error, std::string("表\"RefProbe\"：第3行第") + col + "列数据填写错误: "));
  ASSERT_NE(cache.Find(2), nullptr);
  EXPECT_EQ(cache.Find(2)->S, "");
  EXPECT_EQ(cache.Find(2)->F, 0.f);
}

// A decimal cell is the value as written, named or not, with no error line; only a name the
// enumeration lacks (or a number that does not fit it) logs and reads the zero value.
TEST_F(RefBaseTest, EnumerationCellsNameOrNumberTheValue) {
  struct Case {
    const char* cell;
    int32_t value;
    const char* error;  // nullptr: no enumeration error
  } cases[] = {
      {"rabbit", 0, nullptr},
      {"COW02", 14, nullptr},
      {"4", 4, nullptr},
      {"99", 99, nullptr},
      {"-1", -1, nullptr},
      {"+7", 7, nullptr},
      {"Unicorn", 0, "字段名AnimalType:填写错误 AnimalType枚举不存在Unicorn这个值, 将返回一个默认值"},
      {"99999999999", 0, "AnimalType枚举不存在99999999999这个值"},
      {"3.5", 0, "AnimalType枚举不存在3.5这个值"},
  };
  for (const Case& k : cases) {
    ll::ResetEverything();
    log.Clear();
    RefCache<int32_t, RefAnimal> cache;
    Load(cache, std::string(kAnimalHeader) + "1\tA\t1\t1\t0\t0\t1\t" + k.cell + "\n");
    ASSERT_EQ(cache.size(), 1u) << k.cell;
    EXPECT_EQ(static_cast<int32_t>(cache.Find(1)->AnimalType), k.value) << k.cell;
    if (k.error) {
      EXPECT_TRUE(log.Contains(ll::LogLevel::Error, k.error)) << k.cell;
    } else {
      EXPECT_EQ(log.Count(ll::LogLevel::Error), 0) << k.cell;
    }
  }
}

// An unknown currency in the shop table stays unknown: it must not become Gold (the zero value).
TEST_F(RefBaseTest, ShopRowKeepsAnUnknownCurrencyNumber) {
  RefCache<int32_t, RefShop> cache;
  Load(cache, "shop\nItemId\tGetType\tPayType\tGetCount\tPrice\n2001\tGold\t7\t500\t1\n2002\t9\tGold\t1\t1\n");
  ASSERT_EQ(cache.size(), 2u);
  EXPECT_EQ(static_cast<int32_t>(cache.Find(2001)->PayType), 7);
  EXPECT_EQ(cache.Find(2001)->EarnType, EarnType::Gold);
  EXPECT_EQ(static_cast<int32_t>(cache.Find(2002)->EarnType), 9);
  EXPECT_EQ(log.Count(ll::LogLevel::Error), 0);
}

TEST_F(RefBaseTest, MissingEnumerationColumnFailsEveryRow) {
  RefCache<int32_t, RefAnimal> cache;
  Load(cache, "animals\nId\tName\tRank\tGold\tFur\tDiamond\tEXP\n1\tA\t1\t1\t0\t0\t1\n\n2\tB\t1\t1\t0\t0\t1\n");
  EXPECT_TRUE(cache.empty());
  EXPECT_TRUE(log.Contains(ll::LogLevel::Error, "表\"RefAnimal\"：第3行第AnimalType列数据填写错误: "));
  EXPECT_TRUE(log.Contains(ll::LogLevel::Error, "animal表第3行解析错误 字段填写错误或是枚举不存在或是存在空行"));
  EXPECT_TRUE(log.Contains(ll::LogLevel::Error, "animal表第4行解析错误 字段填写错误或是枚举不存在或是存在空行"));
  EXPECT_TRUE(log.Contains(ll::LogLevel::Info, "LoadTable:<animal> end !!! cnt:0"));
  // The failure itself is logged before the row-failure line.
  const int failure = log.IndexOf("column AnimalType is missing");
  ASSERT_GE(failure, 0);
  EXPECT_LT(failure, log.IndexOf("animal表第3行解析错误"));
}

TEST_F(RefBaseTest, RowNumbersCountParsedRowsOnly) {
  // The key-only row is dropped by the parser, so the bad row after it is row 4, not line 5.
  RefCache<int32_t, RefTask> cache;
  Load(cache, "tasks\nTaskId\tTaskType\tCondition\n1\tSignInDay\t3\n9\n2\tGradeNum\tx\n");
  EXPECT_TRUE(log.Contains(ll::LogLevel::Error, "这是一个空行,表:task , 行:4"));
  ASSERT_EQ(cache.size(), 2u);
  EXPECT_EQ(cache.Find(2)->Condition, 0);
  EXPECT_EQ(cache.Find(2)->line, 4);
}

TEST_F(RefBaseTest, IntegerKeysOf01And1ShareOneEntry) {
  RefCache<int32_t, RefAnimal> cache;
  Load(cache, std::string(kAnimalHeader) + "5\tfirst\t1\t1\t0\t0\t1\tFox\n01\tA\t1\t1\t0\t0\t1\tCat\n" +
                  "1\tB\t2\t1\t0\t0\t1\tDog\n");
  ASSERT_EQ(cache.size(), 2u);
  EXPECT_EQ(cache.Find(1)->Name, "B");
  // Order is the order of first appearance.
  std::vector<int32_t> keys;
  for (const auto& [k, row] : cache) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<int32_t>{5, 1}));
}

TEST_F(RefBaseTest, ReloadedRowKeepsItsAddress) {
  Load(RefShop::cacheMap, "shop\nItemId\tGetType\tPayType\tGetCount\tPrice\n2001\tGold\tDiamond\t500\t5\n");
  const RefShop* before = RefShop::GetRef(2001);
  Load(RefShop::cacheMap, "shop\nItemId\tGetType\tPayType\tGetCount\tPrice\n2001\tFur\tGold\t7\t9\n");
  ASSERT_EQ(RefShop::GetRef(2001), before);  // records holding the row see the new values
  EXPECT_EQ(before->EarnType, EarnType::Fur);
  EXPECT_EQ(before->GetCount, 7);
  EXPECT_EQ(RefShop::cacheMap.size(), 1u);
}

TEST_F(RefBaseTest, BadKeyTextReadsAsZero) {
  RefCache<int32_t, RefSign> cache;
  Load(cache, "sign\nDay\tRewardType\tRewardNum\nday one\tCoin\t10\n");
  ASSERT_NE(cache.Find(0), nullptr);
  EXPECT_EQ(cache.Find(0)->RewardNum, 10);
}

TEST_F(RefBaseTest, RowClassesReadTheirColumns) {
  Load(RefAnimal::cacheMap, std::string(kAnimalHeader) + "7\tCow\t3\t40\t2\t1\t12\tcow02\n");
  Load(RefShop::cacheMap, "shop\nItemId\tGetType\tPayType\tGetCount\tPrice\n2001\tGold\tDiamond\t500\t5\n");
  Load(RefSign::cacheMap, "sign\nDay\tRewardType\tRewardNum\n1\tItem\t100\n");
  Load(RefTask::cacheMap, "task\nTaskId\tTaskType\tCondition\n3\tBestScore\t50\n");
  const RefAnimal* a = RefAnimal::GetRef(7);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->Name, "Cow");
  EXPECT_EQ(a->Rank, 3);
  EXPECT_EQ(a->Gold, 40);
  EXPECT_EQ(a->Fur, 2);
  EXPECT_EQ(a->Diamond, 1);
  EXPECT_EQ(a->EXP, 12);
  EXPECT_EQ(a->AnimalType, AnimalType::Cow02);
  const RefShop* s = RefShop::GetRef(2001);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->EarnType, EarnType::Gold);
  EXPECT_EQ(s->PayType, PayType::Diamond);
  EXPECT_EQ(s->GetCount, 500);
  EXPECT_EQ(s->Price, 5);
  ASSERT_NE(RefSign::GetRef(1), nullptr);
  EXPECT_EQ(RefSign::GetRef(1)->RewardType, RewardType::Item);
  ASSERT_NE(RefTask::GetRef(3), nullptr);
  EXPECT_EQ(RefTask::GetRef(3)->TaskType, TaskType::BestScore);
  EXPECT_EQ(RefTask::GetRef(3)->Condition, 50);
  EXPECT_EQ(log.Count(ll::LogLevel::Error), 0);
}

TEST_F(RefBaseTest, LookupOfAbsentKeyLogsItsTableLine) {
  struct Case {
    bool found;
    const char* line;
  } cases[] = {
      {RefAnimal::GetRef(7) != nullptr, "Error RefAnimal key:7"},
      {RefShop::GetRef(-3) != nullptr, "error RefShop key:-3"},
      {RefSign::GetRef(0) != nullptr, "error RefSign key:0"},
      {RefTask::GetRef(12) != nullptr, "error RefTask key:12"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(c.found);
    EXPECT_TRUE(log.Contains(ll::LogLevel::Error, c.line)) << c.line;
  }
}

TEST_F(RefBaseTest, ResetEmptiesTheRowMaps) {
  Load(RefShop::cacheMap, "shop\nItemId\tGetType\tPayType\tGetCount\tPrice\n1001\tSkill\tGold\t10\t5\n");
  ASSERT_EQ(RefShop::cacheMap.size(), 1u);
  ll::ResetEverything();
  EXPECT_TRUE(RefShop::cacheMap.empty());
}

}  // namespace
