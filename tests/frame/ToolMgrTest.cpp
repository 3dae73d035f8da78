// ToolMgr: colour texts, integer interpolation, random picks, the minutes:seconds text.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>

#include "frame/ToolMgr.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

// Accepts 3, 4, 6 or 8 hex digits after "#", or a colour name in any letter case as "White" shows.
// Short forms double each digit, so "#0F08" reads as 00 FF 00 88, giving green with alpha 0x88 /
// 255. Without alpha digits the colour is opaque.
TEST(ToolMgrTest, HexToColorReadsHtmlColourTexts) {
  struct Case {
    const char* text;
    glm::vec4 want;
  };
  const Case cases[] = {
      {"#FF0000", {1, 0, 0, 1}},
      {"#5CC602FF", {0x5C / 255.f, 0xC6 / 255.f, 0x02 / 255.f, 1}},
      {"#006A00ff", {0, 0x6A / 255.f, 0, 1}},
      {"#98989880", {0x98 / 255.f, 0x98 / 255.f, 0x98 / 255.f, 0x80 / 255.f}},
      {"#0F08", {0, 1, 0, 0x88 / 255.f}},
      {"#fff", {1, 1, 1, 1}},
      {"red", {1, 0, 0, 1}},
      {"White", {1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    // A new capture for each case ties a stray log line to the text that caused it.
    ll::LogCapture cap;
    glm::vec4 got = ToolMgr::HexToColor(c.text);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], c.want[i], 1e-6) << c.text << " channel " << i;
    EXPECT_TRUE(cap.Entries().empty()) << c.text;
  }
}

TEST(ToolMgrTest, HexToColorFailureLogsAndGivesTransparentBlack) {
  ll::SetLogStderrEnabled(false);
  // Covers a missing "#", digits that are not hex, lengths that fit no form, and a name with extra
  // letters; each must log exactly one error that quotes the input.
  for (const char* bad : {"FF0000", "#GG0000", "#12345", "#", "", "reddish", "#FF0000FF00"}) {
    ll::LogCapture cap;
    EXPECT_EQ(ToolMgr::HexToColor(bad), glm::vec4(0.f)) << bad;
    ASSERT_EQ(cap.Entries().size(), 1u) << bad;
    EXPECT_EQ(cap.Entries()[0].level, ll::LogLevel::Error);
    EXPECT_EQ(cap.Entries()[0].text, std::string("Hex ") + bad + " To Color Failed!");
  }
  ll::SetLogStderrEnabled(true);
}

// The truncation applies to the step from a, not to the final value. From 10 to 0 at 0.55 the step
// is -5.5, cut to -5, which gives 5; truncating the result 4.5 would give 4. A t at or below 0, or
// NaN, gives a, and a t of 1 or more gives b.
TEST(ToolMgrTest, LerpTruncatesTowardZeroAndHoldsItsEnds) {
  struct Case {
    int32_t a, b;
    float t;
    int32_t want;
  };
  const float nan = std::nanf("");
  const Case cases[] = {
      {0, 10, 0.55f, 5},      {10, 0, 0.55f, 5},      {0, 10, 0.f, 0},         {0, 10, -1.f, 0},
      {0, 10, nan, 0},        {0, 10, 1.f, 10},       {0, 10, 7.f, 10},        {-10, 10, 0.5f, 0},
      {-10, -20, 0.25f, -12}, {-20, -10, 0.25f, -18}, {100, 200, 0.999f, 199}, {5, 5, 0.5f, 5},
  };
  for (const Case& c : cases) EXPECT_EQ(ToolMgr::Lerp(c.a, c.b, c.t), c.want) << c.a << ".." << c.b << " at " << c.t;
}

