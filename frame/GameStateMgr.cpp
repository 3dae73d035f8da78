/*
 * Holds the game's top-level state. A switch records the old and new state, closes the windows of
 * all groups, then opens the new state's window, all through hooks installed from the layers
 * above.
 */
#include "frame/GameStateMgr.h"

#include <string>

#include "platform/core/Format.h"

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
  return nullptr;
}

void GameStateMgr::SwitchState(GameState state) {
  // Switching to the current state is logged but still carried out: preState then equals curState
  // and the hooks run again.
  if (state == curState) ll::LogError("The Same State, Please Check Code");
  preState = curState;
  curState = state;
  for (int g = 0; g < kGameStateCount; ++g) GameStateHooks::closeGroupWindow(g);
  switch (curState) {
    case GameState::None:
      break;
    case GameState::Loading:
    case GameState::Main:
    case GameState::GameOver:
      GameStateHooks::openStateWindow(curState);
      break;
    case GameState::Battle:
      GameStateHooks::openStateWindow(curState);
      GameStateHooks::startBattle();
      break;
    default: {
      const char* name = GameStateName(curState);
      ll::LogError(std::string("Undefined:") + (name ? name : ll::ToText(static_cast<int32_t>(curState))));
      break;
    }
  }
}
