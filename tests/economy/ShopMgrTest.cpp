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

// Rows whose currency or reward the game does not know (tests/fixtures/tables_odd): a row
// priced in currency 7 keeps that number, so no balance, however large, can pay for it.
TEST_F(ShopMgrTest, RowInAnUnknownCurrencyCannotBeBought) {
  {
    econtest::RootGuard root(std::string(LL_TEST_FIXTURES) + "/tables_odd");
    RefDataMgr::LoadGeneric(RefShop::cacheMap);
  }
  CurrencyMgr& c = CurrencyMgr::Instance();
  c.Init();
  ShopMgr::Instance().Init();
  const int32_t lots = 1000000;
  c.SetGold(lots);
  c.SetFur(lots);
  c.SetDiamond(lots);
  econtest::Recorder rec({SendType::GoldChange, SendType::FurChange, SendType::DiamondChange});
  const ShopItemInfo* odd = ShopMgr::Instance().GetItemInfo(2001);
  ASSERT_NE(odd, nullptr);
  EXPECT_EQ(static_cast<int32_t>(odd->refShop->PayType), 7);
  EXPECT_FALSE(c.CheckCanBuy(odd->refShop->PayType, odd->refShop->Price));
  EXPECT_FALSE(c.TryBuy(odd->refShop->PayType, odd->refShop->Price));
  EXPECT_EQ(c.Gold(), lots);
  EXPECT_EQ(c.Fur(), lots);
  EXPECT_EQ(c.Diamond(), lots);
  EXPECT_TRUE(rec.Msgs().empty());
  // The same pack in Gold is bought; an unknown currency name reads Gold with an error line.
  EXPECT_TRUE(c.CheckCanBuy(ShopMgr::Instance().GetItemInfo(2002)->refShop->PayType, 1));
  EXPECT_EQ(ShopMgr::Instance().GetItemInfo(2003)->refShop->PayType, PayType::Gold);
  EXPECT_TRUE(log.Contains(ll::LogLevel::Error, "PayType枚举不存在Ruby这个值"));
  EXPECT_FALSE(log.Contains(ll::LogLevel::Error, "枚举不存在7"));
  EXPECT_EQ(static_cast<int32_t>(ShopMgr::Instance().GetItemInfo(3001)->refShop->EarnType), 9);
}

}  // namespace
