#include "economy/Animal.h"

#include "economy/EconomyMath.h"
#include "frame/LocalSave.h"

Animal::Animal(AnimalType _type)
    : type(_type), KEY(EnumToString(_type) + "_Count"), OFFSETKEY(EnumToString(_type) + "_OffsetCount") {
  m_count = LocalSave::GetInt(KEY, 0);
  m_offsetCount = LocalSave::GetInt(OFFSETKEY, 0);
}

void Animal::SetCount(int32_t value) {
  m_count = value;
  LocalSave::SetInt(KEY, value);
}

void Animal::SetOffsetCount(int32_t value) {
  m_offsetCount = value;
  LocalSave::SetInt(OFFSETKEY, value);
}

void Animal::Sell() {
  SetOffsetCount(econ::SaturatingAdd(m_offsetCount, -1));
  SetCount(econ::SaturatingAdd(m_count, 1));
}
