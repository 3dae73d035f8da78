// Farm production: nothing below grade 2, one production per interval with the overshoot
// dropped, prices and effects of the two upgrades, collection and the restart.
#include "platform/core/Clock.h"
#include "tests/economy/EconomyTestUtil.h"

namespace {
using econtest::Msg;
using econtest::Recorder;

// These tests run farm production on the game clock, without waiting for real time. StartAtGrade
// writes the grade to the store first, because GradeMgr reads it in Init, and then starts the
// currency that Collect pays into and the farm itself. Run advances the clock before each
// OnUpdate, which takes no time argument, so one pass stands for one frame.
class FarmMgrTest : public econtest::EconomyTest {
 protected:
  FarmMgr& Mgr() { return FarmMgr::Instance(); }
  // Runs `frames` production steps of `dt` seconds of game time.
  void Run(int frames, float dt) {
    for (int i = 0; i < frames; ++i) {
      ll::Clock::Main().Advance(dt);
      Mgr().OnUpdate();
    }
  }
  void StartAtGrade(int32_t grade) {
    LocalSave::SetInt("Grade", grade);
    GradeMgr::Instance().Init();
    CurrencyMgr::Instance().Init();
    Mgr().Init();
  }
};

TEST_F(FarmMgrTest, FreshStartLevelsPricesAndRates) {
  StartAtGrade(1);
  EXPECT_EQ(Mgr().Duration(), 1);
  EXPECT_EQ(Mgr().Quantity(), 1);
  EXPECT_EQ(Mgr().NowGold(), 0);
  EXPECT_EQ(Mgr().DurationPrice(), 100);
  EXPECT_EQ(Mgr().QuantityPrice(), 50);
  EXPECT_EQ(Mgr().DurationDescNow(), 120);
  EXPECT_EQ(Mgr().QuantityDescNow(), 10);
}

TEST_F(FarmMgrTest, NothingHappensBelowGradeTwo) {
  StartAtGrade(1);
  Recorder rec({SendType::FarmRate, SendType::RefreshNowGold});
  // 500 s of game time, over four intervals of 120 s. The timer staying at 0 shows that time below
  // grade 2 is not saved up for later.
  Run(1000, 0.5f);
  EXPECT_EQ(Mgr().NowGold(), 0);
  EXPECT_EQ(Mgr().getTimer, 0.f);
  EXPECT_TRUE(rec.Msgs().empty());
}

TEST_F(FarmMgrTest, ProducesOncePerIntervalAndRestartsTheRate) {
  StartAtGrade(2);
  Mgr().SetQuantity(3);
  Recorder rec({SendType::FarmRate, SendType::RefreshNowGold});
  // Steps of 0.5 add up exactly in a float, so 239 of them stop just short of 120 s and the next
  // one lands on it precisely.
  Run(239, 0.5f);  // 119.5 s
  EXPECT_EQ(Mgr().NowGold(), 0);
  EXPECT_EQ(rec.Msgs().back(), (Msg{SendType::FarmRate, {ll::ToText(119.5f / 120.f)}}));
  rec.Clear();
  Run(1, 0.5f);
  // Quantity level 3 yields 5 + 5 × 3 = 20. The new amount is announced before the rate returns to
  // 0.
  EXPECT_EQ(Mgr().NowGold(), 20);
  EXPECT_EQ(rec.Msgs(), (std::vector<Msg>{{SendType::RefreshNowGold, {"20"}}, {SendType::FarmRate, {"0"}}}));
  EXPECT_EQ(LocalSave::GetInt("NowGold", -1), 20);
}

TEST_F(FarmMgrTest, OneProductionPerFrameAndTheOvershootIsDropped) {
  StartAtGrade(2);
  Run(1, 500.f);  // a very long frame still produces once
  EXPECT_EQ(Mgr().NowGold(), 10);
  EXPECT_EQ(Mgr().getTimer, 0.f);
  // Had the 380 s left over from the long frame been kept, this step would produce; starting from
  // 0, 119 s is one short.
  Run(1, 119.f);
  EXPECT_EQ(Mgr().NowGold(), 10);
}

TEST_F(FarmMgrTest, UpgradeLevelsSetIntervalAmountAndPrice) {
  struct Case {
    int32_t duration, quantity;
    int32_t durationPrice, quantityPrice, interval, amount;
  } cases[] = {
      {1, 1, 100, 50, 120, 10},
      {20, 50, 480, 1275, 25, 255},
      {24, 2, 560, 75, 5, 15},  // beyond the cap: 0 s falls back to 5 s
      {30, 1, 680, 50, 5, 10},
  };
  StartAtGrade(2);
  // The rows follow straight lines in the level: interval 125 - 5 × level with a floor of 5 s,
  // amount 5 + 5 × level, prices 80 + 20 × level for duration and 25 + 25 × level for quantity.
  // Level 20 gives 25 s at a price of 480. The setters accept levels above the caps, so the floor
  // matters.
  for (const Case& c : cases) {
    Mgr().SetDuration(c.duration);
    Mgr().SetQuantity(c.quantity);
    EXPECT_EQ(Mgr().DurationPrice(), c.durationPrice) << c.duration;
    EXPECT_EQ(Mgr().QuantityPrice(), c.quantityPrice) << c.quantity;
    EXPECT_EQ(Mgr().DurationDescNow(), c.interval) << c.duration;
    EXPECT_EQ(Mgr().QuantityDescNow(), c.amount) << c.quantity;
  }
}

TEST_F(FarmMgrTest, CheckCanBuyTestsTheCapsOnly) {
  StartAtGrade(2);
  // The balance is 0 here and the answer is still yes, so a caller has to check the price
  // separately. The caps are 20 for duration and 50 for quantity, and reaching one closes that
  // upgrade.
  EXPECT_TRUE(Mgr().CheckCanBuy(FarmType::Duration));
  EXPECT_TRUE(Mgr().CheckCanBuy(FarmType::Quantity));
  Mgr().SetDuration(20);
  Mgr().SetQuantity(50);
  EXPECT_FALSE(Mgr().CheckCanBuy(FarmType::Duration));
  EXPECT_FALSE(Mgr().CheckCanBuy(FarmType::Quantity));
  Mgr().SetQuantity(49);
  EXPECT_TRUE(Mgr().CheckCanBuy(FarmType::Quantity));
  EXPECT_FALSE(Mgr().CheckCanBuy(static_cast<FarmType>(2)));
}

TEST_F(FarmMgrTest, CollectPaysWithoutTheGoldBonus) {
  StartAtGrade(2);
  CurrencyMgr::Instance().SetExtraGold(5);
  CurrencyMgr::Instance().SetGold(3);
  Mgr().SetNowGold(40);
  Recorder rec({SendType::GoldChange, SendType::RefreshNowGold});
  // 3 + 40 = 43, where the bonus of 5 would have made it 63. The Gold is credited before the
  // waiting amount is cleared.
  Mgr().Collect();
  EXPECT_EQ(CurrencyMgr::Instance().Gold(), 43);
  EXPECT_EQ(rec.Msgs(),
            (std::vector<Msg>{{SendType::GoldChange, {"3", "43", "Gold"}}, {SendType::RefreshNowGold, {"0"}}}));
  rec.Clear();
  Mgr().Collect();  // nothing waiting: both still sent
  EXPECT_EQ(rec.Msgs(),
            (std::vector<Msg>{{SendType::GoldChange, {"43", "43", "Gold"}}, {SendType::RefreshNowGold, {"0"}}}));
}

TEST_F(FarmMgrTest, RestartKeepsGoldAndLevelsButNotTheTimer) {
  ll::test::TempDir dir;
  const std::string file = dir.File("prefs.db");
  ASSERT_TRUE(ll::Prefs::OpenCurrent(file).ok);
  StartAtGrade(2);
  Mgr().SetDuration(4);
  Mgr().SetQuantity(6);
  Run(1, 105.f);  // one interval (105 s at level 4)
  // Leaves 50 s on the timer, which the restart must not bring back. The 35 Gold came from one
  // production at quantity level 6.
  Run(1, 50.f);
  ASSERT_EQ(Mgr().NowGold(), 35);
  ll::ResetEverything();
  ASSERT_TRUE(ll::Prefs::OpenCurrent(file).ok);
  // Listens before Init, since an empty record proves silence only if the recorder was there
  // during the call.
  Recorder rec({SendType::RefreshNowGold});
  GradeMgr::Instance().Init();
  Mgr().Init();
  EXPECT_EQ(Mgr().NowGold(), 35);
  EXPECT_EQ(Mgr().Duration(), 4);
  EXPECT_EQ(Mgr().Quantity(), 6);
  EXPECT_EQ(Mgr().getTimer, 0.f);
  EXPECT_TRUE(rec.Msgs().empty());  // Init writes the fields directly
}

}  // namespace
