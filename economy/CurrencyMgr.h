// CurrencyMgr: the three balances (Gold, Fur, Diamond), the value of the unsold cargo (the
// three offsets), the bought gold bonus level and the gift reward. Every balance is stored at
// every change and announced on the bus. Sums that would leave the 32-bit range stay at its
// end. Main thread only.
#pragma once
#include <cstdint>

#include "frame/EconomyTypes.h"
#include "frame/Send.h"
#include "frame/Singleton.h"

class CurrencyMgr : public Singleton<CurrencyMgr> {
 public:
  static constexpr const char* GOLD = "Gold";
  static constexpr const char* FUR = "Fur";
  static constexpr const char* DIAMOND = "Diamond";
  static constexpr const char* EXTRA_GOLD = "ExtraGold";
  static constexpr const char* OFFSET_GOLD = "OffsetGold";
  static constexpr const char* OFFSET_FUR = "OffsetFur";
  static constexpr const char* OFFSET_DIAMOND = "OffsetDiamond";

  // Loads the balances and offsets through their setters (each change message sent once),
  // reads ExtraGold, sets maxExtraGold to 10, then InitMsg. Called once by Launch.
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
  // truncated, to that balance. USD and other values are ignored.
  void GoldAdd(MsgArgs objs);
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

  // Highest gold bonus level (not stored); 10 once Init ran.
  int32_t maxExtraGold{0};
  // Gold paid by the gift window's reward.
  int32_t adGold{3000};

 private:
  // Adds `amount` to the balance of `type` through its setter (saturating).
  void AddTo(PayType type, int32_t amount);

  int32_t m_gold{0};
  int32_t m_fur{0};
  int32_t m_diamond{0};
  int32_t m_extraGold{0};
  int32_t m_offsetGold{0};
  int32_t m_offsetFur{0};
  int32_t m_offsetDiamond{0};
};
