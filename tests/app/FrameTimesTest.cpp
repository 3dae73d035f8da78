// Frame-time figures of --stats over runs of any length: percentiles within 1 % of the exact
// ones, the maximum exact, the line in the form the reports use.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "app/FrameTimes.h"

namespace {
using ll::app::FrameTimes;

TEST(FrameTimes, PercentilesAreWithinOnePercentOfTheSortedTimes) {
  struct Case {
    const char* name;
    std::vector<double> ms;
  } cases[] = {
      {"uniform 1 us to 1 ms", {}},
      {"mostly 0.05 ms with rare 30 ms spikes", {}},
      {"a constant", std::vector<double>(1000, 16.667)},
  };
  for (int i = 1; i <= 1000; ++i) cases[0].ms.push_back(i * 0.001);
  std::mt19937 rng(4);
  for (int i = 0; i < 20000; ++i)
    cases[1].ms.push_back(i % 97 == 0 ? 30.0 + (rng() % 100) * 0.01 : 0.05 + (rng() % 10) * 0.001);
  for (Case& k : cases) {
    SCOPED_TRACE(k.name);
    FrameTimes t;
    for (double v : k.ms) t.Add(v);
    std::vector<double> sorted = k.ms;
    std::sort(sorted.begin(), sorted.end());
    for (double q : {0.5, 0.9, 0.99}) {
      const double exact = sorted[std::min(sorted.size() - 1, static_cast<size_t>(q * sorted.size()))];
      EXPECT_NEAR(t.Quantile(q), exact, exact * 0.01) << q;
    }
    EXPECT_EQ(t.Max(), sorted.back());
    EXPECT_EQ(t.Count(), static_cast<int64_t>(sorted.size()));
  }
}

TEST(FrameTimes, LineAndEmptyAndClear) {
  FrameTimes t;
  EXPECT_EQ(t.Line("update"), "update: no frames\n");
  t.Add(2.0);
  t.Add(4.0);
  const std::string line = t.Line("update");
  EXPECT_EQ(line.rfind("update: median 3.9", 0), 0u) << line;  // within 1 % of 4
  EXPECT_NE(line.find(" ms, max 4.000 ms over 2 frames\n"), std::string::npos) << line;
  t.Clear();
  EXPECT_EQ(t.Count(), 0);
  EXPECT_EQ(t.Quantile(0.5), 0.0);
  t.Add(0.0);  // below the first bucket: counted, never below zero
  EXPECT_EQ(t.Max(), 0.0);
  EXPECT_EQ(t.Quantile(0.5), 0.0);
}

}  // namespace
