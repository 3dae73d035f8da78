// AnimalType (the species of frame/Species.def, in the order that keys, templates and tables
// rely on) with kSpecies, the table's rows, and AnimalState (the roaming state of one animal),
// with their name tables. Shared by the animal table, the cage's counters and the world.
#pragma once
#include <array>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "frame/EnumNames.h"

enum class AnimalType : int32_t {
#define LL_SPECIES(Type, Value, ...) Type = (Value),
#include "frame/Species.def"
#undef LL_SPECIES
};

// One species as the code reads it (frame/Species.def has the meaning of each column).
struct SpeciesRow {
  AnimalType type;
  std::string_view name;          // the AnimalType name ("Cow02")
  std::string_view templateName;  // the object name ("cow02")
  std::string_view areaClass;     // its spawn area's component ("CougerArea")
  int32_t area;                   // the fenced area 1..5 its herd lives in
  float interval;                 // seconds between births in its spawn area
  float extent;                   // the spawn area's reach from its centre
};
inline constexpr SpeciesRow kSpecies[] = {
#define LL_SPECIES(Type, Value, Template, AreaClass, Area, Interval, Extent) \
  {AnimalType::Type, #Type, Template, #AreaClass, Area, Interval, Extent},
#include "frame/Species.def"
#undef LL_SPECIES
};
inline constexpr int32_t kAnimalTypeCount = static_cast<int32_t>(std::size(kSpecies));

namespace ll::detail {
// The rows run 0, 1, 2, ... so that a value indexes kSpecies and counters sized by the count.
constexpr bool SpeciesValuesRunInOrder() {
  for (int32_t i = 0; i < kAnimalTypeCount; ++i)
    if (static_cast<int32_t>(kSpecies[i].type) != i) return false;
  return true;
}
// A name that starts with another's comes after it, so that the longer one wins the match.
constexpr bool SpeciesPrefixesLongestLast() {
  for (int32_t i = 0; i < kAnimalTypeCount; ++i) {
    for (int32_t j = i + 1; j < kAnimalTypeCount; ++j)
      if (kSpecies[i].templateName.starts_with(kSpecies[j].templateName)) return false;
  }
  return true;
}
// The areas run from 1 up without a gap, in the table's order.
constexpr bool SpeciesAreasAscend() {
  int32_t area = 1;
  for (const SpeciesRow& s : kSpecies) {
    if (s.area != area && s.area != area + 1) return false;
    area = s.area;
  }
  return kSpecies[0].area == 1;
}
}  // namespace ll::detail
static_assert(ll::detail::SpeciesValuesRunInOrder(), "frame/Species.def: values must run 0, 1, 2, ... in row order");
static_assert(ll::detail::SpeciesPrefixesLongestLast(),
              "frame/Species.def: a name that another starts with comes first");
static_assert(ll::detail::SpeciesAreasAscend(), "frame/Species.def: areas run 1, 2, ... in row order");

enum class AnimalState : int32_t { Idle = 0, Run = 1, Escape = 2 };

template <>
struct EnumNames<AnimalType> {
  static constexpr std::string_view typeName = "AnimalType";
  static constexpr auto names = [] {
    std::array<EnumName<AnimalType>, kAnimalTypeCount> out{};
    for (int32_t i = 0; i < kAnimalTypeCount; ++i) out[i] = {kSpecies[i].type, kSpecies[i].name};
    return out;
  }();
};
template <>
struct EnumNames<AnimalState> {
  static constexpr std::string_view typeName = "AnimalState";
  static constexpr EnumName<AnimalState> names[] = {
      {AnimalState::Idle, "Idle"}, {AnimalState::Run, "Run"}, {AnimalState::Escape, "Escape"}};
};
