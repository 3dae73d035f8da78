// FarmMgr: the farm's gold production. From grade 2 on, every durationDescNow seconds of game
// time the farm adds quantityDescNow Gold to NowGold, which the farm window collects. Two
// upgrades (Duration, Quantity) shorten the interval and raise the amount. Main thread only.
#pragma once
#include <cstdint>

#include "frame/EconomyTypes.h"
#include "frame/LocalSave.h"
#include "frame/Singleton.h"

class FarmMgr : public Singleton<FarmMgr> {
 public:
  // The levels run from 1 to their caps (maxDuration, maxQuantity).
  static constexpr ll::StoredKey DURATION{"Duration", ll::StoredType::Integer, 1, 1, 20};
  static constexpr ll::StoredKey QUANTITY{"Quantity", ll::StoredType::Integer, 1, 1, 50};
  static constexpr ll::StoredKey NOW_GOLD{"NowGold", ll::StoredType::Integer, 0, 0, ll::kStoredMax};

  // Reads the levels and NowGold straight into the fields (no message), getTimer = 0, then
  // Caculate. Called by Launch.
  void Init();
  void Clear() {}
  // Recomputes the two prices, the interval and the amount from the levels.
  void Caculate();
  // Per-frame production step (called by Launch): nothing below grade 2; otherwise advances
  // getTimer by the frame's game time, produces once when the interval is reached (the
  // overshoot is dropped) and sends FarmRate (getTimer / interval).
  void OnUpdate();
  // False when the level of `type` is at its cap (price not checked); false for other values.
  bool CheckCanBuy(FarmType type) const;
  // Gold += NowGold (one GoldChange, no gold bonus; nothing for a negative NowGold), then
  // NowGold = 0 (one RefreshNowGold).
  void Collect();

  int32_t Duration() const { return m_duration; }
  // Stores the level, Caculate, writes "Duration". No message.
  void SetDuration(int32_t value);
  int32_t Quantity() const { return m_quantity; }
  // Stores the level, Caculate, writes "Quantity". No message.
  void SetQuantity(int32_t value);
  int32_t NowGold() const { return m_nowGold; }
  // Stores, writes "NowGold", sends RefreshNowGold (new value).
  void SetNowGold(int32_t value);

  int32_t DurationPrice() const { return durationPrice; }
  int32_t QuantityPrice() const { return quantityPrice; }
  int32_t DurationDescNow() const { return durationDescNow; }
  int32_t QuantityDescNow() const { return quantityDescNow; }

  int32_t maxDuration{20};
  int32_t maxQuantity{50};
  int32_t durationPrice{0};    // 100 + 20 × (Duration − 1)
  int32_t quantityPrice{0};    // 50 + 25 × (Quantity − 1)
  int32_t durationDescNow{0};  // 120 − 5 × (Duration − 1) seconds; 5 when below 1
  int32_t quantityDescNow{0};  // 10 + 5 × (Quantity − 1) Gold
  float getTimer{0.f};

 private:
  Persisted<int32_t> m_duration{DURATION};
  Persisted<int32_t> m_quantity{QUANTITY};
  Persisted<int32_t> m_nowGold{NOW_GOLD};
};
