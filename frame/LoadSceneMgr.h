// LoadSceneMgr: loads a scene by name, moving the game state through Loading to the state
// wanted. The background form runs as a routine on CoDelegator and sends LoadingProgress with
// the progress (below 1.0) once per frame until the scene is in place. Main thread only.
#pragma once
#include <string>

#include "frame/GameStateMgr.h"
#include "frame/Singleton.h"
#include "platform/routine/Routine.h"

class LoadSceneMgr : public Singleton<LoadSceneMgr> {
 public:
  void Init() {}
  void Clear() {}

  // SwitchState(Loading), then the scene "Scenes/" + sceneName: at once when `syn` (then
  // SwitchState(nextState)), else through the LoadSceneAsyn routine started on CoDelegator.
  // A missing scene logs its error line and the switch to nextState still happens.
  void LoadScene(const std::string& sceneName, GameState nextState, bool syn);
  // The synchronous step: loads the scene now, then SwitchState(nextState).
  void LoadSceneSyn(const std::string& sceneName, GameState nextState);
  // The background routine: starts the load, then every frame either switches to nextState
  // (progress 1.0, first checked in the frame it starts) or sends LoadingProgress and waits.
  ll::Routine LoadSceneAsyn(std::string sceneName, GameState nextState);
};
