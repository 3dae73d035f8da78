// AnimalMgr: the species catalogue: one AnimalItemInfo per animal table row, in table order,
// and the one lookup from species to row. Main thread only.
#pragma once
#include <vector>

#include "frame/AnimalType.h"
#include "frame/Singleton.h"
#include "world/AnimalItemInfo.h"

class AnimalMgr : public Singleton<AnimalMgr> {
 public:
  // InitList. Called by Launch after the animal table is loaded.
  void Init() { InitList(); }
  void Clear() {}
  // Rebuilds the list from RefAnimal::cacheMap in table order.
  void InitList();
  // The first record whose row has `type`; nullptr after the error line
  // "Error to find animal's type:" + the type's name when none has it.
  const AnimalItemInfo* GetItemInfoByType(AnimalType type) const;

  std::vector<AnimalItemInfo> animalInfoList;
};
