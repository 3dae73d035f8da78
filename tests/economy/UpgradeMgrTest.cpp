// Vehicle upgrades: defaults, final values and prices from the levels, what each setter
// recomputes, the cargo limit and the main window hook, and levels across a restart.
#include <limits>

#include "tests/economy/EconomyTestUtil.h"

namespace {

// Checks the values and prices UpgradeMgr derives from its stored levels. A setter changes one
// level and recomputes what depends on it; for the two capacity levels the result also goes to
// CapacityMgr and then to refreshCapacityHook. Init instead loads the levels and recomputes
// everything without passing anything on. Tests therefore call Init first and then watch what a
// single setter moves.
class UpgradeMgrTest : public econtest::EconomyTest {
 protected:
  UpgradeMgr& u() { return UpgradeMgr::Instance(); }
};

TEST_F(UpgradeMgrTest, FreshStartLevelsFinalValuesAndPrices) {
  u().Init();
  EXPECT_EQ(u().CatchPower(), 1);
  EXPECT_EQ(u().Capacity(), 1);
  EXPECT_EQ(u().MoveSpeed(), 1);
  EXPECT_EQ(u().CatchRange(), 1);
  EXPECT_EQ(u().Rope(), 1);
  EXPECT_EQ(u().ExtraPower(), 0);
  EXPECT_EQ(u().ExtraCapacity(), 0);
  EXPECT_EQ(u().ExtraSpeed(), 0);
  EXPECT_EQ(u().ShopExtraPower(), 0);
  EXPECT_EQ(u().BlackShopCar(), 0);
  EXPECT_EQ(u().maxShopExtraPower, 10);
  EXPECT_EQ(u().maxExtraPower, 10);
  EXPECT_EQ(u().maxBlackShopCar, 5);
  // Capacity is 8 + 2 × (level + extra), so 8 + 2 × 1 = 10; speed is 10 + level + extra, so 11.
  EXPECT_EQ(u().m_finCapacity, 10);
  EXPECT_EQ(u().m_finSpeed, 11);
  EXPECT_FLOAT_EQ(u().m_finCatchPower, 1.0f);
  EXPECT_EQ(u().m_finCatchRange, 1);
  EXPECT_EQ(u().powerPrice, 18);
  EXPECT_EQ(u().capacityPrice, 35);
  EXPECT_EQ(u().speedPrice, 35);
  EXPECT_EQ(u().rangePrice, 80);
  EXPECT_EQ(u().ropePrice, 1000);
  // The level starts at 0 and the price is 50000 × (level + 1), which gives 200000 at level 3 and
  // 300000 at level 5.
  EXPECT_EQ(u().blackShopCarPrice, 50000);
}

TEST_F(UpgradeMgrTest, FinalValuesFollowEverySetter) {
  u().Init();
  u().SetCatchPower(4);
  u().SetExtraPower(2);
  u().SetShopExtraPower(3);
  // Each shop level adds a tenth to the sum of the power level and the extra power: (1 + 0.3) × (4
  // + 2). The tolerance covers float rounding.
  EXPECT_NEAR(u().m_finCatchPower, 7.8f, 1e-5f);  // 1.3 × 6
  u().SetMoveSpeed(3);
  u().SetExtraSpeed(4);
  EXPECT_EQ(u().m_finSpeed, 17);
  u().SetCatchRange(5);
  EXPECT_EQ(u().m_finCatchRange, 5);
  u().SetCapacity(3);
  u().SetExtraCapacity(2);
  // 8 + 2 × (3 + 2) = 18. The prices below follow 15 + 3 × level for power, hence 27 at level 4,
  // and 30 + 5 × level for capacity and speed, hence 45 at level 3.
  EXPECT_EQ(u().m_finCapacity, 18);
  EXPECT_EQ(u().powerPrice, 27);
  EXPECT_EQ(u().capacityPrice, 45);
  EXPECT_EQ(u().speedPrice, 45);
  EXPECT_EQ(u().rangePrice, 80);  // the same at every level
}

TEST_F(UpgradeMgrTest, RopeChangesItsPriceOnly) {
  u().Init();
  const int32_t cap = u().m_finCapacity, speed = u().m_finSpeed;
  // The power can be compared exactly later, because none of its inputs change in between.
  const float power = u().m_finCatchPower;
  u().SetRope(2);
  EXPECT_EQ(u().ropePrice, 1500);
  EXPECT_EQ(u().m_finCapacity, cap);
  EXPECT_EQ(u().m_finSpeed, speed);
  EXPECT_EQ(u().m_finCatchPower, power);
  u().SetBlackShopCar(3);
  EXPECT_EQ(u().blackShopCarPrice, 200000);
}

TEST_F(UpgradeMgrTest, CapacityPurchasesReachCargoThenMainWindow) {
  u().Init();
  CapacityMgr::Instance().Init();
  std::vector<std::pair<int32_t, int32_t>> hookCalls;  // (argument, cargo limit seen)
  // The hook notes the cargo limit at the moment it is called. If it ran before CapacityMgr was
  // updated, the pair would hold the new capacity beside the older limit.
  u().refreshCapacityHook = [&](int32_t c) { hookCalls.emplace_back(c, CapacityMgr::Instance().MaxCapacity()); };
  u().SetExtraCapacity(1);
  EXPECT_EQ(u().m_finCapacity, 12);
  EXPECT_EQ(CapacityMgr::Instance().MaxCapacity(), 12);
  u().SetCapacity(2);
  EXPECT_EQ(CapacityMgr::Instance().MaxCapacity(), 14);
  EXPECT_EQ(hookCalls, (std::vector<std::pair<int32_t, int32_t>>{{12, 12}, {14, 14}}));
  u().SetCatchPower(5);  // other upgrades leave the cargo alone
  EXPECT_EQ(hookCalls.size(), 2u);
}

TEST_F(UpgradeMgrTest, CheckMainAllCanBuyNeedsTheCheapestPrice) {
  u().Init();
  CurrencyMgr::Instance().Init();
  CurrencyMgr::Instance().SetGold(17);
  EXPECT_FALSE(u().CheckMainAllCanBuy());
  CurrencyMgr::Instance().SetGold(18);
  EXPECT_TRUE(u().CheckMainAllCanBuy());
  u().SetCatchPower(30);  // power 105: now capacity and speed (35) are the cheapest
  // 34 would still pay the level 1 power price of 18, so a refusal shows that the check uses the
  // current prices.
  CurrencyMgr::Instance().SetGold(34);
  EXPECT_FALSE(u().CheckMainAllCanBuy());
  CurrencyMgr::Instance().SetGold(35);
  EXPECT_TRUE(u().CheckMainAllCanBuy());
}

TEST_F(UpgradeMgrTest, AbsurdLevelsKeepValuesInRange) {
  u().Init();
  // Twice this level no longer fits in 32 bits, and neither does 500 + 500 × level for the rope.
  // The results must stop at the largest int32_t instead of wrapping to a negative capacity or
  // price.
  u().SetCapacity(std::numeric_limits<int32_t>::max());
  u().SetRope(std::numeric_limits<int32_t>::max());
  EXPECT_EQ(u().m_finCapacity, std::numeric_limits<int32_t>::max());
  EXPECT_EQ(u().capacityPrice, std::numeric_limits<int32_t>::max());
  EXPECT_EQ(u().ropePrice, std::numeric_limits<int32_t>::max());
}

TEST_F(UpgradeMgrTest, LevelsComeBackAfterRestartWithoutSideEffects) {
  ll::test::TempDir dir;
  const std::string file = dir.File("prefs.db");
  ASSERT_TRUE(ll::Prefs::OpenCurrent(file).ok);
  u().Init();
  CapacityMgr::Instance().Init();
  u().SetCatchPower(2);
  u().SetCapacity(3);
  u().SetMoveSpeed(4);
  u().SetCatchRange(5);
  u().SetRope(6);
  u().SetExtraPower(7);
  u().SetExtraCapacity(8);
  u().SetExtraSpeed(9);
  u().SetShopExtraPower(10);
  u().SetBlackShopCar(5);
  ll::ResetEverything();
  ASSERT_TRUE(ll::Prefs::OpenCurrent(file).ok);
  int hookCalls = 0;
  // The hook is set again after the reset and before Init, so that a call made during loading
  // would be counted.
  u().refreshCapacityHook = [&](int32_t) { ++hookCalls; };
  u().Init();
  EXPECT_EQ(u().CatchPower(), 2);
  EXPECT_EQ(u().Capacity(), 3);
  EXPECT_EQ(u().MoveSpeed(), 4);
  EXPECT_EQ(u().CatchRange(), 5);
  EXPECT_EQ(u().Rope(), 6);
  EXPECT_EQ(u().ExtraPower(), 7);
  EXPECT_EQ(u().ExtraCapacity(), 8);
  EXPECT_EQ(u().ExtraSpeed(), 9);
  EXPECT_EQ(u().ShopExtraPower(), 10);
  EXPECT_EQ(u().BlackShopCar(), 5);
  EXPECT_EQ(ll::Prefs::Current().GetInt("ShopPowerExtra", -1), 10);  // the key's words are swapped
  // 8 + 2 × (3 + 8) = 30, and below it (1 + 1.0) × (2 + 7) = 18, so the final values are rebuilt
  // from the loaded levels.
  EXPECT_EQ(u().m_finCapacity, 30);
  EXPECT_NEAR(u().m_finCatchPower, 18.f, 1e-5f);
  EXPECT_EQ(u().blackShopCarPrice, 300000);
  EXPECT_EQ(hookCalls, 0);  // Init writes the fields directly
  // Nothing has created a CapacityMgr since the reset, which shows that Init did not push the
  // capacity to the cargo either.
  EXPECT_FALSE(CapacityMgr::HasInstance());
}

}  // namespace
