// GameStateMgr: the game's top-level state and the window that belongs to each state.
// SwitchState is the only way the state changes. Main thread only.
#pragma once
#include <cstdint>

#include "frame/Hook.h"
#include "frame/Singleton.h"

enum class GameState : int32_t { None = 0, Loading = 1, Main = 2, Battle = 3, GameOver = 4 };
constexpr int kGameStateCount = 5;

// What a state switch calls in the folders above frame/, installed from the top (WireGame).
struct GameStateHooks {
  // WindowMgr.CloseGroupWindow(group).
  static inline ll::Hook<void(int)> closeGroupWindow;
  // Opens the window of the state: LoadingWindow, MainWindow, BattleWindow or GameOverWindow.
  static inline ll::Hook<void(GameState)> openStateWindow;
  // BattleMgr.StartBattle, after the battle window opened.
  static inline ll::Hook<void()> startBattle;
};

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
