// Daily sign-in on the fixture table (days 1 to 7): one day per calendar day, in order,
// paid in Gold; the stored date across restarts and a damaged date.
#include "tests/economy/EconomyTestUtil.h"

namespace {
using econtest::Msg;
using econtest::Recorder;

class SignMgrTest : public econtest::EconomyTest {
 protected:
  SignMgr& Mgr() { return SignMgr::Instance(); }
  // The table is loaded before SignMgr::Init, which builds its list from it; without the table the
  // list stays empty. CurrencyMgr is set up too because signing pays Gold.
  void Start() {
    econtest::LoadFixtureSignAndTask();
    CurrencyMgr::Instance().Init();
    TaskMgr::Instance().Init();
    Mgr().Init();
  }
  // Reads the states as they stand in the list and refreshes nothing, so a test sees what the last
  // manager call left there.
  std::vector<SignState> States() {
    std::vector<SignState> v;
    for (const SignInfo& i : Mgr().signInfoList) v.push_back(i.signState);
    return v;
  }
  // The hour is fixed at nine in the morning, while the manager stores dates at midnight.
  // Intervals therefore count calendar days and not spans of 24 hours.
  static void SetToday(int year, int month, int day) { ll::SetNowOverride(ll::DateTime{year, month, day, 9, 0, 0}); }
};

constexpr SignState C = SignState::CanSign, S = SignState::Signed, L = SignState::SignLock;

// With no stored date the manager assumes yesterday, so the interval is 1 and day one is open at
// once. The other six days stay locked until their turn.
TEST_F(SignMgrTest, FirstStartCanSignDayOne) {
  Start();
  EXPECT_EQ(Mgr().LastSignedTime(), "3/3/2026 12:00:00 AM");  // yesterday at midnight
  EXPECT_EQ(Mgr().dayInterval, 1);
  EXPECT_EQ(States(), (std::vector<SignState>{C, L, L, L, L, L, L}));
  EXPECT_TRUE(Mgr().HasCanSign());
}

// Signing stores the day and today's date, which brings the interval to 0. Day 2 therefore stays
// locked, and the two further attempts neither pay nor send a message.
TEST_F(SignMgrTest, SigningPaysAndLocksTheRestOfTheDay) {
  Start();
  Recorder rec({SendType::TaskValueChange, SendType::SignDayChange, SendType::GoldChange});
  Mgr().TrySign(1);
  EXPECT_EQ(CurrencyMgr::Instance().Gold(), 100);
  EXPECT_EQ(LocalSave::GetInt("SignInDay", -1), 1);
  EXPECT_EQ(LocalSave::GetString("LastSignedTime", ""), "3/4/2026 12:00:00 AM");
  EXPECT_EQ(Mgr().dayInterval, 0);
  EXPECT_EQ(rec.Msgs(), (std::vector<Msg>{{SendType::TaskValueChange, {"SignInDay"}},
                                          {SendType::SignDayChange, {"1"}},
                                          {SendType::GoldChange, {"0", "100", "Gold"}}}));
  rec.Clear();
  Mgr().TrySign(2);  // the same day
  Mgr().TrySign(1);  // already signed
  EXPECT_TRUE(rec.Msgs().empty());
  EXPECT_FALSE(Mgr().HasCanSign());
  EXPECT_EQ(States(), (std::vector<SignState>{S, L, L, L, L, L, L}));
}

// A longer absence does not open more days. After five days only day 2 can be signed, so trying
// day 3 leaves the Gold at 100 and day 2 then adds 200.
TEST_F(SignMgrTest, NextDaysOpenOneDayAtATime) {
  Start();
  Mgr().TrySign(1);
  SetToday(2026, 3, 9);  // five days later: still only the next day
  // RefreshList is not called after the date change: HasCanSign itself takes up the new date, and
  // States then shows day 2 open.
  EXPECT_TRUE(Mgr().HasCanSign());
  EXPECT_EQ(States(), (std::vector<SignState>{S, C, L, L, L, L, L}));
  Mgr().TrySign(3);
  EXPECT_EQ(CurrencyMgr::Instance().Gold(), 100);
  Mgr().TrySign(2);
  EXPECT_EQ(CurrencyMgr::Instance().Gold(), 300);
  EXPECT_FALSE(Mgr().HasCanSign());
}

// An id outside the table is logged and pays nothing; GetSignInfo returns null for it, so callers
// have to check the result.
TEST_F(SignMgrTest, UnknownDayIsReported) {
  Start();
  Mgr().TrySign(8);
  EXPECT_TRUE(log.Contains(ll::LogLevel::Error, "signInfo is null:8"));
  EXPECT_EQ(Mgr().GetSignInfo(8), nullptr);
  EXPECT_EQ(CurrencyMgr::Instance().Gold(), 0);
}

TEST_F(SignMgrTest, AfterTheLastDayNothingCanBeSigned) {
  Start();
  for (int day = 1; day <= 7; ++day) {
    // Day 1 falls on 4 March and day 7 on 10 March, so every sign-in has its own calendar day.
    SetToday(2026, 3, 4 + day - 1);
    Mgr().RefreshList();
    Mgr().TrySign(day);
  }
  EXPECT_EQ(CurrencyMgr::Instance().Gold(),
            100 + 200 + 300 + 400 + 500 + 600 + 1000);  // day 7 is an Item row, paid as Gold
  SetToday(2026, 4, 1);
  EXPECT_FALSE(Mgr().HasCanSign());
}

// The reset drops the managers, so the second Start has only the file to read from. Moving the
// date to 5 March gives an interval of 1, and the stored SignInDay of 1 makes day 2 the next one.
TEST_F(SignMgrTest, RestartOnTheNextDayOpensDayTwo) {
  ll::test::TempDir dir;
  const std::string file = dir.File("prefs.db");
  ASSERT_TRUE(ll::Prefs::OpenCurrent(file).ok);
  Start();
  Mgr().TrySign(1);
  ll::ResetEverything();
  SetToday(2026, 3, 5);
  ASSERT_TRUE(ll::Prefs::OpenCurrent(file).ok);
  Start();
  EXPECT_EQ(Mgr().SignDay(), 1);
  EXPECT_EQ(Mgr().dayInterval, 1);
  EXPECT_EQ(States(), (std::vector<SignState>{S, C, L, L, L, L, L}));
  EXPECT_EQ(CurrencyMgr::Instance().Gold(), 100);
}

// An unreadable date is logged with its text and then treated like a missing one, so the player
// can still sign in.
TEST_F(SignMgrTest, DamagedDateReadsAsYesterday) {
  LocalSave::SetString("LastSignedTime", "not a date");
  Start();
  EXPECT_TRUE(log.Contains(ll::LogLevel::Error, "LastSignedTime is not a date: not a date"));
  EXPECT_EQ(Mgr().dayInterval, 1);
  EXPECT_EQ(States().front(), C);
}

TEST_F(SignMgrTest, WithoutTableNothingCanBeSigned) {
  CurrencyMgr::Instance().Init();
  Mgr().Init();
  EXPECT_TRUE(Mgr().signInfoList.empty());
  EXPECT_FALSE(Mgr().HasCanSign());
}

}  // namespace
