// AnimalType (the 15 species, in the order that keys, templates and tables rely on) and
// AnimalState (the roaming state of one animal), with their name tables. Shared by the animal
// table, the cage's counters and the world.
#pragma once
#include <cstdint>
#include <string_view>

#include "frame/EnumNames.h"

enum class AnimalType : int32_t {
  Rabbit = 0,
  Fox = 1,
  Cat = 2,
  Donkey = 3,
  Beaver = 4,
  Cow = 5,
  Bear = 6,
  Dog = 7,
  Elephant = 8,
  Hyena = 9,
  Seagul = 10,
  Giraffe = 11,
  Cougar = 12,
  Snake = 13,
  Cow02 = 14,
};
inline constexpr int32_t kAnimalTypeCount = 15;

enum class AnimalState : int32_t { Idle = 0, Run = 1, Escape = 2 };

template <>
struct EnumNames<AnimalType> {
  static constexpr std::string_view typeName = "AnimalType";
  static constexpr EnumName<AnimalType> names[] = {
      {AnimalType::Rabbit, "Rabbit"}, {AnimalType::Fox, "Fox"},       {AnimalType::Cat, "Cat"},
      {AnimalType::Donkey, "Donkey"}, {AnimalType::Beaver, "Beaver"}, {AnimalType::Cow, "Cow"},
      {AnimalType::Bear, "Bear"},     {AnimalType::Dog, "Dog"},       {AnimalType::Elephant, "Elephant"},
      {AnimalType::Hyena, "Hyena"},   {AnimalType::Seagul, "Seagul"}, {AnimalType::Giraffe, "Giraffe"},
      {AnimalType::Cougar, "Cougar"}, {AnimalType::Snake, "Snake"},   {AnimalType::Cow02, "Cow02"}};
};
template <>
struct EnumNames<AnimalState> {
  static constexpr std::string_view typeName = "AnimalState";
  static constexpr EnumName<AnimalState> names[] = {
      {AnimalState::Idle, "Idle"}, {AnimalState::Run, "Run"}, {AnimalState::Escape, "Escape"}};
};
