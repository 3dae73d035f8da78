/*
 * Fills one animal record from a table row by column name and looks records up by id in the shared
 * cacheMap.
 */
#include "frame/RefAnimal.h"

bool RefAnimal::LoadByLine(const TableRow& _value, int _line) {
  // The base gets the row before the getters, which name only a column.
  RefBase::LoadByLine(_value, _line);
  Id = GetInt("Id");
  Name = GetString("Name");
  Rank = GetInt("Rank");
  Gold = GetInt("Gold");
  Fur = GetInt("Fur");
  Diamond = GetInt("Diamond");
  EXP = GetInt("EXP");
  AnimalType = GetEnum<::AnimalType>("AnimalType");
  // Success means that no load failure was noted.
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
