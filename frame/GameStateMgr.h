// GameStateMgr: the game's top-level state and the window that belongs to each state.
// SwitchState is the only way the state changes. Main thread only.
#pragma once
#include <cstdint>

#include "frame/Singleton.h"

enum class GameState : int32_t { None = 0, Loading = 1, Main = 2, Battle = 3, GameOver = 4 };
constexpr int kGameStateCount = 5;

class GameStateMgr : public Singleton<GameStateMgr> {
 public:
  void Init() {}
  void Clear() {}
  // Closes the windows of groups 0..4, then opens the new state's window.
  void SwitchState(GameState state);

  GameState curState{GameState::None};
  GameState preState{GameState::None};
};

const char* GameStateName(GameState s);
