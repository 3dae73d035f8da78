// Vehicle upgrades: defaults, final values and prices from the levels, what each setter
// recomputes, the cargo limit and the main window hook, and levels across a restart.
#include <limits>

#include "tests/economy/EconomyTestUtil.h"

namespace {

// The tests share the UpgradeMgr singleton and call Init before they read levels, because the
// final values and prices are worked out from the loaded levels.
class UpgradeMgrTest : public econtest::EconomyTest {
 protected:
  UpgradeMgr& Mgr() { return UpgradeMgr::Instance(); }
};

// At the start the upgrade levels are 1 and the extras 0. The expected numbers fit capacity 8 + 2
// × (level + extra), speed 10 + level + extra and power price 15 + 3 × level, which give 10, 11
// and 18.
TEST_F(UpgradeMgrTest, FreshStartLevelsFinalValuesAndPrices) {
  Mgr().Init();
  EXPECT_EQ(Mgr().CatchPower(), 1);
  EXPECT_EQ(Mgr().Capacity(), 1);
  EXPECT_EQ(Mgr().MoveSpeed(), 1);
  EXPECT_EQ(Mgr().CatchRange(), 1);
  EXPECT_EQ(Mgr().Rope(), 1);
  EXPECT_EQ(Mgr().ExtraPower(), 0);
  EXPECT_EQ(Mgr().ExtraCapacity(), 0);
  EXPECT_EQ(Mgr().ExtraSpeed(), 0);
  EXPECT_EQ(Mgr().ShopExtraPower(), 0);
  EXPECT_EQ(Mgr().BlackShopCar(), 0);
  EXPECT_EQ(Mgr().maxShopExtraPower, 10);
  EXPECT_EQ(Mgr().maxExtraPower, 10);
  EXPECT_EQ(Mgr().maxBlackShopCar, 5);
  EXPECT_EQ(Mgr().m_finCapacity, 10);
  EXPECT_EQ(Mgr().m_finSpeed, 11);
  EXPECT_FLOAT_EQ(Mgr().m_finCatchPower, 1.0f);
  EXPECT_EQ(Mgr().m_finCatchRange, 1);
  EXPECT_EQ(Mgr().powerPrice, 18);
  EXPECT_EQ(Mgr().capacityPrice, 35);
  EXPECT_EQ(Mgr().speedPrice, 35);
  EXPECT_EQ(Mgr().rangePrice, 80);
  EXPECT_EQ(Mgr().ropePrice, 1000);
  EXPECT_EQ(Mgr().blackShopCarPrice, 50000);
}

TEST_F(UpgradeMgrTest, FinalValuesFollowEverySetter) {
  Mgr().Init();
  Mgr().SetCatchPower(4);
  Mgr().SetExtraPower(2);
  Mgr().SetShopExtraPower(3);
  EXPECT_NEAR(Mgr().m_finCatchPower, 7.8f, 1e-5f);  // 1.3 × 6
  Mgr().SetMoveSpeed(3);
  Mgr().SetExtraSpeed(4);
  EXPECT_EQ(Mgr().m_finSpeed, 17);
  Mgr().SetCatchRange(5);
  EXPECT_EQ(Mgr().m_finCatchRange, 5);
  Mgr().SetCapacity(3);
  Mgr().SetExtraCapacity(2);
  EXPECT_EQ(Mgr().m_finCapacity, 18);
  EXPECT_EQ(Mgr().powerPrice, 27);
  EXPECT_EQ(Mgr().capacityPrice, 45);
  EXPECT_EQ(Mgr().speedPrice, 45);
  EXPECT_EQ(Mgr().rangePrice, 80);  // the same at every level
}

// Rope and BlackShopCar have no final value of their own, so the others are compared with copies
// taken before the call. The car price is 50000 × (level + 1), hence 200000 at level 3.
TEST_F(UpgradeMgrTest, RopeChangesItsPriceOnly) {
  Mgr().Init();
  const int32_t cap = Mgr().m_finCapacity, speed = Mgr().m_finSpeed;
  const float power = Mgr().m_finCatchPower;
  Mgr().SetRope(2);
  EXPECT_EQ(Mgr().ropePrice, 1500);
  EXPECT_EQ(Mgr().m_finCapacity, cap);
  EXPECT_EQ(Mgr().m_finSpeed, speed);
  EXPECT_EQ(Mgr().m_finCatchPower, power);
  Mgr().SetBlackShopCar(3);
  EXPECT_EQ(Mgr().blackShopCarPrice, 200000);
}

// A capacity setter updates the cargo limit first and calls the hook afterwards, so window code
// run by the hook can already read the new limit.
TEST_F(UpgradeMgrTest, CapacityPurchasesReachCargoThenMainWindow) {
  Mgr().Init();
  CapacityMgr::Instance().Init();
  std::vector<std::pair<int32_t, int32_t>> hookCalls;  // (argument, cargo limit seen)
  // The hook reads the limit at the moment of the call. A pair such as 12 and 12 proves the order;
  // with the steps swapped the second number would still be the old limit.
  Mgr().refreshCapacityHook = [&](int32_t c) { hookCalls.emplace_back(c, CapacityMgr::Instance().MaxCapacity()); };
  Mgr().SetExtraCapacity(1);
  EXPECT_EQ(Mgr().m_finCapacity, 12);
  EXPECT_EQ(CapacityMgr::Instance().MaxCapacity(), 12);
  Mgr().SetCapacity(2);
  EXPECT_EQ(CapacityMgr::Instance().MaxCapacity(), 14);
  EXPECT_EQ(hookCalls, (std::vector<std::pair<int32_t, int32_t>>{{12, 12}, {14, 14}}));
  Mgr().SetCatchPower(5);  // other upgrades leave the cargo alone
  EXPECT_EQ(hookCalls.size(), 2u);
}

// The check passes as soon as one main upgrade is affordable, and a price equal to the balance is
// enough. Raising power to level 30 puts its price at 15 + 90 = 105, so the limit moves to 35.
TEST_F(UpgradeMgrTest, CheckMainAllCanBuyNeedsTheCheapestPrice) {
  Mgr().Init();
  CurrencyMgr::Instance().Init();
  CurrencyMgr::Instance().SetGold(17);
  EXPECT_FALSE(Mgr().CheckMainAllCanBuy());
  CurrencyMgr::Instance().SetGold(18);
  EXPECT_TRUE(Mgr().CheckMainAllCanBuy());
  Mgr().SetCatchPower(30);  // power 105: now capacity and speed (35) are the cheapest
  CurrencyMgr::Instance().SetGold(34);
  EXPECT_FALSE(Mgr().CheckMainAllCanBuy());
  CurrencyMgr::Instance().SetGold(35);
  EXPECT_TRUE(Mgr().CheckMainAllCanBuy());
}

// Doubling the largest level does not fit into 32 bits. Values and prices stop at the maximum, so
// a price cannot wrap to a negative number that any balance could pay.
TEST_F(UpgradeMgrTest, AbsurdLevelsKeepValuesInRange) {
  Mgr().Init();
  Mgr().SetCapacity(std::numeric_limits<int32_t>::max());
  Mgr().SetRope(std::numeric_limits<int32_t>::max());
  EXPECT_EQ(Mgr().m_finCapacity, std::numeric_limits<int32_t>::max());
  EXPECT_EQ(Mgr().capacityPrice, std::numeric_limits<int32_t>::max());
  EXPECT_EQ(Mgr().ropePrice, std::numeric_limits<int32_t>::max());
}

// Each setter gets a different level where possible, so two keys mixed up on saving or loading
// would show as wrong values after the restart.
TEST_F(UpgradeMgrTest, LevelsComeBackAfterRestartWithoutSideEffects) {
  ll::test::TempDir dir;
  const std::string file = dir.File("prefs.db");
  ASSERT_TRUE(ll::Prefs::OpenCurrent(file).ok);
  Mgr().Init();
  CapacityMgr::Instance().Init();
  Mgr().SetCatchPower(2);
  Mgr().SetCapacity(3);
  Mgr().SetMoveSpeed(4);
  Mgr().SetCatchRange(5);
  Mgr().SetRope(6);
  Mgr().SetExtraPower(7);
  Mgr().SetExtraCapacity(8);
  Mgr().SetExtraSpeed(9);
  Mgr().SetShopExtraPower(10);
  Mgr().SetBlackShopCar(5);
  ll::ResetEverything();
  ASSERT_TRUE(ll::Prefs::OpenCurrent(file).ok);
  int hookCalls = 0;
  // The hook is set after the reset and before Init, so a call made while the levels load would be
  // counted.
  Mgr().refreshCapacityHook = [&](int32_t) { ++hookCalls; };
  Mgr().Init();
  EXPECT_EQ(Mgr().CatchPower(), 2);
  EXPECT_EQ(Mgr().Capacity(), 3);
  EXPECT_EQ(Mgr().MoveSpeed(), 4);
  EXPECT_EQ(Mgr().CatchRange(), 5);
  EXPECT_EQ(Mgr().Rope(), 6);
  EXPECT_EQ(Mgr().ExtraPower(), 7);
  EXPECT_EQ(Mgr().ExtraCapacity(), 8);
  EXPECT_EQ(Mgr().ExtraSpeed(), 9);
  EXPECT_EQ(Mgr().ShopExtraPower(), 10);
  EXPECT_EQ(Mgr().BlackShopCar(), 5);
  EXPECT_EQ(ll::Prefs::Current().GetInt("ShopPowerExtra", -1), 10);  // the key's words are swapped
  // The final values are computed again from the loaded levels: 8 + 2 × (3 + 8) = 30 for capacity,
  // and (2 + 7) × 2.0 = 18 for power.
  EXPECT_EQ(Mgr().m_finCapacity, 30);
  EXPECT_NEAR(Mgr().m_finCatchPower, 18.f, 1e-5f);
  EXPECT_EQ(Mgr().blackShopCarPrice, 300000);
  EXPECT_EQ(hookCalls, 0);  // Init writes the fields directly
  // Loading must not create the cargo manager as a side effect; after the reset nothing else here
  // asks for it.
  EXPECT_FALSE(CapacityMgr::HasInstance());
}

}  // namespace
