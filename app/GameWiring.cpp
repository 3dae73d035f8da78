/*
 * Fills the hook slots that lower layers call through, so that those layers need not include the
 * managers and windows used here. WireGame registers the component types and then installs the
 * hooks in four groups: launch, game state, gift button and world link. The installed functions
 * look up their manager or window when they are called, so installing them does not itself reach
 * for any manager. After that, control enters from the hooks: Launch drives the start-up steps and
 * per-frame updates, and state changes open and close windows.
 */
#include "app/GameWiring.h"

#include "economy/BattleMgr.h"
#include "economy/CapacityMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/FarmMgr.h"
#include "economy/GradeMgr.h"
#include "economy/LevelMgr.h"
#include "economy/ScoreMgr.h"
#include "economy/ShopMgr.h"
#include "economy/SignMgr.h"
#include "economy/TaskMgr.h"
#include "economy/UpgradeMgr.h"
#include "frame/GameStateMgr.h"
#include "frame/Launch.h"
#include "frame/ObjectPool.h"
#include "frame/Registration.h"
#include "frame/SettingsMgr.h"
#include "sdkbundle/SDKBundle.h"
#include "windows/BattleWindow.h"
#include "windows/GameOverWindow.h"
#include "windows/LoadingWindow.h"
#include "windows/MainWindow.h"
#include "windows/WindowMgr.h"
#include "windows/WorldLink.h"
#include "world/AnimalMgr.h"
#include "world/BGMgr.h"
#include "world/CameraMgr.h"
#include "world/PlayerMgr.h"

namespace {

// One step of the start-up order; the order itself is Launch's (RunStartUpOrder).
void RunStartUpStep(StartUpStep step) {
  // There is no default case: a StartUpStep added without a case here would pass through and start
  // nothing.
  switch (step) {
    case StartUpStep::ObjectPool:
      ObjectPool::Instance().Init();
      break;
    case StartUpStep::Grade:
      GradeMgr::Instance().Init();
      break;
    case StartUpStep::Upgrade:
      UpgradeMgr::Instance().Init();
      break;
    case StartUpStep::Capacity:
      CapacityMgr::Instance().Init();
      break;
    case StartUpStep::Currency:
      CurrencyMgr::Instance().Init();
      break;
    case StartUpStep::Score:
      ScoreMgr::Instance().Init();
      break;
    case StartUpStep::Shop:
      ShopMgr::Instance().Init();
      break;
    case StartUpStep::Farm:
      FarmMgr::Instance().Init();
      break;
    case StartUpStep::Animal:
      AnimalMgr::Instance().Init();
      break;
    case StartUpStep::Task:
      TaskMgr::Instance().Init();
      break;
    case StartUpStep::Sign:
      SignMgr::Instance().Init();
      break;
    case StartUpStep::Settings:
      SettingsMgr::Instance().Init();
      break;
    case StartUpStep::Level:
      LevelMgr::Instance().Init();
      break;
    case StartUpStep::World:
      BGMgr::Instance().Init();
      break;
    case StartUpStep::Player:
      // The one step with two calls: the player is set up before its messages are.
      PlayerMgr::Instance().InitPlayer();
      PlayerMgr::Instance().InitMsg();
      break;
    case StartUpStep::Camera:
      CameraMgr::Instance()->Init();
      break;
  }
}

// Opens the window that belongs to a state. None has no window, and closing the previous ones is
// left to the closeGroupWindow hook.
void OpenStateWindow(GameState state) {
  switch (state) {
    case GameState::Loading:
      WindowMgr::Instance().OpenWindow<LoadingWindow>();
      break;
    case GameState::Main:
      WindowMgr::Instance().OpenWindow<MainWindow>();
      break;
    case GameState::Battle:
      WindowMgr::Instance().OpenWindow<BattleWindow>();
      break;
    case GameState::GameOver:
      WindowMgr::Instance().OpenWindow<GameOverWindow>();
      break;
    case GameState::None:
      break;
  }
}

void InstallLaunchHooks() {
  LaunchHooks::startUpStep.Install(&RunStartUpStep);
  LaunchHooks::playerUpdate.Install([] { PlayerMgr::Instance().OnUpdate(); });
  LaunchHooks::farmUpdate.Install([] { FarmMgr::Instance().OnUpdate(); });
  // The gift's frame update is served by BattleMgr, the same manager that startBattle calls.
  LaunchHooks::giftUpdate.Install([] { BattleMgr::Instance().OnUpdate(); });
  LaunchHooks::cameraLateUpdate.Install([] { CameraMgr::Instance()->m_LateUpdate(); });
  // Only these four managers are cleared through this hook. A manager that comes to need clearing
  // at the same moment has to be added here.
  LaunchHooks::clearMsg.Install([] {
    PlayerMgr::Instance().ClearMsg();
    CurrencyMgr::Instance().Clear();
    CapacityMgr::Instance().Clear();
    BGMgr::Instance().ClearMsg();
  });
  LaunchHooks::gameStarted.Install([] { SDKBundle::OnGameStarted(); });
}

void InstallGameStateHooks() {
  GameStateHooks::closeGroupWindow.Install([](int group) { WindowMgr::Instance().CloseGroupWindow(group); });
  GameStateHooks::openStateWindow.Install(&OpenStateWindow);
  GameStateHooks::startBattle.Install([] { BattleMgr::Instance().StartBattle(); });
}

void InstallGiftHooks() {
  GiftHooks::enableGift.Install([](bool enable) {
    // The main window may not exist when the gift state changes; the call is then dropped and not
    // kept for later. A window opened afterwards has to fetch the state by itself.
    if (MainWindow* hud = MainWindow::Instance()) hud->EnableGift(enable);
  });
  GiftHooks::refreshGiftFill.Install([](float fill) {
    if (MainWindow* hud = MainWindow::Instance()) hud->RefreshGiftFill(fill);
  });
}

void InstallWorldLink() {
  WorldLink::setPlayerCanCtrl.Install([](bool enable) { PlayerMgr::Instance().SetCtrl(enable); });
  WorldLink::playerCanCtrl.Install([] { return PlayerMgr::Instance().canCtrl; });
  WorldLink::cameraEuler.Install([] {
    // Existing is used instead of Instance so that asking for the angles does not create the
    // camera manager. Until the camera is set up the answer is zero angles, which callers cannot
    // tell from a camera that really has no rotation.
    const CameraMgr* camera = CameraMgr::Existing();
    return camera && camera->IsSetUp() ? camera->GetCameraEuler() : glm::vec3(0.f);
  });
}

}  // namespace

void WireGame() {
  RegisterAllComponents();
  InstallLaunchHooks();
  InstallGameStateHooks();
  InstallGiftHooks();
  InstallWorldLink();
}
