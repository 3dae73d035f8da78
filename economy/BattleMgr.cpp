/*
 * OnUpdate runs one timer through two alternating phases, while StartBattle arms GameOver, which
 * then works once per battle.
 */
#include "economy/BattleMgr.h"

#include "frame/GameStateMgr.h"
#include "frame/Send.h"
#include "platform/core/Clock.h"

void BattleMgr::OnUpdate() {
  giftTimer += ll::Clock::Main().DeltaTime();
  if (canCount) {
    if (giftTimer >= giftDuration) {
      GiftHooks::enableGift(true);
      canCount = false;
      giftTimer = 0.f;  // the overshoot is dropped
    }
  } else {
    // 7.5 s into a 30 s offer the fill is 0.75. It is sent before the end check, so the last one
    // can fall below 0.
    GiftHooks::refreshGiftFill(1.f - giftTimer / giftEnableTime);
    if (giftTimer >= giftEnableTime) {
      GiftHooks::enableGift(false);
      canCount = true;
      giftTimer = 0.f;
    }
  }
}

void BattleMgr::StartBattle() {
  battleStart = true;
  Send::SendMsg<SendType::StartBattle>();
}

void BattleMgr::GameOver(bool success) {
  if (!battleStart) return;
  battleStart = false;
  battleSuccess = success;
  GameStateMgr::Instance().SwitchState(GameState::GameOver);
}

void BattleMgr::Reset() { Send::SendMsg<SendType::TotalReset>(); }
