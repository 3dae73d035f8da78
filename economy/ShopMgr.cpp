/*
 * Builds a list of records pointing at the shop table's rows and searches it linearly by item id.
 */
#include "economy/ShopMgr.h"

#include "frame/RefShop.h"

void ShopMgr::InitList() {
  // Clearing invalidates pointers that GetItemInfo returned earlier.
  itemInfoList.clear();
  for (const auto& [key, row] : RefShop::cacheMap) itemInfoList.emplace_back(row.get());
}

const ShopItemInfo* ShopMgr::GetItemInfo(int32_t itemId) const {
  for (const ShopItemInfo& info : itemInfoList)
    if (info.refShop && info.refShop->ItemId == itemId) return &info;
  return nullptr;
}
