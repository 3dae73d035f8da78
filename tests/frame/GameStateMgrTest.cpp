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
  GameStateMgr& Mgr() { return GameStateMgr::Instance(); }
  WindowMgr& Windows() { return WindowMgr::Instance(); }
};

// Receives the StartBattle message and notes the window state at that moment. Looking after
// SwitchState returns could not tell which came first, because the window would be open in either
// order.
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
  Mgr().SwitchState(GameState::Loading);
  EXPECT_TRUE(Windows().IsOpen("LoadingWindow"));
  Mgr().SwitchState(GameState::Main);
  EXPECT_EQ(Mgr().curState, GameState::Main);
  // preState holds the state just left, so Loading followed by Main gives curState Main and
  // preState Loading.
  EXPECT_EQ(Mgr().preState, GameState::Loading);
  EXPECT_FALSE(Windows().IsOpen("LoadingWindow"));
  EXPECT_TRUE(Windows().IsOpen("MainWindow"));
}

TEST_F(GameStateMgrTest, SameStateIsReportedAndStillCarriedOut) {
  Mgr().SwitchState(GameState::Main);
  ll::LogCapture log;
  Mgr().SwitchState(GameState::Main);
  EXPECT_TRUE(log.Contains(ll::LogLevel::Error, "The Same State, Please Check Code"));
  // The repeated switch also moves curState into preState, so both now hold Main.
  EXPECT_EQ(Mgr().preState, GameState::Main);
  EXPECT_TRUE(Windows().IsOpen("MainWindow"));
}

TEST_F(GameStateMgrTest, BattleOpensItsWindowBeforeTheBattleStarts) {
  BattleProbe probe;
  // The probe must be registered before the switch, because the message is sent while SwitchState
  // runs.
  Send::RegisterMsg<SendType::StartBattle, &BattleProbe::OnStart>(&probe);
  Mgr().SwitchState(GameState::Battle);
  EXPECT_EQ(probe.starts, 1);
  EXPECT_TRUE(probe.windowOpenAtStart);
}

TEST_F(GameStateMgrTest, NoneAndUndefinedCloseTheGroupedWindowsAndOpenNothing) {
  Mgr().SwitchState(GameState::Main);
  Mgr().SwitchState(GameState::None);
  EXPECT_FALSE(Windows().IsOpen("MainWindow"));
  EXPECT_TRUE(Windows().OpenList().empty());
  Mgr().SwitchState(GameState::GameOver);
  ll::LogCapture log;
  // No window belongs to the value 7, yet the switch goes through: the number is logged, curState
  // keeps it, and the GameOver window opened by the switch before is closed.
  Mgr().SwitchState(static_cast<GameState>(7));
  EXPECT_TRUE(log.Contains(ll::LogLevel::Error, "Undefined:7"));
  EXPECT_EQ(static_cast<int>(Mgr().curState), 7);
  EXPECT_FALSE(Windows().IsOpen("GameOverWindow"));
}
