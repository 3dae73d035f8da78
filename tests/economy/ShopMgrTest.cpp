// The shop catalogue built from the shop table.
#include "frame/RefShop.h"
#include "tests/economy/EconomyTestUtil.h"

namespace {

class ShopMgrTest : public econtest::EconomyTest {};

TEST_F(ShopMgrTest, OneRecordPerRowInTableOrder) {
  econtest::StartEconomy();
  const ShopMgr& shop = ShopMgr::Instance();
  ASSERT_EQ(shop.itemInfoList.size(), RefShop::cacheMap.size());
  size_t i = 0;
  for (const auto& [id, row] : RefShop::cacheMap) EXPECT_EQ(shop.itemInfoList[i++].refShop, row.get());
  const ShopItemInfo* pack = shop.GetItemInfo(2001);
  ASSERT_NE(pack, nullptr);
  EXPECT_EQ(pack->refShop->EarnType, EarnType::Gold);
  EXPECT_EQ(pack->refShop->PayType, PayType::Diamond);
  EXPECT_EQ(shop.GetItemInfo(9999), nullptr);
  EXPECT_EQ(shop.GetItemInfo(0), nullptr);
}

TEST_F(ShopMgrTest, EmptyTableGivesEmptyCatalogue) {
  ShopMgr::Instance().Init();
  EXPECT_TRUE(ShopMgr::Instance().itemInfoList.empty());
  EXPECT_EQ(ShopMgr::Instance().GetItemInfo(1001), nullptr);
}

// The purchase rules the shop window applies, on the shipped rows.
TEST_F(ShopMgrTest, ShippedPacksFollowThePurchaseRules) {
  econtest::StartEconomy();
  CurrencyMgr& c = CurrencyMgr::Instance();
  const RefShop* gold = ShopMgr::Instance().GetItemInfo(2001)->refShop;
  c.SetDiamond(gold->Price);
  ASSERT_TRUE(c.CheckCanBuy(gold->PayType, gold->Price));
  c.SetGold(c.Gold() + gold->GetCount);
  ASSERT_TRUE(c.TryBuy(gold->PayType, gold->Price));
  EXPECT_EQ(c.Gold(), gold->GetCount);
  EXPECT_EQ(c.Diamond(), 0);
  const RefShop* diamonds = ShopMgr::Instance().GetItemInfo(4001)->refShop;
  c.SetGold(1000000);
  c.SetDiamond(1000000);
  EXPECT_FALSE(c.CheckCanBuy(diamonds->PayType, diamonds->Price));
}

}  // namespace
