/*
 * Tracks the current score and raises the stored best when it is beaten.
 */
#include "economy/ScoreMgr.h"

#include "economy/EconomyMath.h"
#include "frame/EconomyTypes.h"
#include "frame/LocalSave.h"
#include "frame/Send.h"

LL_STORED_KEYS(ScoreMgr::BEST_SCORE)

void ScoreMgr::Init() { m_bestScore.Load(); }

void ScoreMgr::SetScore(int32_t value) {
  const int32_t old = m_score;
  m_score = value;
  // An equal score is no new best and sends no TaskValueChange.
  if (value > m_bestScore) SetBestScore(value);
  // Going from 40 to 25 sends -15.
  Send::SendMsg<SendType::ScoreChange>({econ::SaturatingAdd(value, -static_cast<int64_t>(old)), value});
}

void ScoreMgr::SetBestScore(int32_t value) {
  m_bestScore.Set(value);
  Send::SendMsg<SendType::TaskValueChange>({TaskType::BestScore});
}
