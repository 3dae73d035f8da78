// The kinds a --set value is written with, and the refusal of a value the game could not
// read under a key it knows.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/StoreKeys.h"
#include "platform/prefs/StoredKey.h"

using namespace ll;
using namespace ll::app;

TEST(StoreKeys, SetValuesTakeTheKindTheGameReads) {
  struct Case {
    const char* key;
    const char* value;
    PrefKind kind;  // what is written when it fits
    bool fits;
  } cases[] = {
      {"Gold", "1234", PrefKind::Int, true},
      {"Gold", "-5", PrefKind::Int, true},
      {"Gold", "lots", PrefKind::Text, false},
      {"Gold", "1.5", PrefKind::Float, false},
      {"Gold", "99999999999", PrefKind::Text, false},  // beyond 32 bits: not an integer
      {"Gold", "", PrefKind::Text, false},
      {"Rabbit_OffsetCount", "many", PrefKind::Text, false},
      {"Cow02_Count", "3", PrefKind::Int, true},
      {"Unicorn_Count", "many", PrefKind::Text, true},  // no such species: not a key of the game
      {"TaskComplete3", "yes", PrefKind::Text, false},
      {"TaskCompleteX", "yes", PrefKind::Text, true},
      {"SignInDay", "2.0", PrefKind::Float, false},  // a task type name holds progress
      {"OpenMusic", "true", PrefKind::Text, false},  // bools are 1 and 0
      {"OrbBundle_HighScore", "5", PrefKind::Float, true},
      {"OrbBundle_HighScore", "2.5", PrefKind::Float, true},
      {"OrbBundle_HighScore", "high", PrefKind::Text, false},
      {"LastSignedTime", "5", PrefKind::Text, true},  // a known text key keeps the text as written
      {"Zed", "lots", PrefKind::Text, true},
      {"Zed", "7", PrefKind::Int, true},
      {"Zed", "7.25", PrefKind::Float, true},
  };
  for (const Case& c : cases) {
    SetValue v;
    const std::string why = FitSetValue(c.key, c.value, v);
    EXPECT_EQ(why.empty(), c.fits) << c.key << "=" << c.value << ": " << why;
    if (c.fits) {
      EXPECT_EQ(v.kind, c.kind) << c.key << "=" << c.value;
      EXPECT_EQ(v.text, c.value);
    } else {
      EXPECT_NE(why.find(std::string(c.key) + "=" + c.value), std::string::npos) << why;
    }
  }
  SetValue f;
  ASSERT_TRUE(FitSetValue("OrbBundle_HighScore", "5", f).empty());
  EXPECT_FLOAT_EQ(f.f, 5.f);
  ASSERT_TRUE(FitSetValue("Gold", "-5", f).empty());
  EXPECT_EQ(f.i, -5);
}

TEST(StoreKeys, TheMessageSaysWhatTheKeyHolds) {
  SetValue v;
  EXPECT_EQ(FitSetValue("Gold", "lots", v),
            "--set Gold=lots: the game reads Gold as a whole number (from -2147483648 to 2147483647)");
  EXPECT_EQ(FitSetValue("OrbBundle_HighScore", "x", v),
            "--set OrbBundle_HighScore=x: the game reads OrbBundle_HighScore as a number");
}

