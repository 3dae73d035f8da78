#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "sdkbundle/WaitRequest.h"

using OrbGames::Bundles::Internal::RequestType;
using OrbGames::Bundles::Internal::WaitRequest;

namespace {
// One step on a WaitRequest and the wait and count expected after it.
struct Step {
  char op;  // 'f' failure, 's' success, 'd' request of another kind, 't' time passes (arg seconds)
  float arg;
  float wait;
  int count;
};
struct Case {
  std::string name;
  std::vector<Step> steps;
};
}  // namespace

TEST(WaitRequestTest, PacingAndBackOffTable) {
  const std::vector<Case> cases = {
      {"failures add 0, 1, 2, 4, 8 seconds",
       {{'f', 0, 0, 1}, {'f', 0, 1, 2}, {'f', 0, 3, 3}, {'f', 0, 7, 4}, {'f', 0, 15, 5}}},
      {"three failures then a success resets, and the next failure adds 0 again",
       {{'f', 0, 0, 1}, {'f', 0, 1, 2}, {'f', 0, 3, 3}, {'s', 0, 0, 0}, {'f', 0, 0, 1}}},
      {"a request of another kind adds one second each time", {{'d', 0, 1, 0}, {'d', 0, 2, 0}}},
      {"time lowers the wait below zero and stops there once not above zero",
       {{'d', 0, 1, 0}, {'t', 0.75f, 0.25f, 0}, {'t', 0.5f, -0.25f, 0}, {'t', 0.5f, -0.25f, 0}}},
      {"a delay on a wait already below zero counts from there",
       {{'d', 0, 1, 0}, {'t', 1.5f, -0.5f, 0}, {'d', 0, 0.5f, 0}}},
      {"back-off adds to the time still waiting", {{'f', 0, 0, 1}, {'d', 0, 1, 1}, {'f', 0, 2, 2}, {'f', 0, 4, 3}}},
  };
  for (const Case& c : cases) {
    WaitRequest w(RequestType::Inter);
    for (size_t i = 0; i < c.steps.size(); ++i) {
      const Step& s = c.steps[i];
      switch (s.op) {
        case 'f':
          w.AddRequestFailTime();
          break;
        case 's':
          w.RemoveRequestFailTime();
          break;
        case 'd':
          w.AddRequestDelayTime();
          break;
        case 't':
          w.Tick(s.arg);
          break;
      }
      EXPECT_FLOAT_EQ(w.waitTime, s.wait) << c.name << ", step " << i;
      EXPECT_EQ(w.RequestCount, s.count) << c.name << ", step " << i;
      EXPECT_EQ(w.IsReady(), s.wait <= 0.f) << c.name << ", step " << i;
    }
  }
}

TEST(WaitRequestTest, BackOffSaturatesInsteadOfOverflowing) {
  // However many failures come, the count and the wait stay finite and never wrap negative
  // (a wrapped wait would make the kind "ready" and hammer the network).
  WaitRequest w(RequestType::Reward);
  float last = 0.f;
  for (int i = 0; i < 400; ++i) {
    w.AddRequestFailTime();
    ASSERT_TRUE(std::isfinite(w.waitTime)) << "failure " << i;
    ASSERT_GE(w.waitTime, last) << "failure " << i;
    ASSERT_GT(w.RequestCount, 0);
    last = w.waitTime;
  }
  EXPECT_EQ(w.waitTime, FLT_MAX);
  EXPECT_FALSE(w.IsReady());
  w.AddRequestDelayTime();
  EXPECT_EQ(w.waitTime, FLT_MAX);

  // The count itself stops at the largest integer.
  WaitRequest high(RequestType::Banner);
  high.RequestCount = INT32_MAX;
  high.AddRequestFailTime();
  EXPECT_EQ(high.RequestCount, INT32_MAX);
  EXPECT_TRUE(std::isfinite(high.waitTime));
  EXPECT_EQ(high.NextFailTime(), FLT_MAX);

  // Doubling holds up to the float range: the 101st failure adds 2^99 seconds.
  WaitRequest mid(RequestType::Inter);
  mid.RequestCount = 100;
  EXPECT_FLOAT_EQ(mid.NextFailTime(), std::ldexp(1.f, 99));
}
