// Each purchase of a window, the Fur exchange, the gift's payout and a sign-in land in the store
// whole or not at all: for every commit at which saving may stop (then a kill), the next start
// finds the step's keys all as before or all as after.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "HudTestEnv.h"
#include "economy/BattleMgr.h"
#include "economy/FarmMgr.h"
#include "economy/ShopMgr.h"
#include "economy/SignMgr.h"
#include "economy/TaskMgr.h"
#include "frame/RefDataMgr.h"
#include "platform/core/DateTime.h"
#include "tests/StoreCuts.h"
#include "tests/economy/EconomyTestUtil.h"
#include "windows/BlackmarketWindow.h"
#include "windows/ExchangerWindow.h"
#include "windows/FarmWindow.h"
#include "windows/GiftWindow.h"
#include "windows/MainWindow.h"
#include "windows/ShopWindow.h"
#include "windows/SignWindow.h"
#include "windows/UpgradeWindow.h"
#include "windows/WorldLink.h"

namespace {

using ll::test::ClickObject;
using ll::test::RunFor;

// The game as the player meets it, on a store file holding `start`; the parameter is the
// commit from which saving stops.
class StoreCutTest : public ll::test::GameTest, public ::testing::WithParamInterface<uint64_t> {
 protected:
  void SetUp() override {
    ll::test::GameTest::SetUp();
    ll::SetNowOverride(ll::DateTime{2026, 3, 4, 15, 30, 0});
  }
  void TearDown() override {
    ll::PrefsFaults::Disarm();
    ll::Prefs::CloseCurrent();  // before the folder goes
    ll::SetNowOverride(std::nullopt);
    GameTest::TearDown();
  }
  void Start(const std::vector<std::pair<std::string, int>>& start) {
    ASSERT_TRUE(ll::Prefs::OpenCurrent(m_file).ok);
    for (const auto& [k, v] : start) ll::Prefs::Current().SetInt(k, v);
    RunStartUpOrder(StartUpStep::Grade, StartUpStep::Currency);
    {
      econtest::RootGuard root(LL_TEST_RESOURCES);
      RefDataMgr::Instance().InitBasic();
    }
    econtest::LoadFixtureSignAndTask();
    ShopMgr::Instance().Init();
    FarmMgr::Instance().Init();
    TaskMgr::Instance().Init();
    SignMgr::Instance().Init();
    WindowMgr::Instance().OpenWindow<MainWindow>();
    hud = &MainWindow::Instance()->GetGameObject();
    RunFor(0.3f);
  }
  // Opens a popup from the HUD, or a site's window the way its site does.
  ll::GameObject* Press(const char* path, const char* window) {
    EXPECT_TRUE(ClickObject(hud->Find(path))) << path;
    RunFor(0.3f);
    BaseWindow* w = WindowMgr::Instance().GetWindow(window);
    return w && w->hasOpen ? &w->GetGameObject() : nullptr;
  }
  template <typename W>
  ll::GameObject* OpenSite() {
    WorldLink::setPlayerCanCtrl(false);
    WindowMgr::Instance().OpenWindow<W>();
    MainWindow::Instance()->canCtrl = false;
    RunFor(0.3f);
    W* w = W::Instance();
    return w && w->hasOpen ? &w->GetGameObject() : nullptr;
  }
  // The step, checked at this test's cut.
  void ExpectWhole(const std::function<void()>& step) { ll::test::ExpectTheStepLandsWhole(m_file, GetParam(), step); }
  void Click(ll::GameObject* root, const char* path) {
    ASSERT_NE(root, nullptr);
    ll::GameObject* button = root->Find(path);
    ASSERT_NE(button, nullptr) << path;
    ExpectWhole([&] { EXPECT_TRUE(ClickObject(button)) << path; });
  }

  ll::test::TempDir m_dir;
  std::string m_file{m_dir.File("prefs.db")};
  ll::GameObject* hud{nullptr};
};

TEST_P(StoreCutTest, AnUpgradeIsPaidAndRaisedTogether) {
  Start({{"Gold", 100000}});
  Click(Press("Root/btnUpgrade", "UpgradeWindow"), "Root/UPGRADES/OptionRoot/options/row0/btnBuy");
}

TEST_P(StoreCutTest, AShopPackGrantsAndTakesTheDiamondsTogether) {
  Start({{"Diamond", 7}});
  ll::GameObject* shop = Press("Root/btnShop", "ShopWindow");
  ASSERT_NE(shop, nullptr);
  ll::GameObject* pack = shop->Find("background/Scroll")->GetChild(1)->GetChild(0);  // 500 Gold for 5 Diamonds
  ExpectWhole([&] { EXPECT_TRUE(ClickObject(pack)); });
}

TEST_P(StoreCutTest, ABlackMarketRowIsPaidAndRaisedTogether) {
  Start({{"Fur", 3}});
  ll::GameObject* w = OpenSite<BlackmarketWindow>();
  ASSERT_NE(w, nullptr);
  Click(w->Find("Root/UPGRADES")->GetChild(0), "btnBuy");
}

TEST_P(StoreCutTest, TheBlackMarketCarIsPaidAndRaisedTogether) {
  Start({{"Gold", 300000}, {"BlackShopCar", 4}});
  Click(OpenSite<BlackmarketWindow>(), "car/btnBuy");
}

TEST_P(StoreCutTest, AFarmUpgradeIsPaidAndRaisedTogether) {
  Start({{"Gold", 100}});
  Click(OpenSite<FarmWindow>(), "Root/UPGRADES/Duration/btnBuy");
}

TEST_P(StoreCutTest, TheFurExchangeTakesTheFurAndPaysTheGoldTogether) {
  Start({{"Fur", 7}, {"Gold", 50}});
  Click(OpenSite<ExchangerWindow>(), "Root/EXCHANGER/options/btnExchange");
}

TEST_P(StoreCutTest, TheGiftPaysItsGoldWhole) {
  Start({{"Gold", 10}});
  MainWindow::Instance()->EnableGift(true);
  RunFor(0.3f);
  BattleMgr::Instance().canCount = false;
  ASSERT_NE(Press("Root/Gift", "GiftWindow"), nullptr);
  GiftWindow* gift = GiftWindow::Instance();
  ASSERT_TRUE(gift && gift->getGold);
  std::function<void()> reward = gift->getGold;  // what the rewarded video calls
  ExpectWhole([&] { reward(); });
}

TEST_P(StoreCutTest, ASignInStoresTheDayItsDateAndItsRewardTogether) {
  Start({{"Gold", 10}});
  WindowMgr::Instance().OpenWindow<SignWindow>();
  RunFor(0.3f);
  ll::GameObject* w = &SignWindow::Instance()->GetGameObject();
  ll::GameObject* first = nullptr;
  for (const auto& c : w->Find("panelDay")->Children())
    if (c->ActiveSelf() && !first) first = c.get();
  ASSERT_NE(first, nullptr);
  Click(first, "btnCanGet");
}

// Saving stops at the first commit of the step, the second, ... and past its last.
INSTANTIATE_TEST_SUITE_P(FromCommit, StoreCutTest, ::testing::Range<uint64_t>(1, 6));

}  // namespace
