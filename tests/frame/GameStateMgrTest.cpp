// State switches: every switch closes the grouped windows, then opens the new state's window.
#include <gtest/gtest.h>

#include "frame/GameStateMgr.h"
#include "frame/Registration.h"
#include "frame/Send.h"
#include "platform/core/Log.h"
#include "tests/GameTest.h"
#include "tests/windows/WindowTestEnv.h"
#include "windows/BattleWindow.h"
#include "windows/WindowMgr.h"

namespace {
class GameStateMgrTest : public ll::test::GameTest {
 protected:
  GameStateMgr& gsm() { return GameStateMgr::Instance(); }
  WindowMgr& wm() { return WindowMgr::Instance(); }
};

struct BattleProbe {
  bool windowOpenAtStart{false};
  int starts{0};
  void OnStart(const msg::Empty&) {
    ++starts;
    windowOpenAtStart = WindowMgr::Instance().IsOpen("BattleWindow");
  }
};
}  // namespace

TEST_F(GameStateMgrTest, SwitchesOpenTheStateWindowAndRememberThePreviousState) {
  gsm().SwitchState(GameState::Loading);
  EXPECT_TRUE(wm().IsOpen("LoadingWindow"));
  gsm().SwitchState(GameState::Main);
  EXPECT_EQ(gsm().curState, GameState::Main);
  EXPECT_EQ(gsm().preState, GameState::Loading);
  EXPECT_FALSE(wm().IsOpen("LoadingWindow"));
  EXPECT_TRUE(wm().IsOpen("MainWindow"));
}

TEST_F(GameStateMgrTest, SameStateIsReportedAndStillCarriedOut) {
  gsm().SwitchState(GameState::Main);
  ll::LogCapture log;
  gsm().SwitchState(GameState::Main);
  EXPECT_TRUE(log.Contains(ll::LogLevel::Error, "The Same State, Please Check Code"));
  EXPECT_EQ(gsm().preState, GameState::Main);
  EXPECT_TRUE(wm().IsOpen("MainWindow"));
}

TEST_F(GameStateMgrTest, BattleOpensItsWindowBeforeTheBattleStarts) {
  BattleProbe probe;
  Send::RegisterMsg<SendType::StartBattle, &BattleProbe::OnStart>(&probe);
  gsm().SwitchState(GameState::Battle);
  EXPECT_EQ(probe.starts, 1);
  EXPECT_TRUE(probe.windowOpenAtStart);
}

TEST_F(GameStateMgrTest, NoneAndUndefinedCloseTheGroupedWindowsAndOpenNothing) {
  gsm().SwitchState(GameState::Main);
  gsm().SwitchState(GameState::None);
  EXPECT_FALSE(wm().IsOpen("MainWindow"));
  EXPECT_TRUE(wm().OpenList().empty());
  gsm().SwitchState(GameState::GameOver);
  ll::LogCapture log;
  gsm().SwitchState(static_cast<GameState>(7));
  EXPECT_TRUE(log.Contains(ll::LogLevel::Error, "Undefined:7"));
  EXPECT_EQ(static_cast<int>(gsm().curState), 7);
  EXPECT_FALSE(wm().IsOpen("GameOverWindow"));
}
