// FloatText against the standard library's <charconv>: the same texts, the same values, the
// same refusals. The browser build's standard library has no floating-point <charconv> and
// takes these texts instead, so a difference here is a difference between the two builds.
#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "platform/core/FloatText.h"

namespace {
using namespace ll::floattext;

template <typename F>
std::string StdShortest(F v) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general);
  return std::string(buf, r.ptr);
}
template <typename F>
std::optional<F> StdParse(std::string_view t) {
  F v{};
  auto r = std::from_chars(t.data(), t.data() + t.size(), v);
  if (r.ec != std::errc() || r.ptr != t.data() + t.size()) return std::nullopt;
  return v;
}
template <typename F>
F FromBits(uint64_t bits) {
  F v;
  if constexpr (sizeof(F) == 4) {
    const auto b = static_cast<uint32_t>(bits);
    std::memcpy(&v, &b, 4);
  } else {
    std::memcpy(&v, &bits, 8);
  }
  return v;
}

// Writes and reads every value as the standard does; a mismatch names the value in hex.
template <typename F>
void ExpectSameAsStd(F v) {
  const std::string want = StdShortest(v);
  ASSERT_EQ(Shortest(v), want) << std::hexfloat << v;
  if (std::isnan(v)) return;
  std::optional<F> back;
  if constexpr (sizeof(F) == 4) {
    back = ParseWholeFloat(want);
  } else {
    back = ParseWholeDouble(want);
  }
  ASSERT_TRUE(back.has_value()) << want;
  ASSERT_EQ(*back, v) << want;
  ASSERT_EQ(std::signbit(*back), std::signbit(v)) << want;
}

TEST(FloatText, ShortestTextsOfChosenValues) {
  const struct {
    double v;
    const char* text;
  } cases[] = {
      {500014.5, "500014.5"},  // printf's %g would give "500014"
      {0.1, "0.1"},
      {100000.0, "100000"},
      {1e6, "1e+06"},
      {1234567.0, "1.234567e+06"},
      {0.0001, "0.0001"},
      {1e-5, "1e-05"},
      {1.5e-7, "1.5e-07"},
      {5e-324, "5e-324"},
      {1.7976931348623157e308, "1.7976931348623157e+308"},
      {-2.5, "-2.5"},
      {-0.0, "-0"},
      {0.0, "0"},
      {std::numeric_limits<double>::infinity(), "inf"},
      {-std::numeric_limits<double>::infinity(), "-inf"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Shortest(c.v), c.text) << c.text;
    EXPECT_EQ(StdShortest(c.v), c.text) << c.text;  // the table is what the standard says
  }
  EXPECT_EQ(Shortest(0.1f), "0.1");
  EXPECT_EQ(Shortest(16777216.f), "1.6777216e+07");
  EXPECT_EQ(Shortest(3.4e38f), "3.4e+38");
}

// Random bit patterns (every exponent, subnormals, NaNs), values near powers of two (where
// the gap below a value is half the gap above) and decimal fractions like the game's.
TEST(FloatText, SameAsStandardOnManyValues) {
  std::mt19937_64 rng(20270103);
  for (int i = 0; i < 40000; ++i) {
    ExpectSameAsStd(FromBits<double>(rng()));
    ExpectSameAsStd(FromBits<float>(rng()));
    const double ratio = static_cast<double>(rng() % 100000000) / static_cast<double>(1 + rng() % 10000);
    ExpectSameAsStd(ratio);
    ExpectSameAsStd(static_cast<float>(ratio));
  }
  for (int e = -1074; e <= 1023; ++e) {
    const double p = std::ldexp(1.0, e);
    ExpectSameAsStd(p);
    ExpectSameAsStd(std::nextafter(p, 0.0));
    ExpectSameAsStd(std::nextafter(p, 2 * p));
  }
  for (int e = -149; e <= 127; ++e) {
    const float p = std::ldexp(1.f, e);
    ExpectSameAsStd(p);
    ExpectSameAsStd(std::nextafter(p, 0.f));
  }
}

TEST(FloatText, FixedIsTheStandardsFixed) {
  const double values[] = {0.5, 2.675, -0.004, 1e15, 123.456, -0.0, 999.9995};
  for (double v : values) {
    for (int decimals : {0, 1, 2, 3, 6}) {
      char buf[128];
      auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
      EXPECT_EQ(Fixed(v, decimals), std::string(buf, r.ptr)) << v << " " << decimals;
    }
  }
}

TEST(FloatText, ParsesAndRefusesWhatTheStandardDoes) {
  const char* texts[] = {
      "0",
      "-0",
      "1.",
      ".5",
      "-.5",
      "00012",
      "1e5",
      "1E-3",
      "1e+2",
      "12.5e-1",
      "inf",
      "-Infinity",
      "INF",
      "nan",
      "NaN",
      "nan(123)",
      "1e-400",
      "1e400",
      "4e-320",
      "1e-46",
      "1.4e-45",
      "3.4e39",
      "1e99999999999",
      "0e99999999999",
      ".",
      "",
      "-",
      "1e",
      "1e+",
      "e5",
      "0x1p3",
      "1.5.2",
      "1,5",
      " 1",
      "1 ",
      "+1",
      "--1",
      "nan(",
      "nan()",
      "infx",
      "123456789012345678901234567890",
  };
  for (const char* t : texts) {
    const auto d = ParseWholeDouble(t);
    const auto sd = StdParse<double>(t);
    ASSERT_EQ(d.has_value(), sd.has_value()) << '"' << t << '"';
    if (d && !std::isnan(*d)) {
      EXPECT_EQ(*d, *sd) << t;
    }
    const auto f = ParseWholeFloat(t);
    const auto sf = StdParse<float>(t);
    ASSERT_EQ(f.has_value(), sf.has_value()) << '"' << t << '"' << " (float)";
    if (f && !std::isnan(*f)) {
      EXPECT_EQ(*f, *sf) << t;
    }
  }
}

// A comma-decimal locale changes neither texts nor readings (skipped where it is not installed).
TEST(FloatText, IgnoresTheLocale) {
  const std::string before = std::setlocale(LC_ALL, nullptr);
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
  EXPECT_EQ(Shortest(500014.5), "500014.5");
  EXPECT_EQ(Fixed(0.5, 2), "0.50");
  EXPECT_EQ(ParseWholeDouble("2.25"), 2.25);
  EXPECT_EQ(ParseWholeFloat("1e-3"), 1e-3f);
  std::setlocale(LC_ALL, before.c_str());
}
}  // namespace
