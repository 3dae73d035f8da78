/*
 * Runs a two-phase timer that shows and hides the gift button, and passes the start, end and reset
 * of a battle on as messages or a state switch.
 */
#include "economy/BattleMgr.h"

#include "frame/GameStateMgr.h"
#include "frame/Send.h"
#include "platform/core/Clock.h"
#include "windows/MainWindow.h"

void BattleMgr::OnUpdate() {
  giftTimer += ll::Clock::Main().DeltaTime();
  MainWindow* hud = MainWindow::Instance();
  if (canCount) {
    if (giftTimer >= giftDuration) {
      if (hud) hud->EnableGift(true);
      canCount = false;
      giftTimer = 0.f;  // the overshoot is dropped
    }
  } else {
    // The ring empties as the offer ages: 7.5 of 30 seconds gives a fill of 0.75.
    if (hud) hud->RefreshGiftFill(1.f - giftTimer / giftEnableTime);
    if (giftTimer >= giftEnableTime) {
      if (hud) hud->EnableGift(false);
      canCount = true;
      giftTimer = 0.f;
    }
  }
}

void BattleMgr::StartBattle() {
  battleStart = true;
  Send::SendMsg(SendType::StartBattle, MsgArgs{});
}

void BattleMgr::GameOver(bool success) {
  // A second call for the same battle is ignored, so the first result stands.
  if (!battleStart) return;
  battleStart = false;
  battleSuccess = success;
  GameStateMgr::Instance().SwitchState(GameState::GameOver);
}

void BattleMgr::Reset() { Send::SendMsg(SendType::TotalReset, MsgArgs{}); }
