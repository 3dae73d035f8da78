// The kinds a --set value is written with, and the refusal of a value the game could not
// read under a key it knows.
#include <gtest/gtest.h>

#include <string>

#include "app/StoreKeys.h"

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
