/*
 * Turns stored upgrade levels into the final vehicle values and Gold prices that other code reads
 * as plain fields. Init loads the levels and derives both sets; after that, each setter stores its
 * level and reruns just the calculations that depend on it. The two capacity setters then push the
 * new total outward, which must come after Caculate.
 */
#include "economy/UpgradeMgr.h"

#include "economy/CapacityMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/EconomyMath.h"
#include "frame/LocalSave.h"

using econ::Linear;

LL_STORED_KEYS(UpgradeMgr::CATCH_POWER, UpgradeMgr::CAPACITY, UpgradeMgr::MOVE_SPEED, UpgradeMgr::CATCH_RANGE,
               UpgradeMgr::ROPE, UpgradeMgr::EXTRA_POWER, UpgradeMgr::EXTRA_CAPACITY, UpgradeMgr::EXTRA_SPEED,
               UpgradeMgr::SHOP_EXTRA_POWER, UpgradeMgr::BLACK_SHOP_CAR)

void UpgradeMgr::Init() {
  m_catchPower.Load();
  m_capacity.Load();
  m_moveSpeed.Load();
  m_catchRange.Load();
  m_rope.Load();
  m_extraPower.Load();
  m_extraCapacity.Load();
  m_extraSpeed.Load();
  m_shopExtraPower.Load();
  m_blackShopCar.Load();
  maxShopExtraPower = 10;
  Caculate();
  CaculatePrice();
}

void UpgradeMgr::Caculate() {
  // Widening to 64 bits keeps the sum of two large levels from wrapping. Levels 3 and 2 give 8 + 2
  // * 5 = 18.
  m_finCapacity = econ::SaturatingAdd(8, 2 * (static_cast<int64_t>(m_capacity) + m_extraCapacity));
  m_finSpeed = econ::SaturatingAdd(10, static_cast<int64_t>(m_moveSpeed) + m_extraSpeed);
  // The shop bonus multiplies the combined levels: bonus 5 with levels 4 and 2 gives 1.5 * 6 = 9.
  m_finCatchPower = (0.1f * static_cast<float>(m_shopExtraPower) + 1.0f) *
                    static_cast<float>(static_cast<int64_t>(m_catchPower) + m_extraPower);
  m_finCatchRange = m_catchRange;
}

void UpgradeMgr::CaculatePrice() {
  // A level of 1 costs 3 * 1 + 15 = 18.
  powerPrice = Linear(3, m_catchPower, 15);
  capacityPrice = Linear(5, m_capacity, 30);
  speedPrice = Linear(5, m_moveSpeed, 30);
  rangePrice = 80;
  ropePrice = Linear(500, m_rope, 500);
  blackShopCarPrice = Linear(50000, m_blackShopCar, 50000);
}

bool UpgradeMgr::CheckMainAllCanBuy() const {
  const CurrencyMgr& c = CurrencyMgr::Instance();
  // blackShopCarPrice is not among the prices tested.
  for (int32_t price : {powerPrice, capacityPrice, speedPrice, rangePrice, ropePrice})
    if (c.CheckCanBuy(PayType::Gold, price)) return true;
  return false;
}

void UpgradeMgr::PushCapacity() {
  CapacityMgr::Instance().RefreshCapacity(m_finCapacity);
  // Calling an empty std::function would throw, hence the test.
  if (refreshCapacityHook) refreshCapacityHook(m_finCapacity);
}

void UpgradeMgr::SetCatchPower(int32_t value) {
  m_catchPower.Set(value);
  Caculate();
  CaculatePrice();
}

void UpgradeMgr::SetCapacity(int32_t value) {
  m_capacity.Set(value);
  Caculate();
  CaculatePrice();
  PushCapacity();
}

void UpgradeMgr::SetMoveSpeed(int32_t value) {
  m_moveSpeed.Set(value);
  Caculate();
  CaculatePrice();
}

void UpgradeMgr::SetCatchRange(int32_t value) {
  m_catchRange.Set(value);
  // The range price is constant, so prices need no refresh.
  Caculate();
}

void UpgradeMgr::SetRope(int32_t value) {
  m_rope.Set(value);
  // No final value reads the rope level.
  CaculatePrice();
}

void UpgradeMgr::SetExtraPower(int32_t value) {
  m_extraPower.Set(value);
  Caculate();
}

void UpgradeMgr::SetExtraCapacity(int32_t value) {
  m_extraCapacity.Set(value);
  // Extra levels raise the total without raising capacityPrice.
  Caculate();
  PushCapacity();
}

void UpgradeMgr::SetExtraSpeed(int32_t value) {
  m_extraSpeed.Set(value);
  Caculate();
}

void UpgradeMgr::SetShopExtraPower(int32_t value) {
  m_shopExtraPower.Set(value);
  Caculate();
}

void UpgradeMgr::SetBlackShopCar(int32_t value) {
  m_blackShopCar.Set(value);
  CaculatePrice();
}
