// The cage as stored, checked at start-up: a store written by an older build (which wrote the
// cage's keys one at a time, so a killed game could leave them torn) or edited by hand can
// hold a cage marked empty with animals in it, more animals than its units, units with no
// animal, counts no cage can hold, or a cargo value that is not the value of its animals.
// RepairStoredCage rewrites what does not fit, in one batch, with one warning line per repair,
// before CapacityMgr and CurrencyMgr load their fields.
//
// A consistent cage (n animals, units U, ranks r_i, maxCapacity M):
//   n == 0  =>  U == 0;   n > 0  =>  n <= U <= sum of r_i   (a catch adds its rank, held at M);
//   every species count <= 2 M   (an unloading may still count a full cage while a second
//                                 one is caught);
//   OffsetGold / OffsetFur / OffsetDiamond == the sum of the animals' Gold / Fur / Diamond.
// Main thread only.
#pragma once
#include <cstdint>

#include "frame/AnimalType.h"

class RefAnimal;

namespace econ {

// The animal table's row of `type`, or nullptr when the table has none.
const RefAnimal* AnimalRowOf(AnimalType type);
// The capacity units one animal of `type` takes: its row's rank, at least 1 (1 without a row).
int32_t RankOf(AnimalType type);
// The most animals of one species a consistent cage of `maxCapacity` units can count.
int32_t MaxCountPerSpecies(int32_t maxCapacity);
// Checks the stored cage against `maxCapacity` and repairs it (see above); true when nothing
// had to change.
bool RepairStoredCage(int32_t maxCapacity);

}  // namespace econ
