// LevelMgr: a stage level counter (1 to maxLevel, wrapping) and the total number of stages
// (never wrapping), both stored. Nothing in the game advances it. Main thread only.
#pragma once
#include <cstdint>
#include <string>

#include "frame/LocalSave.h"
#include "frame/Singleton.h"

class LevelMgr : public Singleton<LevelMgr> {
 public:
  // Reads "Level" and writes it straight back, then the same for "LogLevel" (default 1), so
  // both keys exist after the first start. Called by Launch.
  void Init();
  void Clear() {}

  int32_t Level() const { return m_level; }
  // Stores and writes "Level".
  void SetLevel(int32_t value);
  int32_t LogLevel() const { return m_logLevel; }
  // Stores and writes "LogLevel".
  void SetLogLevel(int32_t value);
  // Level + 1 and LogLevel + 1; a Level above maxLevel goes back to 1.
  void LevelUp();

  int32_t maxLevel{2};
  // Level runs from 1 to maxLevel; LogLevel counts on from 1.
  static constexpr ll::StoredKey LEVEL{"Level", ll::StoredType::Integer, 1, 1, 2};
  static constexpr ll::StoredKey LOG_LEVEL{"LogLevel", ll::StoredType::Integer, 1, 1, ll::kStoredMax};

 private:
  Persisted<int32_t> m_level{LEVEL};
  Persisted<int32_t> m_logLevel{LOG_LEVEL};
};
