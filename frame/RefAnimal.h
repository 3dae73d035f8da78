// RefAnimal: one row of the animal table ("refdata/animal"), keyed by "Id": the species'
// rank (capacity units and catch time), its Gold, Fur and Diamond value and its experience.
#pragma once
#include <cstdint>
#include <string>

#include "frame/AnimalType.h"
#include "frame/RefBase.h"

class RefAnimal : public RefBase {
 public:
  static const char* ClassName() { return "RefAnimal"; }
  std::string GetFirstKeyName() const override { return "Id"; }
  // Reads Id, Name, Rank, Gold, Fur, Diamond, EXP, AnimalType in this order.
  bool LoadByLine(const TableRow& _value, int _line) override;
  // The row with key `id`, or nullptr after the error line "Error RefAnimal key:" + id.
  static const RefAnimal* GetRef(int32_t id);

  // Every loaded row, by Id, in table order.
  static inline RefCache<int32_t, RefAnimal> cacheMap;

  // The units of the largest cage a table must fit: a full Gold balance buys a cage of about
  // 58,000 units. Money per animal that would overflow a balance when such a cage of this
  // species is sold is reported.
  static constexpr int64_t kLargestCage = 65536;

  int32_t Id{0};
  std::string Name;
  int32_t Rank{0};
  int32_t Gold{0};
  int32_t Fur{0};
  int32_t Diamond{0};
  int32_t EXP{0};
  ::AnimalType AnimalType{::AnimalType::Rabbit};

 protected:
  const char* RowClassName() const override { return ClassName(); }
};
