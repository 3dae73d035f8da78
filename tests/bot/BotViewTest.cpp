// What the bot reads off labels: numbers in plain and rich texts, "a/b" counters.
#include <gtest/gtest.h>

#include "bot/BotView.h"

using namespace ll::bot;

TEST(BotViewText, NumbersSkipRichTextTags) {
  struct Case {
    const char* text;
    std::vector<float> numbers;
  };
  // A number ends at the first character that cannot belong to it, so "120s" gives 120 and "3/10"
  // gives two numbers; a minus sign directly before the digits is kept.
  for (const Case& c : {
           Case{"10 to <color=#0BFD3F>12</color>", {10, 12}},  // the colour's digits are no number
           Case{"from 1 to <color=#0BFD3F>2</color>", {1, 2}},
           Case{"14.5 to <color=#0BFD3F>15</color>", {14.5f, 15}},
           Case{"120s to <color=#0BFD3F>115s</color>", {120, 115}},
           Case{"Level 12", {12}},
           Case{"Lv 3/10", {3, 10}},
           Case{"", {}},
           Case{"Level Max", {}},
           Case{"<color=#FF0000>", {}},
           Case{"-3 and 4", {-3, 4}},
       }) {
    EXPECT_EQ(Numbers(c.text), c.numbers) << c.text;
  }
  EXPECT_EQ(FirstInt("Level 7").value_or(-1), 7);
  // Dashes without digits give an empty optional, not 0.
  EXPECT_FALSE(FirstInt("--").has_value());
}

TEST(BotViewText, PairsAreCounters) {
  int a = -1, b = -1;
  EXPECT_TRUE(ParsePair("3/10", a, b));
  EXPECT_EQ(a, 3);
  EXPECT_EQ(b, 10);
  EXPECT_TRUE(ParsePair("120/200", a, b));
  EXPECT_EQ(b, 200);
  for (const char* bad : {"", "10", "/", "a/b", "3/"}) {
    // -7 appears in none of the texts, so a parser that stored the 3 of "3/" before finding the
    // second number missing would be caught.
    a = b = -7;
    EXPECT_FALSE(ParsePair(bad, a, b)) << bad;
    EXPECT_EQ(a, -7) << "left alone on a bad text";
  }
}
