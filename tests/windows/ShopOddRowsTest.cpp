// The shop window on a shop table whose rows name a currency or a reward the game does not
// know (tests/fixtures/tables_odd): such a row keeps its number, so pressing its entry plays
// the press effect and nothing else: no balance moves, nothing is stored, no sound plays.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "HudTestEnv.h"
#include "economy/ShopMgr.h"
#include "frame/LocalSave.h"
#include "frame/RefDataMgr.h"
#include "frame/RefShop.h"
#include "frame/SoundMgr.h"
#include "platform/audio/AudioDevice.h"
#include "tests/economy/EconomyTestUtil.h"
#include "windows/MainWindow.h"
#include "windows/ShopWindow.h"

namespace {

using ll::test::ClickObject;
using ll::test::RunFor;

class ShopOddRowsTest : public ll::test::HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    {
      econtest::RootGuard root(std::string(LL_TEST_FIXTURES) + "/tables_odd");
      RefDataMgr::LoadGeneric(RefShop::cacheMap);
    }
    ShopMgr::Instance().Init();
    ll::SetAudioDevice(std::make_unique<ll::SilentAudioDevice>());
    ll::Scene::Main().CreateObject("Launch")->AddComponent<SoundMgr>();
    WindowMgr::Instance().OpenWindow<MainWindow>();
    ASSERT_TRUE(ClickObject(MainWindow::Instance()->GetGameObject().Find("Root/btnShop")));
    RunFor(0.3f);
    BaseWindow* w = WindowMgr::Instance().GetWindow("ShopWindow");
    ASSERT_TRUE(w && w->hasOpen);
    shop = &w->GetGameObject();
    CurrencyMgr& c = CurrencyMgr::Instance();
    c.SetGold(kLots);
    c.SetFur(kLots);
    c.SetDiamond(kLots);
    RunFor(0.3f);
  }
  ll::GameObject* Entry(int page, int j) { return shop->Find("background/Scroll")->GetChild(page)->GetChild(j); }
  static constexpr int32_t kLots = 1000000;
  ll::GameObject* shop{nullptr};
};

TEST_F(ShopOddRowsTest, AnEntryInAnUnknownCurrencyOrRewardOnlySqueezes) {
  struct Case {
    int page, j;
    int32_t itemId;
  } cases[] = {
      {1, 0, 2001},  // 500 Gold priced in currency 7: no balance pays it
      {2, 0, 3001},  // reward 9 priced in Gold: nothing to grant, so nothing is paid
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.itemId);
    ASSERT_NE(ShopMgr::Instance().GetItemInfo(c.itemId), nullptr);
    ll::SilentAudioDevice* dev = ll::GetSilentAudioDevice();
    dev->ClearRecords();
    econtest::Recorder rec({SendType::GoldChange, SendType::FurChange, SendType::DiamondChange});
    const auto before = ll::Prefs::Current().Dump();
    ASSERT_TRUE(ClickObject(Entry(c.page, c.j)));
    RunFor(0.1f);
    EXPECT_NEAR(Entry(c.page, c.j)->GetTransform().LocalScale().x, 0.9f, 0.02f);
    RunFor(0.15f);
    EXPECT_FLOAT_EQ(Entry(c.page, c.j)->GetTransform().LocalScale().x, 1.f);
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), kLots);
    EXPECT_EQ(CurrencyMgr::Instance().Fur(), kLots);
    EXPECT_EQ(CurrencyMgr::Instance().Diamond(), kLots);
    EXPECT_TRUE(rec.Msgs().empty());
    EXPECT_EQ(ll::Prefs::Current().Dump(), before);
    EXPECT_TRUE(dev->Played().empty());
  }
  // The same pack priced in Gold sells, with its sound: the entries above were not dead.
  ASSERT_TRUE(ClickObject(Entry(1, 1)));
  EXPECT_EQ(CurrencyMgr::Instance().Gold(), kLots + 500 - 1);
  EXPECT_FALSE(ll::GetSilentAudioDevice()->Played().empty());
}

}  // namespace

// Item ids by page and place: the four pages by their kind, any page past them r + 1 (such a
// page is a Gold page; the shop table has no rows 1, 2, ..., so its entries stay unbuyable).
TEST(ShopItemIds, FourPagesByKindAndAnyLaterPagePlacePlusOne) {
  struct Case {
    int page, rank;
    int32_t id;
  } cases[] = {{0, 0, 1001}, {0, 2, 1003}, {1, 0, 2001}, {2, 3, 3004}, {3, 1, 4002}, {4, 0, 1}, {6, 3, 4}};
  for (const Case& c : cases) EXPECT_EQ(ItemInfoView::PageItemId(c.page, c.rank), c.id) << c.page << " " << c.rank;
}
