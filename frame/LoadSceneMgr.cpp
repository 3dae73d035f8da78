/*
 * Loads scenes between two state switches: Loading first, the wanted state once the scene is in
 * place. The background form does its waiting in a routine.
 */
#include "frame/LoadSceneMgr.h"

#include "frame/CoDelegator.h"
#include "frame/Send.h"
#include "platform/scene/SceneLoader.h"

void LoadSceneMgr::LoadScene(const std::string& sceneName, GameState nextState, bool syn) {
  GameStateMgr::Instance().SwitchState(GameState::Loading);
  if (syn) {
    LoadSceneSyn(sceneName, nextState);
    return;
  }
  CoDelegator::StartRoutine(LoadSceneAsyn(sceneName, nextState), "LoadSceneAsyn");
}

void LoadSceneMgr::LoadSceneSyn(const std::string& sceneName, GameState nextState) {
  ll::SceneLoader::Load(sceneName);
  GameStateMgr::Instance().SwitchState(nextState);
}

// The name is taken by value: the routine outlives the call that started it, and a reference could
// dangle after the first wait.
ll::Routine LoadSceneMgr::LoadSceneAsyn(std::string sceneName, GameState nextState) {
  // A missing scene gives an operation that is already done: the state still moves on.
  std::shared_ptr<ll::SceneLoadOperation> op = ll::SceneLoader::LoadAsync(sceneName);
  while (true) {
    const float progress = op->Progress();
    // Tested before sending, so a load that is already done switches state without any
    // LoadingProgress.
    if (progress >= 1.f) {
      GameStateMgr::Instance().SwitchState(nextState);
      co_return;
    }
    Send::SendMsg<SendType::LoadingProgress>({progress});
    co_await ll::NextFrame{};
  }
}
