// UpgradeMgr: every level that improves the vehicle (five Gold upgrades, three black-market
// upgrades and the black-market car, the shop's catch power bonus), the final values the
// driving and catching code reads, and the price of each Gold upgrade. Levels are stored at
// every change; final values and prices are recomputed, never stored. Main thread only.
//
// Index: levels (getters/setters), final values, prices, Init/Caculate/CaculatePrice,
//        CheckMainAllCanBuy, refreshCapacityHook (the main window's capacity text).
#pragma once
#include <cstdint>
#include <functional>

#include "frame/LocalSave.h"
#include "frame/Singleton.h"

class UpgradeMgr : public Singleton<UpgradeMgr> {
 public:
  // The five Gold upgrades have no upper limit; the black market's and the shop's are capped.
  static constexpr ll::StoredKey CATCH_POWER{"CatchPower", ll::StoredType::Integer, 1, 1, ll::kStoredMax};
  static constexpr ll::StoredKey CAPACITY{"Capacity", ll::StoredType::Integer, 1, 1, ll::kStoredMax};
  static constexpr ll::StoredKey MOVE_SPEED{"MoveSpeed", ll::StoredType::Integer, 1, 1, ll::kStoredMax};
  static constexpr ll::StoredKey CATCH_RANGE{"CatchRange", ll::StoredType::Integer, 1, 1, ll::kStoredMax};
  static constexpr ll::StoredKey ROPE{"Rope", ll::StoredType::Integer, 1, 1, ll::kStoredMax};
  static constexpr ll::StoredKey EXTRA_POWER{"ExtraPower", ll::StoredType::Integer, 0, 0, 10};
  static constexpr ll::StoredKey EXTRA_CAPACITY{"ExtraCapacity", ll::StoredType::Integer, 0, 0, 10};
  static constexpr ll::StoredKey EXTRA_SPEED{"ExtraSpeed", ll::StoredType::Integer, 0, 0, 10};
  // The words are swapped in the key.
  static constexpr ll::StoredKey SHOP_EXTRA_POWER{"ShopPowerExtra", ll::StoredType::Integer, 0, 0, 10};
  static constexpr ll::StoredKey BLACK_SHOP_CAR{"BlackShopCar", ll::StoredType::Integer, 0, 0, 5};

  // Reads the ten levels (defaults 1 for the five Gold upgrades, 0 for the rest), sets
  // maxShopExtraPower to 10, recomputes final values and prices. Sends nothing. Called by Launch.
  void Init();
  void Clear() {}
  // Recomputes m_finCapacity, m_finSpeed, m_finCatchPower, m_finCatchRange from the levels.
  void Caculate();
  // Recomputes the six Gold prices from the levels.
  void CaculatePrice();
  // True when Gold affords the power, capacity, speed, range or rope price (first success wins).
  bool CheckMainAllCanBuy() const;

  // Level getters and setters. Each setter stores the level, writes its key, then recomputes
  // what depends on it; the capacity setters also pass m_finCapacity to CapacityMgr and then to
  // refreshCapacityHook. No message is sent.
  int32_t CatchPower() const { return m_catchPower; }
  void SetCatchPower(int32_t value);
  int32_t Capacity() const { return m_capacity; }
  void SetCapacity(int32_t value);
  int32_t MoveSpeed() const { return m_moveSpeed; }
  void SetMoveSpeed(int32_t value);
  int32_t CatchRange() const { return m_catchRange; }
  void SetCatchRange(int32_t value);
  int32_t Rope() const { return m_rope; }
  void SetRope(int32_t value);
  int32_t ExtraPower() const { return m_extraPower; }
  void SetExtraPower(int32_t value);
  int32_t ExtraCapacity() const { return m_extraCapacity; }
  void SetExtraCapacity(int32_t value);
  int32_t ExtraSpeed() const { return m_extraSpeed; }
  void SetExtraSpeed(int32_t value);
  int32_t ShopExtraPower() const { return m_shopExtraPower; }
  void SetShopExtraPower(int32_t value);
  int32_t BlackShopCar() const { return m_blackShopCar; }
  void SetBlackShopCar(int32_t value);

  // Caps (not stored).
  int32_t maxExtraPower{10};
  int32_t maxExtraCapacity{10};
  int32_t maxExtraSpeed{10};
  int32_t maxBlackShopCar{5};
  int32_t maxShopExtraPower{0};  // 10 once Init ran

  // Final values.
  int32_t m_finCapacity{0};    // 2 × (Capacity + ExtraCapacity) + 8
  int32_t m_finSpeed{0};       // MoveSpeed + ExtraSpeed + 10
  float m_finCatchPower{0.f};  // (0.1 × ShopExtraPower + 1) × (CatchPower + ExtraPower)
  int32_t m_finCatchRange{0};  // CatchRange

  // Gold prices of the next level.
  int32_t powerPrice{0};         // 3 × CatchPower + 15
  int32_t capacityPrice{0};      // 5 × Capacity + 30
  int32_t speedPrice{0};         // 5 × MoveSpeed + 30
  int32_t rangePrice{0};         // 80
  int32_t ropePrice{0};          // 500 × Rope + 500
  int32_t blackShopCarPrice{0};  // 50000 × BlackShopCar + 50000

  // Set by the main window: redraws its capacity text after a capacity purchase (the argument
  // is the new m_finCapacity). Empty while no main window exists.
  std::function<void(int32_t)> refreshCapacityHook;

 private:
  // Tells the cargo manager and the main window about a new m_finCapacity.
  void PushCapacity();

  Persisted<int32_t> m_catchPower{CATCH_POWER};
  Persisted<int32_t> m_capacity{CAPACITY};
  Persisted<int32_t> m_moveSpeed{MOVE_SPEED};
  Persisted<int32_t> m_catchRange{CATCH_RANGE};
  Persisted<int32_t> m_rope{ROPE};
  Persisted<int32_t> m_extraPower{EXTRA_POWER};
  Persisted<int32_t> m_extraCapacity{EXTRA_CAPACITY};
  Persisted<int32_t> m_extraSpeed{EXTRA_SPEED};
  Persisted<int32_t> m_shopExtraPower{SHOP_EXTRA_POWER};
  Persisted<int32_t> m_blackShopCar{BLACK_SHOP_CAR};
};
