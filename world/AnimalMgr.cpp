/*
 * Builds the species list from the loaded table and searches it linearly by type.
 */
#include "world/AnimalMgr.h"

#include "frame/RefAnimal.h"
#include "platform/core/Log.h"

void AnimalMgr::InitList() {
  // Clearing first keeps a repeated call from doubling records, but invalidates pointers
  // GetItemInfoByType returned earlier.
  animalInfoList.clear();
  for (const auto& [key, row] : RefAnimal::cacheMap) animalInfoList.emplace_back(row.get());
}

const AnimalItemInfo* AnimalMgr::GetItemInfoByType(AnimalType type) const {
  for (const AnimalItemInfo& info : animalInfoList)
    if (info.refAnimal && info.refAnimal->AnimalType == type) return &info;
  ll::LogError("Error to find animal's type:" + EnumToString(type));
  return nullptr;
}
