/*
 * Holds one species' caged and sold counts, loaded at construction under keys built from the
 * species name and written back by each setter.
 */
#include "economy/Animal.h"

#include "economy/EconomyMath.h"
#include "frame/LocalSave.h"

LL_STORED_KEYS(Animal::COUNT, Animal::OFFSET_COUNT)

Animal::Animal(AnimalType _type)
    : type(_type),
      KEY(COUNT.With(EnumToString(_type))),
      OFFSETKEY(OFFSET_COUNT.With(EnumToString(_type))),
      m_count(KEY, 0),
      m_offsetCount(OFFSETKEY, 0) {
  m_count.Load();
  m_offsetCount.Load();
}

void Animal::SetCount(int32_t value) { m_count.Set(value); }

void Animal::SetOffsetCount(int32_t value) { m_offsetCount.Set(value); }

void Animal::Sell() {
  // Two separate writes: they land together only inside a caller's batch.
  SetOffsetCount(econ::SaturatingAdd(m_offsetCount, -1));
  SetCount(econ::SaturatingAdd(m_count, 1));
}
