/*
 * Turns game time into stored gold at a pace set by two levels. Caculate caches the prices,
 * interval and amount, so Init and both level setters rerun it before OnUpdate relies on them.
 * OnUpdate fills NowGold and Collect empties it into the player's Gold, both through SetNowGold,
 * which announces the new value.
 */
#include "economy/FarmMgr.h"

#include <algorithm>

#include "economy/CurrencyMgr.h"
#include "economy/EconomyMath.h"
#include "economy/GradeMgr.h"
#include "frame/LocalSave.h"
#include "frame/Send.h"
#include "platform/core/Clock.h"

LL_STORED_KEYS(FarmMgr::DURATION, FarmMgr::QUANTITY, FarmMgr::NOW_GOLD)

void FarmMgr::Init() {
  m_duration.Load();
  m_quantity.Load();
  m_nowGold.Load();
  getTimer = 0.f;
  Caculate();
}

void FarmMgr::Caculate() {
  // Widened before subtracting, so even INT32_MIN cannot overflow.
  const int64_t d = static_cast<int64_t>(m_duration) - 1;
  const int64_t q = static_cast<int64_t>(m_quantity) - 1;
  durationPrice = econ::SaturatingAdd(100, 20 * d);
  quantityPrice = econ::SaturatingAdd(50, 25 * q);
  durationDescNow = econ::SaturatingAdd(120, -5 * d);
  // Level 20 gives 25 seconds; level 25 would give 0, and the floor keeps the divisor in OnUpdate
  // positive.
  if (durationDescNow < 1) durationDescNow = 5;
  quantityDescNow = econ::SaturatingAdd(10, 5 * q);
}

void FarmMgr::OnUpdate() {
  if (GradeMgr::Instance().CurGrade() < 2) return;
  getTimer += ll::Clock::Main().DeltaTime();
  if (getTimer >= static_cast<float>(durationDescNow)) {
    // Reset before FarmRate is sent, so a producing frame reports 0.
    getTimer = 0.f;
    SetNowGold(econ::SaturatingAdd(m_nowGold, quantityDescNow));
  }
  Send::SendMsg<SendType::FarmRate>({getTimer / static_cast<float>(durationDescNow)});
}

bool FarmMgr::CheckCanBuy(FarmType type) const {
  switch (type) {
    case FarmType::Quantity:
      return m_quantity < maxQuantity;
    case FarmType::Duration:
      return m_duration < maxDuration;
  }
  return false;
}

void FarmMgr::Collect() {
  CurrencyMgr& c = CurrencyMgr::Instance();
  // The farm only ever adds: a negative NowGold (a damaged store) collects nothing.
  c.SetGold(econ::SaturatingAdd(c.Gold(), std::max<int32_t>(m_nowGold, 0)));
  SetNowGold(0);
}

void FarmMgr::SetDuration(int32_t value) {
  m_duration.Set(value);
  Caculate();
}

void FarmMgr::SetQuantity(int32_t value) {
  m_quantity.Set(value);
  Caculate();
}

void FarmMgr::SetNowGold(int32_t value) {
  m_nowGold.Set(value);
  Send::SendMsg<SendType::RefreshNowGold>({value});
}
