/*
 * Fills a shop row from its table cells and finds loaded rows by item id.
 */
#include "frame/RefShop.h"

bool RefShop::LoadByLine(const TableRow& _value, int _line) {
  RefBase::LoadByLine(_value, _line);
  ItemId = RefBase::GetInt("ItemId");
  EarnType = GetEnum<::EarnType>("GetType");
  PayType = GetEnum<::PayType>("PayType");
  GetCount = RefBase::GetInt("GetCount");
  Price = RefBase::GetInt("Price");
  WarnSuspicious(Price < 0, "Price", Price, "is below 0");
  WarnSuspicious(GetCount < 0, "GetCount", GetCount, "is below 0");
  // Negative amounts only warn; the row fails when the GetType or PayType column is absent.
  return LoadFailure().empty();
}

const RefShop* RefShop::GetRef(int32_t itemID) {
  if (const RefShop* r = cacheMap.Find(itemID)) return r;
  ll::LogError("error RefShop key:" + ll::ToText(itemID));
  return nullptr;
}

namespace {
// The comma expression yields true, so initializing this constant runs the registration.
const bool s_resetRegistered = (RegisterRefCacheReset([] { RefShop::cacheMap.clear(); }), true);
}  // namespace
