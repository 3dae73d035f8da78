// ScoreMgr: the score of the run (not stored, starts at 0) and the best score, stored under
// the TaskType name "BestScore" and fed to the best-score tasks. Main thread only.
#pragma once
#include <cstdint>

#include "frame/EconomyTypes.h"
#include "frame/LocalSave.h"
#include "frame/Singleton.h"

class ScoreMgr : public Singleton<ScoreMgr> {
 public:
  // Named after TaskType::BestScore.
  static constexpr ll::StoredKey BEST_SCORE{"BestScore", ll::StoredType::Integer, 0, 0, ll::kStoredMax};
  // Reads BestScore (default 0). Called by Launch.
  void Init();
  void Clear() {}

  int32_t Score() const { return m_score; }
  // Stores the score; a new best is written first (BestScore setter); then sends ScoreChange
  // (new − old, new).
  void SetScore(int32_t value);
  int32_t BestScore() const { return m_bestScore; }
  // Stores, writes "BestScore", sends TaskValueChange (TaskType::BestScore).
  void SetBestScore(int32_t value);

 private:
  int32_t m_score{0};
  Persisted<int32_t> m_bestScore{BEST_SCORE};
};
