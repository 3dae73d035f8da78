/*
 * Keeps one species' caged and sold counters, each stored under its own key; the header declares
 * both keys ahead of the counters, so they exist when the counters take them.
 */
#include "economy/Animal.h"

#include "economy/EconomyMath.h"
#include "frame/LocalSave.h"

Animal::Animal(AnimalType _type)
    : type(_type),
      KEY(EnumToString(_type) + "_Count"),
      OFFSETKEY(EnumToString(_type) + "_OffsetCount"),
      m_count(KEY, 0),
      m_offsetCount(OFFSETKEY, 0) {
  m_count.Load();
  m_offsetCount.Load();
}

void Animal::SetCount(int32_t value) { m_count.Set(value); }

void Animal::SetOffsetCount(int32_t value) { m_offsetCount.Set(value); }

void Animal::Sell() {
  SetOffsetCount(econ::SaturatingAdd(m_offsetCount, -1));
  SetCount(econ::SaturatingAdd(m_count, 1));
}
