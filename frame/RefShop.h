// RefShop: one row of the shop table ("refdata/shop"), keyed by "ItemId": what the offer
// gives (EarnType and GetCount) and what it costs (PayType and Price).
#pragma once
#include <cstdint>
#include <string>

#include "frame/EconomyTypes.h"
#include "frame/RefBase.h"

class RefShop : public RefBase {
 public:
  static const char* ClassName() { return "RefShop"; }
  std::string GetFirstKeyName() const override { return "ItemId"; }
  // Reads ItemId, GetType (into EarnType), PayType, GetCount, Price in this order.
  bool LoadByLine(const TableRow& _value, int _line) override;
  // The row with key `itemID`, or nullptr after the error line "error RefShop key:" + key.
  static const RefShop* GetRef(int32_t itemID);

  // Every loaded row, by ItemId, in table order.
  static inline RefCache<int32_t, RefShop> cacheMap;

  int32_t ItemId{0};
  ::EarnType EarnType{::EarnType::Skill};
  ::PayType PayType{::PayType::Gold};
  int32_t GetCount{0};
  int32_t Price{0};

 protected:
  const char* RowClassName() const override { return ClassName(); }
};