TEST(ToolMgrTest, LerpNeverOverflowsOrLeavesItsRange) {
  // The difference of the extremes does not fit the integer type.
  for (float t : {0.001f, 0.25f, 0.5f, 0.75f, 0.999999f}) {
    const int32_t v = ToolMgr::Lerp(INT32_MIN, INT32_MAX, t);
    // Floats just below 2^32 lie 256 apart, so 512 leaves room for float rounding, while a
    // difference that wrapped around would miss by millions.
    EXPECT_NEAR(static_cast<double>(v), INT32_MIN + 4294967295.0 * t, 512.0) << t;
    const int32_t w = ToolMgr::Lerp(INT32_MAX, INT32_MIN, t);
    EXPECT_NEAR(static_cast<double>(w), INT32_MAX - 4294967295.0 * t, 512.0) << t;
    const int64_t x = ToolMgr::Lerp(INT64_MIN, INT64_MAX, t);
    EXPECT_NEAR(static_cast<double>(x), -9.223372036854775808e18 + 1.8446744073709551615e19 * t, 1e13) << t;
  }
  EXPECT_EQ(ToolMgr::Lerp(int64_t{0}, int64_t{10'000'000'000}, 0.5f), 5'000'000'000);
  EXPECT_EQ(ToolMgr::Lerp(int64_t{10}, int64_t{0}, 0.55f), 5);
  EXPECT_EQ(ToolMgr::Lerp(int64_t{-7}, int64_t{7}, std::nanf("")), -7);
  EXPECT_EQ(ToolMgr::Lerp(int64_t{-7}, int64_t{7}, 3.f), 7);
}

// Only the first two entries count, as inclusive bounds in either order; {1, 2, 100} never yields
// 100, and a single entry yields itself. The pair ending at INT32_MAX guards against forming max +
// 1, which would overflow.
TEST(ToolMgrTest, RandomRangeCoversBothEndsAndIgnoresTheRest) {
  struct Case {
    std::vector<int32_t> list;
    std::set<int32_t> want;  // every value that must come up, and nothing else
  };
  const Case cases[] = {
      {{3, 5}, {3, 4, 5}},
      {{5, 3}, {3, 4, 5}},
      {{1, 2, 100}, {1, 2}},
      {{7}, {7}},
      {{INT32_MAX - 1, INT32_MAX}, {INT32_MAX - 1, INT32_MAX}},
      {{-2, -2}, {-2}},
  };
  ll::Random::Main().Seed(7);
  for (const Case& c : cases) {
    std::set<int32_t> seen;
    // With at most three candidates, 300 draws make it practically certain that each one appears,
    // so the sets can be compared for equality.
    for (int i = 0; i < 300; ++i) seen.insert(ToolMgr::RandomRange(c.list));
    EXPECT_EQ(seen, c.want);
  }
  ll::LogCapture cap;
  ll::SetLogStderrEnabled(false);
  EXPECT_EQ(ToolMgr::RandomRange({}), 0);
  ll::SetLogStderrEnabled(true);
  EXPECT_TRUE(cap.Contains(ll::LogLevel::Error, "getrandom list is null"));
}

// Range excludes its upper bound and RangeWithMax includes it. Equal bounds return that value,
// even at INT32_MAX.
TEST(ToolMgrTest, RangesFollowTheirBoundsAndRepeatWithTheSeed) {
  ll::Random::Main().Seed(99);
  std::set<int32_t> excl, incl;
  int heads = 0;
  std::vector<int32_t> first;
  for (int i = 0; i < 400; ++i) {
    excl.insert(ToolMgr::Range(0, 3));
    incl.insert(ToolMgr::RangeWithMax(0, 3));
    heads += ToolMgr::RangeTrueOrFalse() ? 1 : 0;
    if (i < 20) first.push_back(ToolMgr::RangeWithMax(-1000, 1000));
  }
  EXPECT_EQ(excl, (std::set<int32_t>{0, 1, 2}));
  EXPECT_EQ(incl, (std::set<int32_t>{0, 1, 2, 3}));
  // A fair coin gives about 200 heads in 400 tosses, so these limits catch a stuck or badly skewed
  // result without depending on the exact sequence.
  EXPECT_GT(heads, 100);
  EXPECT_LT(heads, 300);
  EXPECT_EQ(ToolMgr::Range(4, 4), 4);
  EXPECT_EQ(ToolMgr::RangeWithMax(INT32_MAX, INT32_MAX), INT32_MAX);

  ll::Random::Main().Seed(99);
  std::vector<int32_t> again;
  for (int i = 0; i < 20; ++i) {
    // The discarded calls are needed: they draw from the same seeded generator, so leaving one out
    // or reordering them would shift the values that are compared with the first run.
    ToolMgr::Range(0, 3);
    ToolMgr::RangeWithMax(0, 3);
    ToolMgr::RangeTrueOrFalse();
    again.push_back(ToolMgr::RangeWithMax(-1000, 1000));
  }
  EXPECT_EQ(again, first) << "a seeded run repeats";
}

// The placeholder appears only for exactly 0 without containZero; 0.5 and -5 give "00:00".
// Fractions are dropped, so 75.9 is 75 s, or "01:15". Minutes are padded to two digits but may
// grow, as there is no hour part. Huge input is held at 2147483647 s, which is 35791394 minutes
// and 7 seconds.
TEST(ToolMgrTest, GetTimeDescTable) {
  struct Case {
    float seconds;
    bool containZero;
    const char* want;
  };
  const Case cases[] = {
      {0.f, false, "--:--"},           {0.f, true, "00:00"},          {599.f, false, "09:59"},   {599.f, true, "09:59"},
      {600.f, false, "10:00"},         {75.9f, true, "01:15"},        {3600.f, false, "60:00"},  {9.f, false, "00:09"},
      {59.99f, false, "00:59"},        {0.5f, false, "00:00"},        {6000.f, false, "100:00"}, {-5.f, false, "00:00"},
      {std::nanf(""), false, "00:00"}, {1e12f, false, "35791394:07"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ToolMgr::GetTimeDesc(c.seconds, c.containZero), c.want) << c.seconds << " " << c.containZero;
}
