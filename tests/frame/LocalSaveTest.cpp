/*
 * Checks saved preferences at two levels: the LocalSave functions, which read and write by key,
 * and Persisted, which ties a field in memory to one key. Most tests write through one of them and
 * then compare the store's full dump, so a stray key or a wrong kind shows up as well as a wrong
 * value. The tests run on the current store, which is in memory unless a test opens a file. The
 * file tests close the store and open it again, so that the values read must come from disk.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "frame/LocalSave.h"
#include "platform/core/DateTime.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/Scene.h"
#include "tests/platform/SceneFixture.h"
#include "tests/platform/prefs/PrefsTestUtil.h"

namespace save_fixture {
// The shape of the game's task types, whose names are preference keys.
enum class TaskType : int32_t {
  Nothing = 0,
  SignInDay = 1,
  GradeNum = 2,
  BestScore = 3,
  GameTimes = 4,
  ReliveTimes = 5
};
}  // namespace save_fixture

// Gives LocalSave the text for each enumerator, which becomes the preference key:
// TaskType::BestScore is stored under "BestScore". Changing a text here changes the key, and
// values saved under the old one would no longer be found. The specialization must stand before
// the first use of the enumeration as a key.
template <>
struct EnumNames<save_fixture::TaskType> {
  using T = save_fixture::TaskType;
  static constexpr std::string_view typeName = "TaskType";
  static constexpr EnumName<T> names[] = {{T::Nothing, "Nothing"},     {T::SignInDay, "SignInDay"},
                                          {T::GradeNum, "GradeNum"},   {T::BestScore, "BestScore"},
                                          {T::GameTimes, "GameTimes"}, {T::ReliveTimes, "ReliveTimes"}};
};

namespace {
using save_fixture::TaskType;

class LocalSaveTest : public ll::test::SceneFixture {
 protected:
  // Returns the entries ordered by key, with kind and value as text, so expected lists must be
  // written in key order.
  static std::vector<ll::PrefEntry> Dump() { return ll::Prefs::Current().Dump(); }
};

TEST_F(LocalSaveTest, FreshStoreReadsEveryDefault) {
  struct Case {
    const char* key;
    int32_t defaultValue;
  };
  // Defaults of 1 and -1 show that the caller's value comes back, not just a zero for an absent
  // key.
  const Case ints[] = {{"CatchPower", 1}, {"Capacity", 1}, {"MoveSpeed", 1}, {"CatchRange", 1},    {"Rope", 1},
                       {"Gold", 0},       {"Fur", 0},      {"Diamond", 0},   {"REMOVE_NO_KEY", -1}};
  for (const Case& c : ints) EXPECT_EQ(LocalSave::GetInt(c.key, c.defaultValue), c.defaultValue) << c.key;
  EXPECT_TRUE(LocalSave::GetBool("OpenMusic", true));
  EXPECT_FALSE(LocalSave::GetBool("TaskComplete3", false));
  EXPECT_EQ(LocalSave::GetString("OrbBundle_Level", ""), "");
  EXPECT_EQ(LocalSave::GetFloat("OrbBundle_HighScore", 0.f), 0.f);
  EXPECT_TRUE(Dump().empty()) << "reads must not create keys";
}

// True exactly when the stored integer is 1, whatever the default.
TEST_F(LocalSaveTest, BoolReadsTrueOnlyForStoredOne) {
  struct Case {
    int32_t stored;
    bool expected;
  };
  const Case cases[] = {{1, true}, {0, false}, {2, false}, {-1, false}, {100, false}};
  for (const Case& c : cases) {
    LocalSave::SetInt("flag", c.stored);
    // Once the key exists the default plays no part: a stored 2 reads as false even when the
    // default is true.
    EXPECT_EQ(LocalSave::GetBool("flag", true), c.expected) << c.stored;
    EXPECT_EQ(LocalSave::GetBool("flag", false), c.expected) << c.stored;
  }
}

TEST_F(LocalSaveTest, SetBoolWritesIntegerOneOrZero) {
  LocalSave::SetBool("on", true);
  LocalSave::SetBool("off", false);
  // "on" was written first but is listed second, because the dump is ordered by key.
  EXPECT_EQ(Dump(), (std::vector<ll::PrefEntry>{{"off", ll::PrefKind::Int, "0"}, {"on", ll::PrefKind::Int, "1"}}));
  EXPECT_TRUE(LocalSave::GetBool("on", false));
  EXPECT_FALSE(LocalSave::GetBool("off", true));
}

TEST_F(LocalSaveTest, EnumerationValueIsKeyedByItsName) {
  LocalSave::SetInt(TaskType::BestScore, 420);
  LocalSave::SetInt(TaskType::SignInDay, 3);
  EXPECT_EQ(Dump(), (std::vector<ll::PrefEntry>{{"BestScore", ll::PrefKind::Int, "420"},
                                                {"SignInDay", ll::PrefKind::Int, "3"}}));
  EXPECT_EQ(LocalSave::GetInt("BestScore", 0), 420);
  EXPECT_EQ(LocalSave::GetInt(TaskType::SignInDay, 0), 3);
  // GameTimes was never stored, so the default of 7 comes back.
  EXPECT_EQ(LocalSave::GetInt(TaskType::GameTimes, 7), 7);
}

TEST_F(LocalSaveTest, TaskCompletionKeyIsTheCallersText) {
  LocalSave::SetBool("TaskComplete" + std::to_string(12), true);
  EXPECT_EQ(Dump(), (std::vector<ll::PrefEntry>{{"TaskComplete12", ll::PrefKind::Int, "1"}}));
  EXPECT_TRUE(LocalSave::GetBool("TaskComplete12", false));
  // Keys are compared as text, so "012" does not find the entry for 12.
  EXPECT_FALSE(LocalSave::GetBool("TaskComplete012", false));
}

TEST_F(LocalSaveTest, DateTravelsAsItsEnUsText) {
  const ll::DateTime day{2026, 3, 4, 0, 0, 0};
  LocalSave::SetString("LastSignedTime", day.ToText());
  // The month comes first, without leading zeros, and midnight is written as 12:00:00 AM. Parsing
  // the text gives the same date back, so it can be kept as a string preference.
  EXPECT_EQ(LocalSave::GetString("LastSignedTime", ""), "3/4/2026 12:00:00 AM");
  EXPECT_EQ(ll::DateTime::Parse(LocalSave::GetString("LastSignedTime", "")), day);
}

TEST_F(LocalSaveTest, KindsRoundTripAndDeleteAllEmptiesTheStore) {
  LocalSave::SetInt("Gold", -5);
  LocalSave::SetFloat("OrbBundle_HighScore", 12.25f);
  LocalSave::SetString("OrbBundle_Level", "3");
  EXPECT_EQ(LocalSave::GetInt("Gold", 0), -5);
  // 12.25 is exact in binary, so the float can be compared without a tolerance.
  EXPECT_EQ(LocalSave::GetFloat("OrbBundle_HighScore", 0.f), 12.25f);
  EXPECT_EQ(LocalSave::GetString("OrbBundle_Level", ""), "3");
  // The stored text "3" looks like a number but is not converted; the default of 9 is returned.
  EXPECT_EQ(LocalSave::GetInt("OrbBundle_Level", 9), 9);  // a text key read as integer
  EXPECT_TRUE(LocalSave::HasKey("OrbBundle_Level"));
  LocalSave::DeleteAll();
  EXPECT_FALSE(LocalSave::HasKey("Gold"));
  EXPECT_TRUE(Dump().empty());
}

TEST_F(LocalSaveTest, ResetGivesAFreshMemoryStore) {
  LocalSave::SetInt("Gold", 10);
  ll::ResetEverything();
  // This check has to come first, because the calls after it bring a new store into being.
  EXPECT_FALSE(ll::Prefs::HasCurrent());
  EXPECT_FALSE(LocalSave::HasKey("Gold"));
  EXPECT_TRUE(ll::Prefs::Current().IsMemory());
}

TEST_F(LocalSaveTest, ValuesPersistInTheOpenedFile) {
  ll::test::TempDir dir;
  const std::string file = dir.File("prefs.db");
  ASSERT_TRUE(ll::Prefs::OpenCurrent(file).ok);
  LocalSave::SetInt("Gold", 300);
  LocalSave::SetBool("OpenMusic", false);
  // Closing and reopening makes the reads below depend on the file and not on values still in
  // memory.
  ll::Prefs::CloseCurrent();
  ASSERT_TRUE(ll::Prefs::OpenCurrent(file).ok);
  EXPECT_EQ(LocalSave::GetInt("Gold", 0), 300);
  // The default is the opposite of the stored value, so a lost key would be noticed.
  EXPECT_FALSE(LocalSave::GetBool("OpenMusic", true));
  ll::Prefs::CloseCurrent();
}
// ---- Persisted: a stored field ----------------------------------------------------------------

TEST_F(LocalSaveTest, PersistedSetStoresFieldAndKeyInTheStoreEncodingAndReturnsTheOldValue) {
  Persisted<int32_t> gold{"Gold", 0};
  Persisted<bool> music{"OpenMusic", true};
  Persisted<float> score{"OrbBundle_HighScore", 0.f};
  Persisted<std::string> level{"OrbBundle_Level", "1"};
  // Set returns what the field held before. Nothing has been stored yet, so that is the default
  // given at construction.
  EXPECT_EQ(gold.Set(-7), 0);
  EXPECT_EQ(music.Set(false), true);
  EXPECT_EQ(score.Set(2.5f), 0.f);
  EXPECT_EQ(level.Set("4"), "1");
  EXPECT_EQ(gold.Get(), -7);
  // The conversion yields the current field value, so -7 + 1 gives -6.
  EXPECT_EQ(static_cast<int32_t>(gold) + 1, -6);  // reads like the plain field
  EXPECT_EQ(Dump(), (std::vector<ll::PrefEntry>{{"Gold", ll::PrefKind::Int, "-7"},
                                                {"OpenMusic", ll::PrefKind::Int, "0"},  // bool as 1 or 0
                                                {"OrbBundle_HighScore", ll::PrefKind::Float, "2.5"},
                                                {"OrbBundle_Level", ll::PrefKind::Text, "4"}}));
  EXPECT_EQ(gold.Set(-7), -7);  // an unchanged value is written again, like every setter
}

TEST_F(LocalSaveTest, PersistedLoadReadsTheKeyOrTheDefaultAndWritesNothing) {
  LocalSave::SetInt("Grade", 6);
  LocalSave::SetString("Exp", "not a number");
  Persisted<int32_t> grade{"Grade", 1};
  Persisted<int32_t> exp{"Exp", 0};
  Persisted<int32_t> level{"Level", 1};
  // Load returns the stored value when the key exists with the matching kind, here 6 instead of
  // the default 1.
  EXPECT_EQ(grade.Load(), 6);
  EXPECT_EQ(exp.Load(), 0);    // a key of another kind reads as the default
  EXPECT_EQ(level.Load(), 1);  // absent
  EXPECT_FALSE(LocalSave::HasKey("Level"));
  EXPECT_EQ(LocalSave::GetString("Exp", ""), "not a number");  // left as it was
}

TEST_F(LocalSaveTest, PersistedFieldSurvivesARestartOnTheSameFile) {
  ll::test::TempDir dir;
  const std::string file = dir.File("prefs.db");
  ASSERT_TRUE(ll::Prefs::OpenCurrent(file).ok);
  {
    Persisted<int32_t> gold{"Gold", 0};
    gold.Set(120);
    // The batch ends with the enclosing block, before the store is closed. It is declared after
    // gold, so it is destroyed first.
    LocalSave::Batch batch;  // inside a batch the key lands with the batch
    gold.Set(150);
  }
  ll::Prefs::CloseCurrent();
  ASSERT_TRUE(ll::Prefs::OpenCurrent(file).ok);
  // A new object with a default of 0 can get 150 only from the file. Reading 120 would mean that
  // the write inside the batch was lost.
  Persisted<int32_t> again{"Gold", 0};
  EXPECT_EQ(again.Load(), 150);
  ll::Prefs::CloseCurrent();
}
}  // namespace
