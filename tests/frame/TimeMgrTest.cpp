/*
 * Checks TimeMgr's stamps, its date text and its listening to TimeUpdate. These tests use no
 * fixture, so those that change shared state put it back themselves.
 */
#include <gtest/gtest.h>

#include <ctime>

#include "frame/TimeMgr.h"
#include "platform/core/DateTime.h"
#include "platform/core/Log.h"

TEST(TimeMgrTest, StampsRoundHalvesToEven) {
  struct Case {
    int64_t ticks;  // 100 ns
    bool seconds;
    int64_t want;
  };
  // A second is 10,000,000 ticks and a millisecond 10,000. So 15,000,000 is 1.5 s and gives 2,
  // 25,000,000 is 2.5 s and also gives 2, and a single tick more gives 3. Negative halves go to
  // the even number too: -0.5 s gives 0.
  const Case cases[] = {
      {15'000'000, true, 2},   {25'000'000, true, 2},
      {25'000'001, true, 3},   {14'999'999, true, 1},
      {-15'000'000, true, -2}, {-25'000'000, true, -2},
      {-5'000'000, true, 0},   {0, true, 0},
      {5'000, false, 0},       {15'000, false, 2},
      {14'999, false, 1},      {25'000, false, 2},
      {-15'000, false, -2},    {17'666'000'001'234'567, false, 1'766'600'000'123},
  };
  for (const Case& c : cases) EXPECT_EQ(TimeMgr::StampFromTicks(c.ticks, c.seconds), c.want) << c.ticks;
}

TEST(TimeMgrTest, StampsFollowTheSystemClock) {
  const int64_t before = static_cast<int64_t>(std::time(nullptr));
  const int64_t s = TimeMgr::GetTimeStamp(true);
  const int64_t ms = TimeMgr::GetTimeStamp(false);
  const int64_t after = static_cast<int64_t>(std::time(nullptr));
  EXPECT_GE(s, before);
  // std::time drops the fraction while the stamp rounds: at 10.6 s the one says 10 and the other
  // 11, hence the extra second.
  EXPECT_LE(s, after + 1);
  EXPECT_GE(ms, before * 1000);
  EXPECT_LE(ms, (after + 1) * 1000);
}

TEST(TimeMgrTest, DescIsTheEnUsLocalText) {
  ll::SetNowOverride(ll::DateTime{2026, 12, 23, 15, 4, 5});
  EXPECT_EQ(TimeMgr::GetTimeDesc(), "12/23/2026 3:04:05 PM");
  ll::SetNowOverride(std::nullopt);
}

TEST(TimeMgrTest, InitListensForTimeUpdateAndClearStops) {
  ll::ResetEverything();
  TimeMgr& t = TimeMgr::Instance();
  t.Init();
  // A second Init must not add a second listener.
  t.Init();
  EXPECT_EQ(Send::Instance().ListenerCount(SendType::TimeUpdate), 1u);
  ll::LogCapture cap;
  ll::SetLogStderrEnabled(false);
  Send::SendMsg<SendType::TimeUpdate>({1.f});
  ll::SetLogStderrEnabled(true);
  EXPECT_TRUE(cap.Entries().empty());
  static_assert(!SendableWith<SendType::TimeUpdate, const char*>, "a TimeUpdate carries a time");
  t.Clear();
  EXPECT_EQ(Send::Instance().ListenerCount(SendType::TimeUpdate), 0u);
  EXPECT_FLOAT_EQ(t.curTime, 0.f);
  ll::ResetEverything();
}
