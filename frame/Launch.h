// Launch: the entry component of the first scene. At creation it logs the start-up lines,
// fixes the number culture, adds the routine runner and the sound player to its object and
// survives scene changes; before its first frame it loads the tables and initialises every
// manager in a fixed order; every frame it drives the vehicle, the farm and the gift timer,
// and after every frame the camera. Main thread only.
#pragma once
#include <cstddef>

#include "frame/Hook.h"
#include "frame/Singleton.h"

// The managers' start-up steps in their binding order: each manager reads the values of the
// managers initialised before it.
enum class StartUpStep {
  ObjectPool,
  Grade,
  Upgrade,
  Capacity,
  Currency,
  Score,
  Shop,
  Farm,
  Animal,
  Task,
  Sign,
  Settings,
  Level,
  World,
  Player,  // InitPlayer, then InitMsg
  Camera,
};
constexpr size_t kStartUpStepCount = static_cast<size_t>(StartUpStep::Camera) + 1;

// What Launch calls in the folders above frame/, installed from the top (WireGame).
struct LaunchHooks {
  // Runs one step of the start-up order on its manager.
  static inline ll::Hook<void(StartUpStep)> startUpStep;
  // Per frame, in this order: PlayerMgr.OnUpdate, FarmMgr.OnUpdate, BattleMgr.OnUpdate.
  static inline ll::Hook<void()> playerUpdate;
  static inline ll::Hook<void()> farmUpdate;
  static inline ll::Hook<void()> giftUpdate;
  // After every frame: CameraMgr.m_LateUpdate.
  static inline ll::Hook<void()> cameraLateUpdate;
  // PlayerMgr.ClearMsg, CurrencyMgr.Clear, CapacityMgr.Clear, BGMgr.ClearMsg, in this order.
  static inline ll::Hook<void()> clearMsg;
  // SDKBundle.OnGameStarted, the last start-up step.
  static inline ll::Hook<void()> gameStarted;
};

// Initialises the managers from `first` to `last`, in the start-up order. Launch runs all of
// them after loading the tables; a test that needs part of a game starts the same stretch.
void RunStartUpOrder(StartUpStep first = StartUpStep::ObjectPool, StartUpStep last = StartUpStep::Camera);

class Launch : public SingletonComponent<Launch> {
 public:
  // Creation steps (the duplicate check of the singleton base does not run for Launch).
  void Awake() override;
  // Before the first frame.
  void Start() override;
  // Per-frame driver: PlayerMgr, FarmMgr, BattleMgr.
  void Update() override;
  // After every frame: the camera.
  void LateUpdate() override;
  // Tear-down of the message listeners; nothing in the game calls it.
  void ClearMsg();

 private:
  void InitClient();
  void InitLogic();
};
