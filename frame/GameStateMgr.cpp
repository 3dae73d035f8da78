/*
 * Switches the top-level state: SwitchState records the old and new state, closes the window
 * groups and opens the new state's window, and for Battle also starts the battle. GameStateName
 * supplies the text for its error line.
 */
#include "frame/GameStateMgr.h"

#include <string>

#include "economy/BattleMgr.h"
#include "platform/core/Format.h"
#include "windows/BattleWindow.h"
#include "windows/GameOverWindow.h"
#include "windows/LoadingWindow.h"
#include "windows/MainWindow.h"
#include "windows/WindowMgr.h"

const char* GameStateName(GameState s) {
  switch (s) {
    case GameState::None:
      return "None";
    case GameState::Loading:
      return "Loading";
    case GameState::Main:
      return "Main";
    case GameState::Battle:
      return "Battle";
    case GameState::GameOver:
      return "GameOver";
  }
  // Reached only by a value without an enumerator, so callers must handle nullptr, as SwitchState
  // does by printing the number.
  return nullptr;
}

void GameStateMgr::SwitchState(GameState state) {
  if (state == curState) ll::LogError("The Same State, Please Check Code");
  preState = curState;
  // Set before any window closes or opens, so code run by those calls already reads the new state.
  curState = state;
  for (int g = 0; g < kGameStateCount; ++g) WindowMgr::Instance().CloseGroupWindow(g);
  switch (curState) {
    case GameState::None:
      break;
    case GameState::Loading:
      WindowMgr::Instance().OpenWindow<LoadingWindow>();
      break;
    case GameState::Main:
      WindowMgr::Instance().OpenWindow<MainWindow>();
      break;
    case GameState::Battle:
      WindowMgr::Instance().OpenWindow<BattleWindow>();
      BattleMgr::Instance().StartBattle();
      break;
    case GameState::GameOver:
      WindowMgr::Instance().OpenWindow<GameOverWindow>();
      break;
    default: {
      const char* name = GameStateName(curState);
      ll::LogError(std::string("Undefined:") + (name ? name : ll::ToText(static_cast<int32_t>(curState))));
      break;
    }
  }
}
