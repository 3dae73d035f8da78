// GradeMgr: the player's grade and the experience inside it. Experience arrives as ExpAdd
// (with the bought bonus applied); each grade needs 100 × grade; a write of CurExp steps at
// most one grade. Main thread only.
#pragma once
#include <cstdint>

#include "frame/LocalSave.h"
#include "frame/Send.h"
#include "frame/Singleton.h"

class GradeMgr : public Singleton<GradeMgr> {
 public:
  static constexpr ll::StoredKey GRADE{"Grade", ll::StoredType::Integer, 1, 1, ll::kStoredMax};
  static constexpr ll::StoredKey EXP{"Exp", ll::StoredType::Integer, 0, 0, ll::kStoredMax};
  static constexpr ll::StoredKey EXTRA_EXP{"ExtraEXP", ll::StoredType::Integer, 0, 0, 10};
  static constexpr int32_t DefaultMaxExp = 100;
  static constexpr int32_t GradeMaxExp = 100;

  // Reads grade and experience straight into the fields (no message), ExtraEXP through its
  // setter, maxExreaEXP = 10, m_maxExp = grade × 100, then InitMsg. Called by Launch.
  void Init();
  // Registers OnExpAdd for ExpAdd.
  void InitMsg();
  // Removes the OnExpAdd listener.
  void Clear();

  int32_t CurGrade() const { return m_curGrade; }
  // Stores, writes "Grade", m_maxExp = grade × 100, sends GradeChange (new grade).
  void SetCurGrade(int32_t value);
  int32_t CurExp() const { return m_curExp; }
  // The grade step: at or above m_maxExp steps one grade (GradeChange first); writes "Exp";
  // sends ExpChange (old, new, UIInfoType::EXP, m_maxExp).
  void SetCurExp(int32_t value);
  int32_t ExtraEXP() const { return m_extraEXP; }
  // Stores and writes "ExtraEXP"; no message.
  void SetExtraEXP(int32_t value);
  // m_maxExp = m_curGrade × 100.
  void MaxExpCalculation();
  // The ExpAdd listener: adds amount × (ExtraEXP × 0.1 + 1), truncated.
  void OnExpAdd(const msg::ExpAdd& data);

  int32_t m_maxExp{DefaultMaxExp};
  // Highest experience bonus level (not stored); 10 once Init ran.
  int32_t maxExreaEXP{0};

 private:
  Persisted<int32_t> m_curGrade{GRADE};
  Persisted<int32_t> m_curExp{EXP};
  Persisted<int32_t> m_extraEXP{EXTRA_EXP};
};
