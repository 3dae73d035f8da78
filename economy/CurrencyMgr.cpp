#include "economy/CurrencyMgr.h"

#include <algorithm>
#include <limits>

#include "economy/EconomyMath.h"
#include "frame/LocalSave.h"
#include "platform/core/Log.h"

void CurrencyMgr::Init() {
  SetGold(LocalSave::GetInt(GOLD, 0));
  SetFur(LocalSave::GetInt(FUR, 0));
  SetDiamond(LocalSave::GetInt(DIAMOND, 0));
  SetOffsetGold(LocalSave::GetInt(OFFSET_GOLD, 0));
  SetOffsetFur(LocalSave::GetInt(OFFSET_FUR, 0));
  SetOffsetDiamond(LocalSave::GetInt(OFFSET_DIAMOND, 0));
  m_extraGold = LocalSave::GetInt(EXTRA_GOLD, 0);
  maxExtraGold = 10;
  InitMsg();
}

void CurrencyMgr::InitMsg() {
  Send::RegisterMsg(SendType::GoldAdd, BroadcastCallBack::Bind<&CurrencyMgr::GoldAdd>(this));
}

void CurrencyMgr::Clear() {
  Send::UnregisterMsg(SendType::GoldAdd, BroadcastCallBack::Bind<&CurrencyMgr::GoldAdd>(this));
}

void CurrencyMgr::SetGold(int32_t value) {
  const int32_t old = m_gold;
  m_gold = value;
  LocalSave::SetInt(GOLD, value);
  Send::SendMsg(SendType::GoldChange, {old, value, UIInfoType::Gold});
}

void CurrencyMgr::SetFur(int32_t value) {
  const int32_t old = m_fur;
  m_fur = value;
  LocalSave::SetInt(FUR, value);
  Send::SendMsg(SendType::FurChange, {old, value, UIInfoType::Fur});
}

void CurrencyMgr::SetDiamond(int32_t value) {
  const int32_t old = m_diamond;
  m_diamond = value;
  LocalSave::SetInt(DIAMOND, value);
  Send::SendMsg(SendType::DiamondChange, {old, value, UIInfoType::Diamond});
}

void CurrencyMgr::SetOffsetGold(int32_t value) {
  const int32_t old = m_offsetGold;
  m_offsetGold = value;
  LocalSave::SetInt(OFFSET_GOLD, value);
  Send::SendMsg(SendType::OffsetGoldChange, {old, value});
}

void CurrencyMgr::SetOffsetFur(int32_t value) {
  m_offsetFur = value;
  LocalSave::SetInt(OFFSET_FUR, value);
}

void CurrencyMgr::SetOffsetDiamond(int32_t value) {
  m_offsetDiamond = value;
  LocalSave::SetInt(OFFSET_DIAMOND, value);
}

void CurrencyMgr::SetExtraGold(int32_t value) {
  m_extraGold = value;
  LocalSave::SetInt(EXTRA_GOLD, value);
}

void CurrencyMgr::AddTo(PayType type, int32_t amount) {
  switch (type) {
    case PayType::Gold:
      SetGold(econ::SaturatingAdd(m_gold, amount));
      break;
    case PayType::Fur:
      SetFur(econ::SaturatingAdd(m_fur, amount));
      break;
    case PayType::Diamond:
      SetDiamond(econ::SaturatingAdd(m_diamond, amount));
      break;
    default:
      break;
  }
}

void CurrencyMgr::GoldAdd(MsgArgs objs) {
  // The payload is built by the main window's flying icons; a malformed one is refused with a
  // line rather than read out of bounds or paid into the wrong balance.
  if (objs.size() < 2 || !(objs[0].IsEnum<PayType>() || objs[0].IsInt()) || !objs[1].IsInt()) {
    ll::LogError("CurrencyMgr.GoldAdd: payload is not (PayType, amount)");
    return;
  }
  const PayType type = objs[0].IsInt() ? static_cast<PayType>(objs[0].As<int32_t>()) : objs[0].As<PayType>();
  AddTo(type, econ::ApplyBonus(objs[1].As<int32_t>(), m_extraGold));
}

bool CurrencyMgr::TryBuy(PayType type, int32_t price) {
  switch (type) {
    case PayType::Gold:
      if (m_gold < price) return false;
      SetGold(econ::SaturatingAdd(m_gold, -static_cast<int64_t>(price)));
      return true;
    case PayType::Fur:
      if (m_fur < price) return false;
      SetFur(econ::SaturatingAdd(m_fur, -static_cast<int64_t>(price)));
      return true;
    case PayType::Diamond:
      if (m_diamond < price) return false;
      SetDiamond(econ::SaturatingAdd(m_diamond, -static_cast<int64_t>(price)));
      return true;
    case PayType::USD:
      return true;
  }
  return false;
}

bool CurrencyMgr::CheckCanBuy(PayType type, int32_t price) const {
  switch (type) {
    case PayType::Gold:
      return m_gold >= price;
    case PayType::Fur:
      return m_fur >= price;
    case PayType::Diamond:
      return m_diamond >= price;
    case PayType::USD:
      return false;
  }
  return false;
}

void CurrencyMgr::AddOffset(int32_t addGold, int32_t addFur, int32_t addDiamond) {
  SetOffsetGold(econ::SaturatingAdd(m_offsetGold, addGold));
  SetOffsetFur(econ::SaturatingAdd(m_offsetFur, addFur));
  SetOffsetDiamond(econ::SaturatingAdd(m_offsetDiamond, addDiamond));
}

void CurrencyMgr::FurToGold() {
  // Only the Fur whose Gold still fits under the 32-bit ceiling is exchanged; the rest stays.
  const int64_t room = (static_cast<int64_t>(std::numeric_limits<int32_t>::max()) - m_gold) / 100;
  const int64_t used = std::clamp<int64_t>(m_fur, 0, std::max<int64_t>(room, 0));
  SetGold(econ::SaturatingAdd(m_gold, used * 100));
  SetFur(static_cast<int32_t>(m_fur - used));
}
