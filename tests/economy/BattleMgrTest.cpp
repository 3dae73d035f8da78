/*
 * Checks when the gift button appears, runs out and comes back, and how the battle flags follow a
 * start, an end and a reset. Time is stepped by hand, and the outcome is read from the button, its
 * ring and BattleMgr's public fields. In the gift cycle canCount tells the two halves apart: true
 * during the 180 s wait, false during the 30 s offer, with giftTimer measuring both. The managers
 * and the clock are shared singletons, so a test that changes the time scale or registers a
 * handler undoes it before it ends.
 */
#include <gtest/gtest.h>

#include "economy/BattleMgr.h"
#include "economy/CurrencyMgr.h"
#include "frame/GameStateMgr.h"
#include "frame/Launch.h"
#include "frame/Send.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/scene/Frame.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Graphic.h"
#include "tests/GameTest.h"
#include "windows/MainWindow.h"
#include "windows/WindowMgr.h"

namespace {

// The gift timer with the real heads-up display: each frame advances the clock and then runs
// the timer, as the per-frame driver does.
class BattleMgrTest : public ll::test::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    RunStartUpOrder(StartUpStep::Grade, StartUpStep::Currency);
    WindowMgr::Instance().OpenWindow<MainWindow>();
    // This points into the window's own object tree and does not own it, so it is of use only
    // while that window exists.
    gift = MainWindow::Instance()->GetGameObject().Find("Root/Gift");
    ASSERT_TRUE(gift);
  }
  void Frame(float dt) {
    ll::RunFrame(dt);
    BattleMgr::Instance().OnUpdate();
  }
  void Run(float seconds, float dt = 0.5f) {
    // Adding 0.5 rounds to the nearest whole frame, so a quotient just under a whole number loses
    // none. The steps used, 0.5 and 0.25, are exact in binary, which lets the sums hit 180 and 30
    // exactly.
    for (int i = 0, n = static_cast<int>(seconds / dt + 0.5f); i < n; ++i) Frame(dt);
  }
  float Ring() const { return gift->Find("imgCountDown/imgCountDownFill")->GetComponent<ll::Image>()->FillAmount(); }
  ll::GameObject* gift{nullptr};
};

TEST_F(BattleMgrTest, OfferAfter180SecondsRingHalfAt15GoneAt30) {
  BattleMgr& b = BattleMgr::Instance();
  // These are 359 frames, one short of the offer.
  Run(179.5f);
  EXPECT_FALSE(gift->ActiveSelf());
  EXPECT_TRUE(b.canCount);
  Frame(0.5f);  // reaches 180
  EXPECT_TRUE(gift->ActiveSelf());
  EXPECT_FALSE(b.canCount);
  EXPECT_FLOAT_EQ(Ring(), 1.f);
  EXPECT_EQ(gift->Find("imgCountDown/imgGiftGold/txtGiftGold")->GetComponent<ll::Text>()->GetText(), "3000");
  Run(15.f);
  // The ring shows the time left: 1 - 15 / 30.
  EXPECT_FLOAT_EQ(Ring(), 0.5f);
  Run(14.5f);
  EXPECT_TRUE(gift->ActiveSelf());
  Frame(0.5f);
  EXPECT_FALSE(gift->ActiveSelf());
  EXPECT_TRUE(b.canCount);
  EXPECT_FLOAT_EQ(b.giftTimer, 0.f);
  // the next offer comes a full 180 s later
  Run(179.5f);
  EXPECT_FALSE(gift->ActiveSelf());
  Frame(0.5f);
  EXPECT_TRUE(gift->ActiveSelf());
}

TEST_F(BattleMgrTest, OvershootOfAFrameIsDropped) {
  BattleMgr& b = BattleMgr::Instance();
  Run(179.75f, 0.25f);
  Frame(0.5f);  // 180.25: shows the button, the offer starts at 0
  EXPECT_TRUE(gift->ActiveSelf());
  EXPECT_FLOAT_EQ(b.giftTimer, 0.f);
  Frame(0.5f);
  // The 0.25 s beyond 180 is not carried over. If it were, the ring would stand at 1 - 0.75 / 30.
  EXPECT_FLOAT_EQ(Ring(), 1.f - 0.5f / 30.f);
}

