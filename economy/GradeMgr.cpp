/*
 * Passes experience from ExpAdd through the bonus into SetCurExp, which may raise the grade. The
 * threshold m_maxExp follows from the grade, so loading and SetCurGrade both recompute it.
 */
#include "economy/GradeMgr.h"

#include "economy/EconomyMath.h"
#include "frame/LocalSave.h"
#include "platform/core/Log.h"

LL_STORED_KEYS(GradeMgr::GRADE, GradeMgr::EXP, GradeMgr::EXTRA_EXP)

void GradeMgr::Init() {
  m_curGrade.Load();
  m_curExp.Load();
  SetExtraEXP(m_extraEXP.Stored());
  maxExreaEXP = 10;
  MaxExpCalculation();
  InitMsg();
}

void GradeMgr::InitMsg() { Send::RegisterMsg<SendType::ExpAdd, &GradeMgr::OnExpAdd>(this); }

void GradeMgr::Clear() { Send::UnregisterMsg<SendType::ExpAdd, &GradeMgr::OnExpAdd>(this); }

void GradeMgr::MaxExpCalculation() {
  m_maxExp = econ::SaturatingAdd(0, static_cast<int64_t>(m_curGrade) * GradeMaxExp);
}

void GradeMgr::SetCurGrade(int32_t value) {
  m_curGrade.Set(value);
  MaxExpCalculation();
  Send::SendMsg<SendType::GradeChange>({value});
}

void GradeMgr::SetCurExp(int32_t value) {
  LocalSave::Batch batch;  // a level-up stores the new grade and the rest of the experience together
  const int32_t old = m_curExp;
  if (value >= m_maxExp) {
    // Subtract before SetCurGrade, which replaces m_maxExp. At grade 2, a value of 250 leaves 50
    // and moves to grade 3; ExpChange then carries the new threshold, 300.
    m_curExp.Set(econ::SaturatingAdd(value, -static_cast<int64_t>(m_maxExp)));
    SetCurGrade(econ::SaturatingAdd(m_curGrade, 1));
  } else {
    m_curExp.Set(value);
  }
  Send::SendMsg<SendType::ExpChange>({{old, m_curExp.Get(), UIInfoType::EXP}, m_maxExp});
}

void GradeMgr::SetExtraEXP(int32_t value) { m_extraEXP.Set(value); }

void GradeMgr::OnExpAdd(const msg::ExpAdd& data) {
  // With ExtraEXP 3, 15 becomes 19.5 and adds 19.
  SetCurExp(econ::SaturatingAdd(m_curExp, econ::ApplyBonus(data.exp, m_extraEXP)));
}
