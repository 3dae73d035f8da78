// CapacityMgr: the cargo cage of the vehicle: capacity units in use (each caged animal counts
// its rank), the limit taken from UpgradeMgr, and one counter record per species (in cage,
// sold). The unloading at the sell site works on animalList through GetAnimal/Sell.
//
// The stored "CurCapacity" is what the cage really holds: CurCapacity (the field, which drops
// to 0 when an unloading starts, so that catching can go on) plus the units of the animals the
// unloading still counts in the cage (LeavingUnits). Each animal that leaves lowers the stored
// units in the same batch as its own counters, so a killed game finds a cage whose units match
// its animals (see economy/CageRepair.h for the rule, and the repair of older stores).
// Main thread only.
#pragma once
#include <cstdint>
#include <vector>

#include "economy/Animal.h"
#include "frame/AnimalType.h"
#include "frame/Singleton.h"

class CapacityMgr : public Singleton<CapacityMgr> {
 public:
  // The units of the animals in the cage plus those still being unloaded (see StoredUnits).
  static constexpr ll::StoredKey CUR_CAPACITY{"CurCapacity", ll::StoredType::Integer, 0, 0, ll::kStoredMax};

  // maxCapacity = m_finCapacity of UpgradeMgr; the stored cage checked and repaired
  // (econ::RepairStoredCage); CurCapacity from its key through the setter (one
  // CapacityChange); then InitAnimal. Called by Launch after UpgradeMgr.Init.
  void Init();
  // One Animal record per AnimalType, in enumeration order, each loading its counters.
  void InitAnimal();
  void InitMsg() {}
  void Clear() {}

  int32_t CurCapacity() const { return m_curCapacity; }
  // Stores, writes "CurCapacity" (value + LeavingUnits), sends CapacityChange (old, new,
  // UIInfoType::Capacity), also when unchanged.
  void SetCurCapacity(int32_t value);
  // An unloading starts: the cage's units move to LeavingUnits and CurCapacity is set to 0
  // (stored as the leaving units, message as for any write of CurCapacity).
  void BeginUnloading();
  // One animal of rank `rank` has left the cage and `stillQueued` animals of the unloading are
  // still in it: the leaving units drop by `rank` (but stay at least one per queued animal)
  // and the stored units are written. Call it in the batch that sells the animal.
  void AnimalLeft(int32_t rank, int32_t stillQueued);
  // Units of animals that an unloading still counts in the cage (0 outside an unloading).
  int32_t LeavingUnits() const { return m_leavingUnits; }
  // The units stored under "CurCapacity": CurCapacity + LeavingUnits.
  int32_t StoredUnits() const;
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
  int32_t m_leavingUnits{0};
};
