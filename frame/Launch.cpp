#include "frame/Launch.h"

#include <clocale>
#include <locale>

#include "frame/CoDelegator.h"
#include "frame/GameStateMgr.h"
#include "frame/RefDataMgr.h"
#include "frame/SaveWarning.h"
#include "frame/SoundMgr.h"
#include "platform/core/Assert.h"
#include "platform/core/Screen.h"

void Launch::Awake() {
  ll::LogInfo(" Launch Awake Begin......");
  ll::LogInfo(" OrbFrameWork Version:0.1.5");
  // Number and date texts use the en-US forms whatever the machine's language: the engine's
  // own formatting ignores the locale, and the C library's is pinned here for anything else.
  std::setlocale(LC_ALL, "C");
  std::locale::global(std::locale::classic());
  if (!GetGameObject().GetComponent<CoDelegator>()) GetGameObject().AddComponent<CoDelegator>();
  if (!GetGameObject().GetComponent<SoundMgr>()) GetGameObject().AddComponent<SoundMgr>();
  SaveWarning::Install();  // tells the player when progress cannot be saved
  ll::Screen::SetSleepTimeout(ll::Screen::NeverSleep);
  GetGameObject().DontDestroyOnLoad();
  _Instance = this;
}

void Launch::Start() { InitClient(); }

void Launch::InitClient() {
  // The loading window is opened before the table work begins, and the managers start only after
  // the tables are loaded.
  GameStateMgr::Instance().SwitchState(GameState::Loading);
  RefDataMgr::Instance().InitBasic();
  InitLogic();
}

void RunStartUpOrder(StartUpStep first, StartUpStep last) {
  // Without the wiring of the top no manager would start: a build or a test that forgot it.
  LL_ASSERT(LaunchHooks::startUpStep.Installed());
  for (auto i = static_cast<size_t>(first); i <= static_cast<size_t>(last); ++i) {
    LaunchHooks::startUpStep(static_cast<StartUpStep>(i));
  }
}

void Launch::InitLogic() {
  RunStartUpOrder();
  GameStateMgr::Instance().SwitchState(GameState::Main);
  // The music starts with the first frame of play, at the stored sound setting.
  if (SoundMgr* sound = GetGameObject().GetComponent<SoundMgr>()) sound->StartMusic();
  LaunchHooks::gameStarted();
}

void Launch::Update() {
  LaunchHooks::playerUpdate();
  LaunchHooks::farmUpdate();
  LaunchHooks::giftUpdate();
}

void Launch::LateUpdate() { LaunchHooks::cameraLateUpdate(); }

void Launch::ClearMsg() { LaunchHooks::clearMsg(); }
