/*
 * Fills a sign-in row from its table cells and finds loaded rows by day.
 */
#include "frame/RefSign.h"

bool RefSign::LoadByLine(const TableRow& _value, int _line) {
  RefBase::LoadByLine(_value, _line);
  Day = GetInt("Day");
  RewardType = GetEnum<::RewardType>("RewardType");
  RewardNum = GetInt("RewardNum");
  WarnSuspicious(RewardNum < 0, "RewardNum", RewardNum, "is below 0");
  // False only when the RewardType column is absent; an unknown reward name loads as the zero
  // value.
  return LoadFailure().empty();
}

const RefSign* RefSign::GetRef(int32_t day) {
  if (const RefSign* r = cacheMap.Find(day)) return r;
  ll::LogError("error RefSign key:" + ll::ToText(day));
  return nullptr;
}

namespace {
const bool s_resetRegistered = (RegisterRefCacheReset([] { RefSign::cacheMap.clear(); }), true);
}  // namespace
