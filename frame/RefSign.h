// RefSign: one row of the sign-in table ("refdata/sign"), keyed by "Day": the reward of that
// sign-in day.
#pragma once
#include <cstdint>
#include <string>

#include "frame/EconomyTypes.h"
#include "frame/RefBase.h"

class RefSign : public RefBase {
 public:
  static const char* ClassName() { return "RefSign"; }
  std::string GetFirstKeyName() const override { return "Day"; }
  // Reads Day, RewardType, RewardNum in this order.
  bool LoadByLine(const TableRow& _value, int _line) override;
  // The row with key `day`, or nullptr after the error line "error RefSign key:" + key.
  static const RefSign* GetRef(int32_t day);

  // Every loaded row, by Day, in table order.
  static inline RefCache<int32_t, RefSign> cacheMap;

  int32_t Day{0};
  ::RewardType RewardType{::RewardType::Coin};
  int32_t RewardNum{0};

 protected:
  const char* RowClassName() const override { return ClassName(); }
};
