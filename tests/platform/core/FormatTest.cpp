/*
 * Checks the core helpers that turn numbers and dates into text and back, along with seeded random
 * draws, GUIDs and log capture. The tests call them directly and compare with fixed values, so no
 * scene or fixture is needed. The first test changes the locale of the whole process and restores
 * it at its end.
 */
#include <gtest/gtest.h>

#include <clocale>

#include "platform/core/DateTime.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

using namespace ll;

TEST(Format, FloatTextIsEnUsWhateverTheLocale) {
  // A machine set to a comma-decimal language must still write and read ".".
  const char* old = std::setlocale(LC_ALL, nullptr);
  // Copied because the next setlocale call may overwrite the text that the pointer refers to.
  std::string saved = old ? old : "C";
  std::setlocale(LC_ALL, "de_DE.UTF-8");
  EXPECT_EQ(ToText(1.5f), "1.5");
  EXPECT_EQ(ToText(0.1f), "0.1");
  EXPECT_EQ(ToText(3.0f), "3");
  EXPECT_EQ(ToText(-0.0f), "0");
  EXPECT_EQ(ParseFloat("1.5").value(), 1.5f);
  EXPECT_FALSE(ParseFloat("1,5").has_value());
  EXPECT_EQ(ToTextFixed(0.5, 2), "0.50");
  std::setlocale(LC_ALL, saved.c_str());
}

TEST(Format, PositionalPlaceholders) {
  EXPECT_EQ(Format("{0} - {1}/{2}: {3}", "a", 1, 2.5f, "x"), "a - 1/2.5: x");
  EXPECT_EQ(Format("{1}{0}{1}", "a", "b"), "bab");
  EXPECT_EQ(Format("{5} {x} {", 1), "{5} {x} {");  // unknown placeholders stay as written
}

TEST(Format, ParsesWholeTextOnly) {
  struct Case {
    const char* text;
    std::optional<int> want;
  };
  // Outer spaces and a plus sign are accepted. A number too large for int gives no value instead
  // of a wrapped one.
  for (const Case& c : {Case{"12", 12}, Case{" -7 ", -7}, Case{"+3", 3}, Case{"1.5", std::nullopt},
                        Case{"", std::nullopt}, Case{"12a", std::nullopt}, Case{"99999999999", std::nullopt}}) {
    EXPECT_EQ(ParseInt(c.text), c.want) << c.text;
  }
  EXPECT_EQ(ParseBool("TRUE"), true);
  EXPECT_EQ(ParseBool("false"), false);
  EXPECT_EQ(ParseBool("1"), std::nullopt);
}

TEST(DateTime, EnUsTextRoundTrips) {
  DateTime d{2026, 12, 3, 15, 4, 5};
  EXPECT_EQ(d.ToText(), "12/3/2026 3:04:05 PM");
  EXPECT_EQ(DateTime::Parse(d.ToText()), d);
  EXPECT_EQ((DateTime{2026, 1, 1, 0, 0, 0}.ToText()), "1/1/2026 12:00:00 AM");
  // Midnight is written as 12 AM, so the reader has to turn that 12 back into hour 0.
  EXPECT_EQ(DateTime::Parse("1/1/2026 12:00:00 AM")->hour, 0);
  // A day the month does not have is refused, not rolled over into March.
  EXPECT_FALSE(DateTime::Parse("2/30/2026").has_value());
  EXPECT_FALSE(DateTime::Parse("garbage").has_value());
  EXPECT_EQ((DateTime{2026, 12, 31, 0, 0, 0}.AddDays(1)), (DateTime{2027, 1, 1, 0, 0, 0}));
  EXPECT_EQ((DateTime{2024, 3, 1, 0, 0, 0}.AddDays(-1)), (DateTime{2024, 2, 29, 0, 0, 0}));
}

TEST(Random, SeededRunsRepeatAndRangesHold) {
  Random a, b;
  a.Seed(42);
  b.Seed(42);
  for (int i = 0; i < 100; ++i) {
    int x = a.Range(3, 6);
    EXPECT_EQ(x, b.Range(3, 6));
    EXPECT_GE(x, 3);
    EXPECT_LT(x, 6);
    float f = a.Value();
    // Drawn and dropped to keep both generators in step; without it the next Range calls would
    // differ.
    b.Value();
    EXPECT_GE(f, 0.f);
    EXPECT_LE(f, 1.f);
  }
  // An empty range gives its lower bound.
  EXPECT_EQ(a.Range(5, 5), 5);
}

// Range draws what GCC's uniform_int_distribution draws from the same engine (so stores of
// seeded games stay as they were), and the same numbers under every standard library: a
// table of draws from seed 7 pins them where the test runs on another one.
TEST(Random, RangeIsOneDrawWhateverTheLibrary) {
  const std::pair<int, int> ranges[] = {{0, 2}, {3, 6}, {-5, 5}, {0, 1000}, {-2147483647, 2147483647}, {10, 11}};
#ifdef __GLIBCXX__
  for (const auto& [lo, hi] : ranges) {
    Random r;
    r.Seed(99);
    std::mt19937_64 e(99);
    // The standard distribution includes both ends while Range leaves out the upper one, hence hi
    // - 1.
    std::uniform_int_distribution<int> d(lo, hi - 1);
    for (int i = 0; i < 2000; ++i) ASSERT_EQ(r.Range(lo, hi), d(e)) << lo << ".." << hi << " draw " << i;
  }
#endif
  Random r;
  r.Seed(7);
  std::vector<int> draws;
  // One generator serves all ranges in turn, so a call that used up an extra draw would shift the
  // values after it.
  for (const auto& [lo, hi] : ranges) draws.push_back(r.Range(lo, hi));
  const std::vector<int> want = {1, 5, -4, 891, -1540726904, 10};
  EXPECT_EQ(draws, want);
}

TEST(Random, GuidsAreVersion4AndDistinct) {
  std::string g = NewGuid(), h = NewGuid();
  ASSERT_EQ(g.size(), 36u);
  EXPECT_EQ(g[8], '-');
  // Position 14 holds the version digit of a GUID, after 8 + 1 + 4 + 1 characters.
  EXPECT_EQ(g[14], '4');
  EXPECT_NE(g, h);
}

TEST(Log, CaptureSeesLevelsAndNests) {
  LogCapture outer;
  {
    LogCapture inner;
    LogWarning("careful");
    EXPECT_TRUE(inner.Contains(LogLevel::Warning, "care"));
    EXPECT_FALSE(inner.Contains(LogLevel::Error, "care"));
  }
  LogError("boom");
  EXPECT_EQ(outer.Count(LogLevel::Warning), 1);
  EXPECT_EQ(outer.Count(LogLevel::Error), 1);
  // Indexes start at 0, and the warning logged under the inner capture is entry 0 here, so nesting
  // hides nothing from the outer one.
  EXPECT_EQ(outer.IndexOf("boom"), 1);
}
