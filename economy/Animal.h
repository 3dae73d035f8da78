// Animal: the per-species counter record owned by CapacityMgr: how many animals of one
// species are in the cage now (OffsetCount) and how many were ever sold (Count), both stored
// under keys formed from the species name. Main thread only.
#pragma once
#include <cstdint>
#include <string>

#include "frame/AnimalType.h"
#include "frame/LocalSave.h"

class Animal {
 public:
  // Sold so far and in the cage now, one key per species ("Rabbit_Count", "Cow02_OffsetCount").
  static constexpr ll::StoredKey COUNT{"{}_Count", ll::StoredType::Integer, 0,
                                       0,          ll::kStoredMax,          kEnumNameTexts<AnimalType>};
  static constexpr ll::StoredKey OFFSET_COUNT{"{}_OffsetCount", ll::StoredType::Integer,   0, 0,
                                              ll::kStoredMax,   kEnumNameTexts<AnimalType>};

  // Loads both counters of `_type` from the store (default 0).
  explicit Animal(AnimalType _type);

  int32_t Count() const { return m_count; }
  // Stores the value and writes KEY ("<Name>_Count").
  void SetCount(int32_t value);
  int32_t OffsetCount() const { return m_offsetCount; }
  // Stores the value and writes OFFSETKEY ("<Name>_OffsetCount").
  void SetOffsetCount(int32_t value);
  // One animal of this species leaves the cage sold: OffsetCount − 1, then Count + 1.
  void Sell();

  AnimalType type{AnimalType::Rabbit};
  std::string KEY;
  std::string OFFSETKEY;

 private:
  Persisted<int32_t> m_count;        // under KEY
  Persisted<int32_t> m_offsetCount;  // under OFFSETKEY
};
