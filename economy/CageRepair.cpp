#include "economy/CageRepair.h"

#include <algorithm>
#include <array>
#include <string>

#include "economy/CapacityMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/EconomyMath.h"
#include "frame/EnumNames.h"
#include "frame/LocalSave.h"
#include "frame/RefAnimal.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"

namespace econ {

const RefAnimal* AnimalRowOf(AnimalType type) {
  for (const auto& [key, row] : RefAnimal::cacheMap)
    if (row && row->AnimalType == type) return row.get();
  return nullptr;
}

int32_t RankOf(AnimalType type) {
  const RefAnimal* row = AnimalRowOf(type);
  // The floor of 1 guarantees that a cage's units are never fewer than its animals, which the unit
  // check below relies on.
  return row ? std::max(row->Rank, 1) : 1;
}

int32_t MaxCountPerSpecies(int32_t maxCapacity) {
  // Doubled in 64 bits, so a huge capacity ends at the 32-bit limit instead of wrapping.
  return SaturatingAdd(0, 2 * static_cast<int64_t>(std::max(maxCapacity, 0)));
}

namespace {
void Warn(const std::string& what) { ll::LogWarning("stored cage: " + what); }
}  // namespace

// The repair reads and writes its keys through LocalSave, not their owners' Persisted fields:
// it runs before the owners load them (CapacityMgr::Init, the animal records), so that they
// load the repaired values.
bool RepairStoredCage(int32_t maxCapacity) {
  LocalSave::Batch batch;  // the repairs land together
  bool clean = true;
  const int32_t maxCount = MaxCountPerSpecies(maxCapacity);
  std::array<int32_t, kAnimalTypeCount> counts{};
  int64_t animals = 0, units = 0, gold = 0, fur = 0, diamond = 0;
  // Without the species' rows, neither the units nor the value of the cage is known: only the
  // checks that need no row are made then.
  bool rowsKnown = !RefAnimal::cacheMap.empty();
  for (int32_t i = 0; i < kAnimalTypeCount; ++i) {
    const auto type = static_cast<AnimalType>(i);
    const std::string key = Animal::OFFSET_COUNT.With(EnumToString(type));
    int32_t n = LocalSave::GetInt(key, 0);
    if (n < 0 || n > maxCount) {
      const int32_t fixed = std::clamp(n, 0, maxCount);
      Warn(ll::Format(
          "{0} was {1}, {2}; set to {3}", key, n,
          n < 0 ? std::string("below zero") : ll::Format("more than a cage of {0} units can hold", maxCapacity),
          fixed));
      n = fixed;
      LocalSave::SetInt(key, n);
      clean = false;
    }
    counts[static_cast<size_t>(i)] = n;
    if (n == 0) continue;
    animals += n;
    units += static_cast<int64_t>(n) * RankOf(type);
    if (const RefAnimal* row = AnimalRowOf(type)) {
      gold += static_cast<int64_t>(n) * row->Gold;
      fur += static_cast<int64_t>(n) * row->Fur;
      diamond += static_cast<int64_t>(n) * row->Diamond;
    } else {
      rowsKnown = false;
    }
  }

  const int32_t stored = LocalSave::GetInt(CapacityMgr::CUR_CAPACITY, 0);
  int32_t wanted = stored;
  if (animals == 0) {
    wanted = 0;
  } else if (stored < animals || (rowsKnown && stored > units)) {
    // The units the animals take, held at the cage's size, but at least one per animal.
    wanted = rowsKnown ? SaturatingAdd(0, std::max<int64_t>(std::min<int64_t>(units, maxCapacity), animals))
                       : SaturatingAdd(0, animals);
  }
  if (wanted != stored) {
    Warn(ll::Format("{0} was {1} with {2} animals in the cage; set to {3}", CapacityMgr::CUR_CAPACITY, stored, animals,
                    wanted));
    LocalSave::SetInt(CapacityMgr::CUR_CAPACITY, wanted);
    clean = false;
  }

  if (rowsKnown) {
    struct Offset {
      std::string_view key;
      int64_t worth;
    };
    for (const Offset& o : {Offset{CurrencyMgr::OFFSET_GOLD, gold}, Offset{CurrencyMgr::OFFSET_FUR, fur},
                            Offset{CurrencyMgr::OFFSET_DIAMOND, diamond}}) {
      const int32_t value = LocalSave::GetInt(o.key, 0);
      const int32_t worth = SaturatingAdd(0, o.worth);
      if (value == worth) continue;
      Warn(ll::Format("{0} was {1}, the animals in the cage are worth {2}; set to {2}", o.key, value, worth));
      LocalSave::SetInt(o.key, worth);
      clean = false;
    }
  }
  return clean;
}

}  // namespace econ
