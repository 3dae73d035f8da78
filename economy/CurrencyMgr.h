// CurrencyMgr: the three balances (Gold, Fur, Diamond), the value of the unsold cargo (the
// three offsets), the bought gold bonus level and the gift reward. Every balance is stored at
// every change and announced on the bus. Sums that would leave the 32-bit range stay at its
// end.
//
// Money in flight: a sold animal's Gold, Fur and Diamond leave the cargo value when it leaves
// the cage and reach the balances only when its coins land (a second or two later). Meanwhile
// they are held in a stored ledger ("InFlightGold", "InFlightFur", "InFlightDiamond", keys of
// this game beside the cage's): the sale adds to it in the batch that takes the animal out of
// the cage, a landing coin pays and takes its amount out in one batch, and Init pays out what a
// killed or closed game left in it (with the gold bonus, as the coins would have) and empties
// it in the same batch. So a coin is paid once, and never lost. Main thread only.
#pragma once
#include <cstdint>

#include "frame/EconomyTypes.h"
#include "frame/LocalSave.h"
#include "frame/Send.h"
#include "frame/Singleton.h"

class CurrencyMgr : public Singleton<CurrencyMgr> {
 public:
  static constexpr ll::StoredKey GOLD{"Gold", ll::StoredType::Integer, 0, 0, ll::kStoredMax};
  static constexpr ll::StoredKey FUR{"Fur", ll::StoredType::Integer, 0, 0, ll::kStoredMax};
  static constexpr ll::StoredKey DIAMOND{"Diamond", ll::StoredType::Integer, 0, 0, ll::kStoredMax};
  static constexpr ll::StoredKey EXTRA_GOLD{"ExtraGold", ll::StoredType::Integer, 0, 0, 10};
  static constexpr ll::StoredKey OFFSET_GOLD{"OffsetGold", ll::StoredType::Integer, 0, 0, ll::kStoredMax};
  static constexpr ll::StoredKey OFFSET_FUR{"OffsetFur", ll::StoredType::Integer, 0, 0, ll::kStoredMax};
  static constexpr ll::StoredKey OFFSET_DIAMOND{"OffsetDiamond", ll::StoredType::Integer, 0, 0, ll::kStoredMax};
  static constexpr ll::StoredKey IN_FLIGHT_GOLD{"InFlightGold", ll::StoredType::Integer, 0, 0, ll::kStoredMax};
  static constexpr ll::StoredKey IN_FLIGHT_FUR{"InFlightFur", ll::StoredType::Integer, 0, 0, ll::kStoredMax};
  static constexpr ll::StoredKey IN_FLIGHT_DIAMOND{"InFlightDiamond", ll::StoredType::Integer, 0, 0, ll::kStoredMax};

  // Loads the balances (plus what the in-flight ledger held, paid with the bonus) and offsets
  // through their setters (each change message sent once), reads ExtraGold, sets
  // maxExtraGold to 10, then InitMsg. Called once by Launch.
  void Init();
  // Registers GoldAdd for the GoldAdd message.
  void InitMsg();
  // Removes the GoldAdd listener.
  void Clear();

  int32_t Gold() const { return m_gold; }
  // Stores, writes "Gold", sends GoldChange (old, new, UIInfoType::Gold), also when unchanged.
  void SetGold(int32_t value);
  int32_t Fur() const { return m_fur; }
  // Stores, writes "Fur", sends FurChange (old, new, UIInfoType::Fur).
  void SetFur(int32_t value);
  int32_t Diamond() const { return m_diamond; }
  // Stores, writes "Diamond", sends DiamondChange (old, new, UIInfoType::Diamond).
  void SetDiamond(int32_t value);
  int32_t OffsetGold() const { return m_offsetGold; }
  // Stores, writes "OffsetGold", sends OffsetGoldChange (old, new).
  void SetOffsetGold(int32_t value);
  int32_t OffsetFur() const { return m_offsetFur; }
  // Stores and writes "OffsetFur"; no message.
  void SetOffsetFur(int32_t value);
  int32_t OffsetDiamond() const { return m_offsetDiamond; }
  // Stores and writes "OffsetDiamond"; no message.
  void SetOffsetDiamond(int32_t value);
  int32_t ExtraGold() const { return m_extraGold; }
  // Stores and writes "ExtraGold"; no message. The shop keeps it at most maxExtraGold.
  void SetExtraGold(int32_t value);

  // The GoldAdd listener: payload (PayType, amount); adds amount × (ExtraGold × 0.1 + 1),
  // truncated, to that balance and takes amount out of the in-flight ledger (not below 0), in
  // one batch. USD and other values are ignored.
  void GoldAdd(const msg::GoldAdd& data);
  // Spends `price` of `type` when the balance allows (one change message); USD is always true
  // and spends nothing; other values false.
  bool TryBuy(PayType type, int32_t price);
  // True when the balance of Gold, Fur or Diamond is at least `price`; false for USD.
  bool CheckCanBuy(PayType type, int32_t price) const;
  // Adds to OffsetGold, then OffsetFur, then OffsetDiamond, each through its setter.
  void AddOffset(int32_t addGold, int32_t addFur, int32_t addDiamond);
  // Gold += Fur × 100 (GoldChange), then Fur = 0 (FurChange). At the Gold ceiling only the Fur
  // that fits is exchanged (whole Fur, 100 Gold each) and the rest stays.
  void FurToGold();

  // A sold animal's money is on its way to the counters: adds it to the in-flight ledger
  // (stored). Call it in the batch that takes the animal out of the cage.
  void AddInFlight(int32_t gold, int32_t fur, int32_t diamond);
  int32_t InFlight(PayType type) const;

  // Highest gold bonus level (not stored); 10 once Init ran.
  int32_t maxExtraGold{0};
  // Gold paid by the gift window's reward.
  int32_t adGold{3000};

 private:
  // Adds `amount` to the balance of `type` through its setter (saturating).
  void AddTo(PayType type, int32_t amount);

  Persisted<int32_t> m_gold{GOLD};
  Persisted<int32_t> m_fur{FUR};
  Persisted<int32_t> m_diamond{DIAMOND};
  Persisted<int32_t> m_extraGold{EXTRA_GOLD};
  Persisted<int32_t> m_offsetGold{OFFSET_GOLD};
  Persisted<int32_t> m_offsetFur{OFFSET_FUR};
  Persisted<int32_t> m_offsetDiamond{OFFSET_DIAMOND};
  // The in-flight ledger, by PayType Gold, Fur, Diamond.
  Persisted<int32_t> m_inFlight[3]{Persisted<int32_t>{IN_FLIGHT_GOLD}, Persisted<int32_t>{IN_FLIGHT_FUR},
                                   Persisted<int32_t>{IN_FLIGHT_DIAMOND}};
};
