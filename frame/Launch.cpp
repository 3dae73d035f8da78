#include "frame/Launch.h"

#include <clocale>
#include <iterator>
#include <locale>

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
#include "frame/CoDelegator.h"
#include "frame/GameStateMgr.h"
#include "frame/ObjectPool.h"
#include "frame/RefDataMgr.h"
#include "frame/SaveWarning.h"
#include "frame/SettingsMgr.h"
#include "frame/SoundMgr.h"
#include "platform/core/Screen.h"
#include "sdkbundle/SDKBundle.h"
#include "world/AnimalMgr.h"
#include "world/BGMgr.h"
#include "world/CameraMgr.h"
#include "world/PlayerMgr.h"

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
  GameStateMgr::Instance().SwitchState(GameState::Loading);
  RefDataMgr::Instance().InitBasic();
  InitLogic();
}

void RunStartUpOrder(StartUpStep first, StartUpStep last) {
  using Step = void (*)();
  static constexpr Step kOrder[] = {
      [] { ObjectPool::Instance().Init(); },
      [] { GradeMgr::Instance().Init(); },
      [] { UpgradeMgr::Instance().Init(); },
      [] { CapacityMgr::Instance().Init(); },
      [] { CurrencyMgr::Instance().Init(); },
      [] { ScoreMgr::Instance().Init(); },
      [] { ShopMgr::Instance().Init(); },
      [] { FarmMgr::Instance().Init(); },
      [] { AnimalMgr::Instance().Init(); },
      [] { TaskMgr::Instance().Init(); },
      [] { SignMgr::Instance().Init(); },
      [] { SettingsMgr::Instance().Init(); },
      [] { LevelMgr::Instance().Init(); },
      [] { BGMgr::Instance().Init(); },
      [] {
        PlayerMgr::Instance().InitPlayer();
        PlayerMgr::Instance().InitMsg();
      },
      [] { CameraMgr::Instance()->Init(); },
  };
  static_assert(std::size(kOrder) == static_cast<size_t>(StartUpStep::Camera) + 1, "one entry per step");
  for (auto i = static_cast<size_t>(first); i <= static_cast<size_t>(last); ++i) kOrder[i]();
}

void Launch::InitLogic() {
  RunStartUpOrder();
  GameStateMgr::Instance().SwitchState(GameState::Main);
  // The music starts with the first frame of play, at the stored sound setting.
  if (SoundMgr* sound = GetGameObject().GetComponent<SoundMgr>()) sound->StartMusic();
  SDKBundle::OnGameStarted();
}

void Launch::Update() {
  PlayerMgr::Instance().OnUpdate();
  FarmMgr::Instance().OnUpdate();
  BattleMgr::Instance().OnUpdate();
}

void Launch::LateUpdate() { CameraMgr::Instance()->m_LateUpdate(); }

void Launch::ClearMsg() {
  PlayerMgr::Instance().ClearMsg();
  CurrencyMgr::Instance().Clear();
  CapacityMgr::Instance().Clear();
  BGMgr::Instance().ClearMsg();
}