TEST_F(BattleMgrTest, TakingTheGiftTenSecondsInBringsTheNextOffer170SecondsLater) {
  BattleMgr& b = BattleMgr::Instance();
  Run(180.f);
  Run(10.f);
  // what the gift window does once the reward is paid
  CurrencyMgr::Instance().SetGold(CurrencyMgr::Instance().Gold() + CurrencyMgr::Instance().adGold);
  MainWindow::Instance()->EnableGift(false);
  // Counting resumes with giftTimer still at 10, because taking the gift does not clear it. The
  // wait therefore reaches 10 + 169.5 = 179.5 below, and the next frame completes it.
  b.canCount = true;
  EXPECT_EQ(CurrencyMgr::Instance().Gold(), 3000);
  EXPECT_FALSE(gift->ActiveSelf());
  Run(169.5f);
  EXPECT_FALSE(gift->ActiveSelf());
  Frame(0.5f);
  EXPECT_TRUE(gift->ActiveSelf());
}

TEST_F(BattleMgrTest, TimerRunsOnGameTimeInEveryState) {
  ll::Clock::Main().SetTimeScale(0.f);
  Run(200.f);
  EXPECT_FLOAT_EQ(BattleMgr::Instance().giftTimer, 0.f);
  ll::Clock::Main().SetTimeScale(2.f);
  // At double speed 90 s of frames make 180 s of game time.
  Run(90.f);
  EXPECT_TRUE(gift->ActiveSelf());
  ll::Clock::Main().SetTimeScale(1.f);
}

TEST_F(BattleMgrTest, BattleFlagsAndMessages) {
  BattleMgr& b = BattleMgr::Instance();
  GameStateMgr::Instance().curState = GameState::Main;
  b.GameOver(true);  // no battle: nothing changes
  EXPECT_EQ(GameStateMgr::Instance().curState, GameState::Main);
  EXPECT_FALSE(b.battleSuccess);
  int started = 0, reset = 0;
  struct Counter {
    int* n;
    void On(const msg::Empty&) { ++*n; }
  } onStart{&started}, onReset{&reset};
  // The bus is given the addresses of local objects, so both must be unregistered before this test
  // returns.
  Send::RegisterMsg<SendType::StartBattle, &Counter::On>(&onStart);
  Send::RegisterMsg<SendType::TotalReset, &Counter::On>(&onReset);
  b.StartBattle();
  EXPECT_TRUE(b.battleStart);
  EXPECT_EQ(started, 1);
  b.GameOver(true);
  EXPECT_FALSE(b.battleStart);
  EXPECT_TRUE(b.battleSuccess);
  EXPECT_EQ(GameStateMgr::Instance().curState, GameState::GameOver);
  b.Reset();
  EXPECT_EQ(reset, 1);
  Send::UnregisterMsg<SendType::StartBattle, &Counter::On>(&onStart);
  Send::UnregisterMsg<SendType::TotalReset, &Counter::On>(&onReset);
}

TEST_F(BattleMgrTest, WithoutAMainWindowTheTimerStillCycles) {
  // This takes away the window that SetUp opened, so gift must not be used from here on.
  ll::ResetEverything();
  BattleMgr& b = BattleMgr::Instance();
  for (int i = 0; i < 360; ++i) {
    ll::Clock::Main().Advance(0.5f);
    b.OnUpdate();
  }
  // 360 steps of 0.5 s make the full 180 s wait, and the 60 steps after it the 30 s offer. The
  // switch between them must not depend on a button being there.
  EXPECT_FALSE(b.canCount);
  for (int i = 0; i < 60; ++i) {
    ll::Clock::Main().Advance(0.5f);
    b.OnUpdate();
  }
  EXPECT_TRUE(b.canCount);
}

}  // namespace
