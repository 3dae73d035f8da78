#include "economy/GradeMgr.h"

#include "economy/EconomyMath.h"
#include "frame/LocalSave.h"
#include "platform/core/Log.h"

void GradeMgr::Init() {
  m_curGrade = LocalSave::GetInt(GRADE, 1);
  m_curExp = LocalSave::GetInt(EXP, 0);
  SetExtraEXP(LocalSave::GetInt(EXTRA_EXP, 0));
  maxExreaEXP = 10;
  MaxExpCalculation();
  InitMsg();
}

void GradeMgr::InitMsg() { Send::RegisterMsg(SendType::ExpAdd, BroadcastCallBack::Bind<&GradeMgr::OnExpAdd>(this)); }

void GradeMgr::Clear() { Send::UnregisterMsg(SendType::ExpAdd, BroadcastCallBack::Bind<&GradeMgr::OnExpAdd>(this)); }

void GradeMgr::MaxExpCalculation() {
  m_maxExp = econ::SaturatingAdd(0, static_cast<int64_t>(m_curGrade) * GradeMaxExp);
}

void GradeMgr::SetCurGrade(int32_t value) {
  m_curGrade = value;
  LocalSave::SetInt(GRADE, value);
  MaxExpCalculation();
  Send::SendMsg(SendType::GradeChange, {value});
}

void GradeMgr::SetCurExp(int32_t value) {
  const int32_t old = m_curExp;
  m_curExp = value;
  if (value >= m_maxExp) {
    m_curExp = econ::SaturatingAdd(value, -static_cast<int64_t>(m_maxExp));
    SetCurGrade(econ::SaturatingAdd(m_curGrade, 1));
  }
  LocalSave::SetInt(EXP, m_curExp);
  Send::SendMsg(SendType::ExpChange, {old, m_curExp, UIInfoType::EXP, m_maxExp});
}

void GradeMgr::SetExtraEXP(int32_t value) {
  m_extraEXP = value;
  LocalSave::SetInt(EXTRA_EXP, value);
}

void GradeMgr::OnExpAdd(MsgArgs objs) {
  if (objs.empty() || !objs[0].IsInt()) {
    ll::LogError("GradeMgr.OnExpAdd: payload is not (amount)");
    return;
  }
  SetCurExp(econ::SaturatingAdd(m_curExp, econ::ApplyBonus(objs[0].As<int32_t>(), m_extraEXP)));
}
