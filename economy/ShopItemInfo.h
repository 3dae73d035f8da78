// ShopItemInfo: the live record of one shop table row.
#pragma once

class RefShop;

class ShopItemInfo {
 public:
  explicit ShopItemInfo(const RefShop* _refShop) : refShop(_refShop) {}
  // The row (owned by RefShop::cacheMap, which lives for the process).
  const RefShop* refShop{nullptr};
};
