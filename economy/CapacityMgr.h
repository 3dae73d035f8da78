// CapacityMgr: the cargo cage of the vehicle: capacity units in use (each caged animal counts
// its rank), the limit taken from UpgradeMgr, and one counter record per species (in cage,
// sold). The unloading at the sell site works on animalList through GetAnimal/Sell.
// Main thread only.
#pragma once
#include <cstdint>
#include <vector>

#include "economy/Animal.h"
#include "frame/AnimalType.h"
#include "frame/Singleton.h"

class CapacityMgr : public Singleton<CapacityMgr> {
 public:
  static constexpr const char* CUR_CAPACITY = "CurCapacity";

  // maxCapacity = m_finCapacity of UpgradeMgr; CurCapacity from its key through the setter
  // (one CapacityChange); then InitAnimal. Called by Launch after UpgradeMgr.Init.
  void Init();
  // One Animal record per AnimalType, in enumeration order, each loading its counters.
  void InitAnimal();
  void InitMsg() {}
  void Clear() {}

  int32_t CurCapacity() const { return m_curCapacity; }
  // Stores, writes "CurCapacity", sends CapacityChange (old, new, UIInfoType::Capacity),
  // also when unchanged.
  void SetCurCapacity(int32_t value);
  int32_t MaxCapacity() const { return maxCapacity; }

  // CurCapacity = min(CurCapacity + addCount, maxCapacity).
  void AddCapacity(int32_t addCount);
  // True while CurCapacity < maxCapacity.
  bool CheckCanCatch() const;
  // Sets the limit after a capacity purchase; CurCapacity is not clamped, nothing is sent.
  void RefreshCapacity(int32_t newCapacity);
  // One more animal of `type` in the cage (its OffsetCount + 1, stored).
  void AddAnimal(AnimalType type);
  // Animals of `type` sold so far; 0 when no record has that type.
  int32_t GetCountByType(AnimalType type) const;
  // Animals in the cage: the sum of every record's OffsetCount.
  int32_t GetAllcount() const;
  // The record of `type`, or nullptr when none has it.
  Animal* GetAnimal(AnimalType type);

  int32_t maxCapacity{0};
  std::vector<Animal> animalList;

 private:
  int32_t m_curCapacity{0};
};
