#include "economy/SignMgr.h"

#include <algorithm>

#include "economy/CurrencyMgr.h"
#include "economy/EconomyMath.h"
#include "frame/EconomyTypes.h"
#include "frame/LocalSave.h"
#include "frame/RefSign.h"
#include "frame/Send.h"
#include "platform/core/DateTime.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"

namespace {
ll::DateTime Today() { return ll::DateTime::NowLocal().Date(); }
}  // namespace

LL_STORED_KEYS(SignMgr::SIGN_IN_DAY, SignMgr::LAST_SIGNED_TIME)

void SignMgr::Init() {
  // Must come first: the SignInfo constructor reads dayInterval while InitList builds the records.
  ComputeDayInterval();
  InitList();
}

int32_t SignMgr::SignDay() const { return m_signDay.Load(); }

void SignMgr::SetSignDay(int32_t value) {
  m_signDay.Set(value);
  Send::SendMsg<SendType::TaskValueChange>({TaskType::SignInDay});
  Send::SendMsg<SendType::SignDayChange>({SignDay()});
}

// Read and written through LocalSave, not a Persisted field: the default of an absent key is
// yesterday's date at the moment of reading, not a constant.
std::string SignMgr::LastSignedTime() const {
  // The default of yesterday gives an interval of 1, so a new save can sign day 1 at once.
  return LocalSave::GetString(LAST_SIGNED_TIME, Today().AddDays(-1).ToText());
}

void SignMgr::SetLastSignedTime(const std::string& value) { LocalSave::SetString(LAST_SIGNED_TIME, value); }

void SignMgr::ComputeDayInterval() {
  const std::string text = LastSignedTime();
  auto last = ll::DateTime::Parse(text);
  if (!last) {
    // A damaged date must not lock the sign-in for ever: read it as the absent key would.
    ll::LogError("SignMgr: LastSignedTime is not a date: " + text);
    last = Today().AddDays(-1);
  }
  // Compares dates without the time of day: signing late in the evening still counts as 1 day
  // after midnight. A clock set back gives a negative interval, which opens no day.
  const int64_t days = Today().DayNumber() - last->Date().DayNumber();
  dayInterval = static_cast<int32_t>(std::clamp<int64_t>(days, INT32_MIN, INT32_MAX));
}

void SignMgr::InitList() {
  signInfoList.clear();
  signInfoList.reserve(RefSign::cacheMap.size());
  for (const auto& [key, row] : RefSign::cacheMap) signInfoList.emplace_back(row.get());
}

void SignMgr::RefreshList() {
  ComputeDayInterval();
  for (size_t i = 0; i < signInfoList.size(); ++i) signInfoList[i].Refresh();
}

bool SignMgr::HasCanSign() {
  // The date may have changed since the last refresh, so the states are recalculated before the
  // search.
  RefreshList();
  return std::any_of(signInfoList.begin(), signInfoList.end(),
                     [](const SignInfo& s) { return s.signState == SignState::CanSign; });
}

SignInfo* SignMgr::GetSignInfo(int32_t day) {
  for (SignInfo& info : signInfoList)
    if (info.refSign && info.refSign->Day == day) return &info;
  return nullptr;
}

void SignMgr::TrySign(int32_t day) {
  SignInfo* info = GetSignInfo(day);
  if (!info) {
    ll::LogError("signInfo is null:" + ll::ToText(day));
    return;
  }
  // Tests the state left by the last refresh; it is not recalculated here.
  if (info->signState != SignState::CanSign) return;
  // Taken before SetSignDay, whose listeners may rebuild the list and leave info dangling. The row
  // itself belongs to the table and outlives the rebuild.
  const RefSign* row = info->refSign;
  SetSignDay(econ::SaturatingAdd(SignDay(), 1));
  SetLastSignedTime(Today().ToText());
  ComputeDayInterval();
  // The messages above may have rebuilt the list (the sign-in window listens): find it again.
  if (SignInfo* again = GetSignInfo(day)) again->Refresh();
  CurrencyMgr& c = CurrencyMgr::Instance();
  c.SetGold(econ::SaturatingAdd(c.Gold(), row->RewardNum));
}
