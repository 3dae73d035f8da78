// ShopMgr: the shop catalogue, one ShopItemInfo per RefShop row in table order, looked up by
// item id by the shop window. Main thread only.
#pragma once
#include <cstdint>
#include <vector>

#include "economy/ShopItemInfo.h"
#include "frame/Singleton.h"

class ShopMgr : public Singleton<ShopMgr> {
 public:
  // InitList. Called by Launch after the shop table is loaded.
  void Init() { InitList(); }
  void Clear() {}
  // Rebuilds the list from RefShop::cacheMap in table order.
  void InitList();
  // The first record whose row has ItemId `itemId`, or nullptr.
  const ShopItemInfo* GetItemInfo(int32_t itemId) const;

  std::vector<ShopItemInfo> itemInfoList;
};