// A stored value outside its owner's range, or of another kind, is reported once by key and
// kept; a value that fits, or a key the game does not declare, says nothing.
TEST(StoreKeys, StoredValuesOutsideTheirRangeAreReportedByKey) {
  struct Case {
    PrefEntry entry;
    const char* warning{nullptr};  // a part of the line; nullptr: no line
  } cases[] = {
      {{"Gold", PrefKind::Int, "2147483647"}, nullptr},
      {{"Gold", PrefKind::Int, "-1"}, "stored value Gold=-1 is outside its range 0 to 2147483647"},
      {{"Gold", PrefKind::Text, "lots"}, "stored value Gold holds text \"lots\""},
      {{"ExtraGold", PrefKind::Int, "10"}, nullptr},
      {{"ExtraGold", PrefKind::Int, "11"}, "ExtraGold=11 is outside its range 0 to 10"},
      {{"BlackShopCar", PrefKind::Int, "6"}, "BlackShopCar=6"},
      {{"CatchRange", PrefKind::Int, "0"}, "CatchRange=0 is outside its range 1 to"},
      {{"Grade", PrefKind::Int, "-2147483648"}, "Grade=-2147483648"},
      {{"REMOVE_NO_KEY", PrefKind::Int, "-1"}, nullptr},
      {{"REMOVE_NO_KEY", PrefKind::Int, "0"}, nullptr},
      {{"REMOVE_NO_KEY", PrefKind::Int, "2"}, "REMOVE_NO_KEY=2"},
      {{"OpenMusic", PrefKind::Int, "2"}, "OpenMusic=2 is outside its range 0 to 1"},
      {{"TaskComplete12", PrefKind::Int, "1"}, nullptr},
      {{"TaskComplete12", PrefKind::Float, "1"}, "TaskComplete12 holds float"},
      {{"Cow02_OffsetCount", PrefKind::Int, "-3"}, "Cow02_OffsetCount=-3"},
      {{"GameTimes", PrefKind::Int, "-1"}, "GameTimes=-1"},
      {{"HintSell", PrefKind::Int, "1"}, nullptr},
      {{"InFlightGold", PrefKind::Int, "-7"}, "InFlightGold=-7"},
      {{"OrbBundle_HighScore", PrefKind::Float, "nan"}, "OrbBundle_HighScore is not a number"},
      {{"OrbBundle_HighScore", PrefKind::Float, "1e+30"}, nullptr},
      {{"OrbBundle_HighScore", PrefKind::Float, "inf"}, "OrbBundle_HighScore=inf is outside its range"},
      {{"LastSignedTime", PrefKind::Text, "not a date"}, nullptr},  // the owner reports a bad date
      {{"LastSignedTime", PrefKind::Int, "5"}, "LastSignedTime holds int"},
      {{"Unicorn_Count", PrefKind::Int, "-5"}, nullptr},  // not a key of the game
  };
  for (const Case& c : cases) {
    const std::vector<std::string> lines = StoredValueWarnings({c.entry});
    if (!c.warning) {
      EXPECT_TRUE(lines.empty()) << c.entry.key << "=" << c.entry.value << ": " << (lines.empty() ? "" : lines[0]);
      continue;
    }
    ASSERT_EQ(lines.size(), 1u) << c.entry.key << "=" << c.entry.value << " gives no line";
    EXPECT_NE(lines[0].find(c.warning), std::string::npos) << lines[0];
  }
}

// Every key of the game is declared once: no two declarations claim one key, a family's
// parts are the names its owner builds keys from, and the keys of the first minute's hints
// are known to --set like every other.
TEST(StoreKeys, EachKeyHasOneDeclaration) {
  const std::vector<std::string> keys = StoredKeys::ExampleKeys();
  for (const std::string& key : keys) {
    int claims = 0;
    for (const StoredKey* k : StoredKeys::All()) claims += k->Matches(key) ? 1 : 0;
    // A task type's progress key and its producer's key are the same key, declared by both.
    const bool taskProgress = key == "BestScore" || key == "SignInDay";
    EXPECT_EQ(claims, taskProgress ? 2 : 1) << key;
  }
  for (const char* key :
       {"Gold", "InFlightDiamond", "Rabbit_Count", "Cow02_OffsetCount", "HintUpgrade", "TaskComplete1", "Nothing",
        "ReliveTimes", "ORB_ANALYTICS_USER_IDENTIFIER", "RemoteConfigServer"})
    EXPECT_NE(std::find(keys.begin(), keys.end(), key), keys.end()) << key;
  EXPECT_EQ(KnownKeyKind("HintDrive"), PrefKind::Int);
  EXPECT_EQ(KnownKeyKind("ORB_ANALYTICS_USER_IDENTIFIER"), PrefKind::Text);
  EXPECT_EQ(KnownKeyKind("TaskComplete"), std::nullopt);
  EXPECT_EQ(KnownKeyKind("Rabbit_Count2"), std::nullopt);
}
