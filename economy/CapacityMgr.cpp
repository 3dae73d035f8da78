#include "economy/CapacityMgr.h"

#include <algorithm>

#include "economy/CageRepair.h"
#include "economy/EconomyMath.h"
#include "economy/UpgradeMgr.h"
#include "frame/LocalSave.h"
#include "frame/Send.h"
#include "platform/core/Log.h"

LL_STORED_KEYS(CapacityMgr::CUR_CAPACITY)

// CurCapacity is written through LocalSave, not a Persisted field: the stored number is the
// field plus the units still leaving the cage (StoredUnits), so that a game killed during an
// unloading finds those animals back in the cage.
void CapacityMgr::Init() {
  maxCapacity = UpgradeMgr::Instance().m_finCapacity;
  econ::RepairStoredCage(maxCapacity);
  m_leavingUnits = 0;  // no unloading outlives the process: its animals are back in the cage
  // The setter stores the value plus m_leavingUnits, so that field has to be zero by now.
  SetCurCapacity(LocalSave::GetInt(CUR_CAPACITY, 0));
  InitAnimal();
}

void CapacityMgr::InitAnimal() {
  animalList.clear();
  animalList.reserve(kAnimalTypeCount);
  for (int32_t i = 0; i < kAnimalTypeCount; ++i) animalList.emplace_back(static_cast<AnimalType>(i));
}

int32_t CapacityMgr::StoredUnits() const { return econ::SaturatingAdd(m_curCapacity, m_leavingUnits); }

void CapacityMgr::SetCurCapacity(int32_t value) {
  const int32_t old = m_curCapacity;
  m_curCapacity = value;
  LocalSave::SetInt(CUR_CAPACITY, StoredUnits());
  Send::SendMsg<SendType::CapacityChange>({old, value, UIInfoType::Capacity});
}

void CapacityMgr::BeginUnloading() {
  LocalSave::Batch batch;
  // Units left from an earlier unloading are carried over: 8 current and 3 leaving become 0 and
  // 11, and the stored 11 does not change.
  m_leavingUnits = StoredUnits();
  SetCurCapacity(0);
}

void CapacityMgr::AnimalLeft(int32_t rank, int32_t stillQueued) {
  // If 3 units are leaving and an animal of rank 5 goes with 2 still queued, the result is 2, not
  // -2.
  m_leavingUnits = std::max(econ::SaturatingAdd(m_leavingUnits, -static_cast<int64_t>(rank)), std::max(stillQueued, 0));
  if (stillQueued <= 0) m_leavingUnits = 0;
  LocalSave::SetInt(CUR_CAPACITY, StoredUnits());
}

void CapacityMgr::AddCapacity(int32_t addCount) {
  // A catch near the limit counts only in part: 9 + 3 with a limit of 10 gives 10.
  SetCurCapacity(std::min(econ::SaturatingAdd(m_curCapacity, addCount), maxCapacity));
}

bool CapacityMgr::CheckCanCatch() const { return m_curCapacity < maxCapacity; }

void CapacityMgr::RefreshCapacity(int32_t newCapacity) { maxCapacity = newCapacity; }

Animal* CapacityMgr::GetAnimal(AnimalType type) {
  // The pointer refers into animalList, so it goes stale when InitAnimal rebuilds the list.
  for (Animal& a : animalList)
    if (a.type == type) return &a;
  return nullptr;
}

void CapacityMgr::AddAnimal(AnimalType type) {
  if (Animal* a = GetAnimal(type)) {
    a->SetOffsetCount(econ::SaturatingAdd(a->OffsetCount(), 1));
    return;
  }
  ll::LogError("CapacityMgr.AddAnimal: no record for animal type " + EnumToString(type));
}

int32_t CapacityMgr::GetCountByType(AnimalType type) const {
  for (const Animal& a : animalList)
    if (a.type == type) return a.Count();
  return 0;
}

int32_t CapacityMgr::GetAllcount() const {
  int32_t sum = 0;
  for (const Animal& a : animalList) sum = econ::SaturatingAdd(sum, a.OffsetCount());
  return sum;
}
