/*
 * Keeps two stored counters that advance together but wrap differently.
 */
#include "economy/LevelMgr.h"

#include "economy/EconomyMath.h"
#include "frame/LocalSave.h"

LL_STORED_KEYS(LevelMgr::LEVEL, LevelMgr::LOG_LEVEL)

void LevelMgr::Init() {
  SetLevel(m_level.Stored());
  SetLogLevel(m_logLevel.Stored());
}

void LevelMgr::SetLevel(int32_t value) { m_level.Set(value); }

void LevelMgr::SetLogLevel(int32_t value) { m_logLevel.Set(value); }

void LevelMgr::LevelUp() {
  SetLevel(econ::SaturatingAdd(m_level, 1));
  SetLogLevel(econ::SaturatingAdd(m_logLevel, 1));
  // From Level 2 with maxLevel 2, 3 is stored first, then 1.
  if (m_level > maxLevel) SetLevel(1);
}
