#include "frame/RefAnimal.h"

#include <algorithm>
#include <cstdint>
#include <utility>

bool RefAnimal::LoadByLine(const TableRow& _value, int _line) {
  RefBase::LoadByLine(_value, _line);
  Id = GetInt("Id");
  Name = GetString("Name");
  Rank = GetInt("Rank");
  Gold = GetInt("Gold");
  Fur = GetInt("Fur");
  Diamond = GetInt("Diamond");
  EXP = GetInt("EXP");
  AnimalType = GetEnum<::AnimalType>("AnimalType");
  WarnSuspicious(Rank < 1, "Rank", Rank, "is below 1");
  WarnSuspicious(EXP < 0, "EXP", EXP, "is below 0");
  // A full cage of the largest size holds this many of the species.
  const int64_t full = kLargestCage / std::max<int64_t>(Rank, 1);
  for (const auto& [column, money] : {std::pair{"Gold", Gold}, std::pair{"Fur", Fur}, std::pair{"Diamond", Diamond}}) {
    WarnSuspicious(money < 0, column, money, "is below 0");
    WarnSuspicious(money * full > INT32_MAX, column, money,
                   ll::Format("is so large that a full cage of {0} units ({1} animals) would not fit a balance",
                              kLargestCage, full));
  }
  return LoadFailure().empty();
}

const RefAnimal* RefAnimal::GetRef(int32_t id) {
  // An unknown id is logged and gives null, so callers must test the result.
  if (const RefAnimal* r = cacheMap.Find(id)) return r;
  ll::LogError("Error RefAnimal key:" + ll::ToText(id));
  return nullptr;
}

namespace {
// The row map lives for the process; a test reset empties it.
const bool s_resetRegistered = (RegisterRefCacheReset([] { RefAnimal::cacheMap.clear(); }), true);
}  // namespace
