#include "economy/CapacityMgr.h"

#include <algorithm>

#include "economy/EconomyMath.h"
#include "economy/UpgradeMgr.h"
#include "frame/LocalSave.h"
#include "frame/Send.h"
#include "platform/core/Log.h"

void CapacityMgr::Init() {
  maxCapacity = UpgradeMgr::Instance().m_finCapacity;
  SetCurCapacity(LocalSave::GetInt(CUR_CAPACITY, 0));
  InitAnimal();
}

void CapacityMgr::InitAnimal() {
  animalList.clear();
  animalList.reserve(kAnimalTypeCount);
  for (int32_t i = 0; i < kAnimalTypeCount; ++i) animalList.emplace_back(static_cast<AnimalType>(i));
}

void CapacityMgr::SetCurCapacity(int32_t value) {
  const int32_t old = m_curCapacity;
  m_curCapacity = value;
  LocalSave::SetInt(CUR_CAPACITY, value);
  Send::SendMsg(SendType::CapacityChange, {old, value, UIInfoType::Capacity});
}

void CapacityMgr::AddCapacity(int32_t addCount) {
  SetCurCapacity(std::min(econ::SaturatingAdd(m_curCapacity, addCount), maxCapacity));
}

bool CapacityMgr::CheckCanCatch() const { return m_curCapacity < maxCapacity; }

void CapacityMgr::RefreshCapacity(int32_t newCapacity) { maxCapacity = newCapacity; }

Animal* CapacityMgr::GetAnimal(AnimalType type) {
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
