#include "economy/UpgradeMgr.h"

#include "economy/CapacityMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/EconomyMath.h"
#include "frame/LocalSave.h"

namespace {
// a × level + b, held inside the 32-bit range for levels written far beyond play.
int32_t Linear(int32_t a, int32_t level, int32_t b) { return econ::SaturatingAdd(b, static_cast<int64_t>(a) * level); }
}  // namespace

void UpgradeMgr::Init() {
  m_catchPower = LocalSave::GetInt(CATCH_POWER, 1);
  m_capacity = LocalSave::GetInt(CAPACITY, 1);
  m_moveSpeed = LocalSave::GetInt(MOVE_SPEED, 1);
  m_catchRange = LocalSave::GetInt(CATCH_RANGE, 1);
  m_rope = LocalSave::GetInt(ROPE, 1);
  m_extraPower = LocalSave::GetInt(EXTRA_POWER, 0);
  m_extraCapacity = LocalSave::GetInt(EXTRA_CAPACITY, 0);
  m_extraSpeed = LocalSave::GetInt(EXTRA_SPEED, 0);
  m_shopExtraPower = LocalSave::GetInt(SHOP_EXTRA_POWER, 0);
  m_blackShopCar = LocalSave::GetInt(BLACK_SHOP_CAR, 0);
  maxShopExtraPower = 10;
  Caculate();
  CaculatePrice();
}

void UpgradeMgr::Caculate() {
  m_finCapacity = econ::SaturatingAdd(8, 2 * (static_cast<int64_t>(m_capacity) + m_extraCapacity));
  m_finSpeed = econ::SaturatingAdd(10, static_cast<int64_t>(m_moveSpeed) + m_extraSpeed);
  m_finCatchPower = (0.1f * static_cast<float>(m_shopExtraPower) + 1.0f) *
                    static_cast<float>(static_cast<int64_t>(m_catchPower) + m_extraPower);
  m_finCatchRange = m_catchRange;
}

void UpgradeMgr::CaculatePrice() {
  powerPrice = Linear(3, m_catchPower, 15);
  capacityPrice = Linear(5, m_capacity, 30);
  speedPrice = Linear(5, m_moveSpeed, 30);
  rangePrice = 80;
  ropePrice = Linear(500, m_rope, 500);
  blackShopCarPrice = Linear(50000, m_blackShopCar, 50000);
}

bool UpgradeMgr::CheckMainAllCanBuy() const {
  const CurrencyMgr& c = CurrencyMgr::Instance();
  for (int32_t price : {powerPrice, capacityPrice, speedPrice, rangePrice, ropePrice})
    if (c.CheckCanBuy(PayType::Gold, price)) return true;
  return false;
}

void UpgradeMgr::PushCapacity() {
  CapacityMgr::Instance().RefreshCapacity(m_finCapacity);
  if (refreshCapacityHook) refreshCapacityHook(m_finCapacity);
}

void UpgradeMgr::SetCatchPower(int32_t value) {
  m_catchPower = value;
  LocalSave::SetInt(CATCH_POWER, value);
  Caculate();
  CaculatePrice();
}

void UpgradeMgr::SetCapacity(int32_t value) {
  m_capacity = value;
  LocalSave::SetInt(CAPACITY, value);
  Caculate();
  CaculatePrice();
  PushCapacity();
}

void UpgradeMgr::SetMoveSpeed(int32_t value) {
  m_moveSpeed = value;
  LocalSave::SetInt(MOVE_SPEED, value);
  Caculate();
  CaculatePrice();
}

void UpgradeMgr::SetCatchRange(int32_t value) {
  m_catchRange = value;
  LocalSave::SetInt(CATCH_RANGE, value);
  Caculate();
}

void UpgradeMgr::SetRope(int32_t value) {
  m_rope = value;
  LocalSave::SetInt(ROPE, value);
  CaculatePrice();
}

void UpgradeMgr::SetExtraPower(int32_t value) {
  m_extraPower = value;
  LocalSave::SetInt(EXTRA_POWER, value);
  Caculate();
}

void UpgradeMgr::SetExtraCapacity(int32_t value) {
  m_extraCapacity = value;
  LocalSave::SetInt(EXTRA_CAPACITY, value);
  Caculate();
  PushCapacity();
}

void UpgradeMgr::SetExtraSpeed(int32_t value) {
  m_extraSpeed = value;
  LocalSave::SetInt(EXTRA_SPEED, value);
  Caculate();
}

void UpgradeMgr::SetShopExtraPower(int32_t value) {
  m_shopExtraPower = value;
  LocalSave::SetInt(SHOP_EXTRA_POWER, value);
  Caculate();
}

void UpgradeMgr::SetBlackShopCar(int32_t value) {
  m_blackShopCar = value;
  LocalSave::SetInt(BLACK_SHOP_CAR, value);
  CaculatePrice();
}
