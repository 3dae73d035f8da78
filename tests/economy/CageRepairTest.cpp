// The stored cage checked at start-up: torn or hand-edited stores are repaired with a warning,
// consistent ones are left alone, and no stored count can size a loop beyond the cage.
// Animal table of the test resources: Rabbit rank 1 / 2 Gold, Fox 1 / 3, Bear 3 / 20 Gold 1 Fur;
// the cage starts at 10 units.
#include "economy/CageRepair.h"
#include "tests/economy/EconomyTestUtil.h"

namespace {

class CageRepairTest : public econtest::EconomyTest {};

using Keys = std::vector<std::pair<std::string, int32_t>>;

TEST_F(CageRepairTest, TornOrImpossibleCagesAreRepairedAndConsistentOnesKept) {
  struct Case {
    const char* name;
    Keys stored;
    Keys expected;        // keys after start-up (the rest as stored)
    const char* warning;  // nullptr: no warning at all
  } cases[] = {
      {"consistent, the last catch held at the limit",
       {{"Rabbit_OffsetCount", 8}, {"Bear_OffsetCount", 1}, {"CurCapacity", 10}, {"OffsetGold", 36}, {"OffsetFur", 1}},
       {{"CurCapacity", 10}, {"OffsetGold", 36}},
       nullptr},
      {"an unloading killed half-way: units of the two left",
       {{"Fox_OffsetCount", 2}, {"CurCapacity", 2}, {"OffsetGold", 6}},
       {{"CurCapacity", 2}},
       nullptr},
      {"marked empty with animals in it",
       {{"Rabbit_OffsetCount", 9}, {"CurCapacity", 0}, {"OffsetGold", 18}},
       {{"CurCapacity", 9}, {"Rabbit_OffsetCount", 9}},
       "CurCapacity was 0 with 9 animals in the cage; set to 9"},
      {"nineteen in a ten-unit cage: kept, the cage is full until sold",
       {{"Rabbit_OffsetCount", 19}, {"CurCapacity", 10}, {"OffsetGold", 38}},
       {{"Rabbit_OffsetCount", 19}, {"CurCapacity", 19}},
       "CurCapacity was 10 with 19 animals in the cage; set to 19"},
      {"units with no animal", {{"CurCapacity", 7}}, {{"CurCapacity", 0}}, "CurCapacity was 7 with 0 animals"},
      {"more units than the animals take",
       {{"Rabbit_OffsetCount", 2}, {"CurCapacity", 9}, {"OffsetGold", 4}},
       {{"CurCapacity", 2}},
       "CurCapacity was 9 with 2 animals in the cage; set to 2"},
      {"a count no cage holds",
       {{"Rabbit_OffsetCount", 10000000}, {"CurCapacity", 10}, {"OffsetGold", 20}},
       {{"Rabbit_OffsetCount", 20}, {"CurCapacity", 20}, {"OffsetGold", 40}},
       "Rabbit_OffsetCount was 10000000, more than a cage of 10 units can hold; set to 20"},
      {"a count below zero",
       {{"Fox_OffsetCount", -3}},
       {{"Fox_OffsetCount", 0}, {"CurCapacity", 0}},
       "Fox_OffsetCount was -3, below zero; set to 0"},
      {"a cargo value that is not the animals' value",
       {{"Bear_OffsetCount", 1}, {"CurCapacity", 3}, {"OffsetGold", 5}},
       {{"OffsetGold", 20}, {"OffsetFur", 1}},
       "OffsetGold was 5, the animals in the cage are worth 20; set to 20"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ll::ResetEverything();
    for (const auto& [key, v] : k.stored) LocalSave::SetInt(key, v);
    ll::LogCapture lines;
    econtest::StartEconomy();
    for (const auto& [key, v] : k.expected) EXPECT_EQ(LocalSave::GetInt(key, -99), v) << key;
    if (k.warning) {
      EXPECT_TRUE(lines.Contains(ll::LogLevel::Warning, std::string("stored cage: ") + k.warning));
    } else {
      EXPECT_FALSE(lines.Contains(ll::LogLevel::Warning, "stored cage:"));
    }
    // The managers start from the repaired store.
    const CapacityMgr& cap = CapacityMgr::Instance();
    EXPECT_EQ(cap.CurCapacity(), LocalSave::GetInt("CurCapacity", 0));
    EXPECT_EQ(CurrencyMgr::Instance().OffsetGold(), LocalSave::GetInt("OffsetGold", 0));
    EXPECT_LE(cap.GetAllcount(), cap.CurCapacity());
  }
}

TEST_F(CageRepairTest, ARepairedStoreIsCleanAtTheNextStart) {
  LocalSave::SetInt("Rabbit_OffsetCount", 9);
  LocalSave::SetInt("CurCapacity", 0);
  econtest::StartEconomy();
  EXPECT_TRUE(econ::RepairStoredCage(CapacityMgr::Instance().MaxCapacity()));
}

}  // namespace
