// BattleMgr: the periodic gift offer of the heads-up display, and the two flags of a battle.
// Two alternating phases on game time: counting (giftDuration, 180 s) then offering
// (giftEnableTime, 30 s) while the main window shows the gift button with its countdown ring.
// Nothing is stored. Main thread only.
#pragma once
#include "frame/Hook.h"
#include "frame/Singleton.h"

// The gift timer's calls into the main window, installed from the top (WireGame); without a
// main window they do nothing.
struct GiftHooks {
  // MainWindow.EnableGift: true shows the gift button with its ring full, false hides it.
  static inline ll::Hook<void(bool)> enableGift;
  // MainWindow.RefreshGiftFill: the countdown ring's fill, 1 down to 0.
  static inline ll::Hook<void(float)> refreshGiftFill;
};

class BattleMgr : public Singleton<BattleMgr> {
 public:
  void Init() {}
  void Clear() {}

  // The gift timer, once per frame (Launch), with the frame's game time.
  void OnUpdate();
  // Sets battleStart and sends StartBattle (empty payload). Called on entering state Battle.
  void StartBattle();
  // Only while a battle runs: clears battleStart, keeps `success` and switches to GameOver.
  void GameOver(bool success);
  // Sends TotalReset (empty payload).
  void Reset();

  bool canCount{true};         // counting towards the next offer; false while offering
  float giftDuration{180.f};   // seconds from the end of one offer to the next
  float giftEnableTime{30.f};  // seconds an offer stays on screen
  float giftTimer{0.f};        // seconds in the current phase
  bool battleStart{false};
  bool battleSuccess{false};
};
