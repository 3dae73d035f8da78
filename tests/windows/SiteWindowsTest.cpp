// The popups of the world sites through their real templates: the farm (rows, caps, the
// production ring, collecting), the black market (Fur rows, the car with its stars, paid and
// raised in one step) and the exchanger (the Fur's worth without overflow, the exchange).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "HudTestEnv.h"
#include "economy/FarmMgr.h"
#include "frame/LocalSave.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RectTransform.h"
#include "windows/BlackmarketWindow.h"
#include "windows/ExchangerWindow.h"
#include "windows/FarmWindow.h"
#include "windows/MainWindow.h"
#include "windows/WorldLink.h"

namespace {

using ll::test::ClickObject;
using ll::test::RunFor;

// Tests compare these colours with EXPECT_EQ, which is exact on floats, so each channel is written
// as a byte over 255 and must match the window's colour to the last bit.
const glm::vec4 kGreen(0x5C / 255.f, 0xC6 / 255.f, 0x02 / 255.f, 1.f);
const glm::vec4 kGreenOutline(0.f, 0x6A / 255.f, 0.f, 1.f);
const glm::vec4 kGrey(0x98 / 255.f, 0x98 / 255.f, 0x98 / 255.f, 1.f);
const glm::vec4 kLitStar(0xB7 / 255.f, 1.f, 0x2F / 255.f, 1.f);
const glm::vec4 kDimStar(0.f, 0.f, 0.f, 110.f / 255.f);
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// Shared base of the farm, black market and exchanger fixtures. MainWindow is open before a test
// body runs, because Open and ExpectControlsBack both dereference MainWindow::Instance() without a
// null check.
class SiteWindowTest : public ll::test::HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    FarmMgr::Instance().Init();
    WindowMgr::Instance().OpenWindow<MainWindow>();
  }
  // Opens a site window the way the site's button does: steering and the HUD buttons off.
  template <typename W>
  ll::GameObject* Open() {
    // Both control flags are left off here, so a later ExpectControlsBack passes only if closing
    // the popup turned them on again.
    WorldLink::setPlayerCanCtrl(false);
    WindowMgr::Instance().OpenWindow<W>();
    MainWindow::Instance()->canCtrl = false;
    W* w = W::Instance();
    // EXPECT and not ASSERT, since a gtest ASSERT can only be used in a function returning void. A
    // missing window therefore gives a null pointer, which the caller has to check before using
    // it.
    EXPECT_TRUE(w && w->hasOpen);
    RunFor(0.3f);  // grown to full size
    return w ? &w->GetGameObject() : nullptr;
  }
  // Face and Border read the component unchecked: a button without an Image or an Outline crashes
  // the test instead of failing it.
  static glm::vec4 Face(ll::GameObject* btn) { return btn->GetComponent<ll::Image>()->color; }
  static glm::vec4 Border(ll::GameObject* btn) { return btn->GetComponent<ll::Outline>()->effectColor; }
  static void ExpectControlsBack() {
    EXPECT_TRUE(WorldLink::playerCanCtrl());
    EXPECT_TRUE(MainWindow::Instance()->canCtrl);
  }
  static float Height(ll::GameObject* go) { return go->GetComponent<ll::RectTransform>()->LayoutRect().Size().y; }
};

// ---- farm ----
class FarmWindowTest : public SiteWindowTest {
 protected:
  // Null until a test assigns the result of Open, so T may only be called after that.
  ll::GameObject* w{nullptr};
  std::string T(const char* p) { return TextAt(w, p); }
};

TEST_F(FarmWindowTest, RowsFromTheLevelsAtStartAndAtTheCaps) {
  struct Case {
    int duration, quantity;
    const char *dLevel, *dDesc, *dPrice, *qLevel, *qDesc, *qPrice;
  };
  // The expected texts follow straight lines. At Duration level 19 the interval is 120 - 18 * 5 =
  // 30 s and the price 100 + 18 * 20 = 460; at Quantity level 49 the amount is 10 + 48 * 5 = 250
  // and the price 50 + 48 * 25 = 1250. At the caps, 20 and 50, the text shows only the current
  // value and the price becomes "--".
  const Case cases[] = {
      {1, 1, "Level 1", "120s to <color=#0BFD3F>115s</color>", "100", "Level 1", "10 to <color=#0BFD3F>15</color>",
       "50"},
      {19, 49, "Level 19", "30s to <color=#0BFD3F>25s</color>", "460", "Level 49", "250 to <color=#0BFD3F>255</color>",
       "1250"},
      {20, 50, "Level Max", "25s", "--", "Level Max", "255", "--"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.duration);
    // The levels change while the window is closed, so each round also shows that opening rewrites
    // the rows and keeps nothing from the round before.
    FarmMgr::Instance().SetDuration(c.duration);
    FarmMgr::Instance().SetQuantity(c.quantity);
    w = Open<FarmWindow>();
    ASSERT_TRUE(w);
    EXPECT_EQ(T("Root/UPGRADES/Duration/txtLevel"), c.dLevel);
    EXPECT_EQ(T("Root/UPGRADES/Duration/txtDesc"), c.dDesc);
    EXPECT_EQ(T("Root/UPGRADES/Duration/btnBuy/txtPrice"), c.dPrice);
    EXPECT_EQ(T("Root/UPGRADES/Quantity/txtLevel"), c.qLevel);
    EXPECT_EQ(T("Root/UPGRADES/Quantity/txtDesc"), c.qDesc);
    EXPECT_EQ(T("Root/UPGRADES/Quantity/btnBuy/txtPrice"), c.qPrice);
    EXPECT_EQ(T("GetArea/Rate/txtCount"), "0");
    for (const char* p : {"Root/btnClose", "Root/UPGRADES/Duration/btnBuy", "GetArea/btnCollect"})
      EXPECT_GE(Height(w->Find(p)), 88.f) << p;
    ASSERT_TRUE(ClickObject(w->Find("Root/btnClose")));
    ExpectControlsBack();
    // Lets the closing run out before the next round opens the same window.
    RunFor(0.3f);
  }
}

TEST_F(FarmWindowTest, BuyingPaysRaisesTheRowAndSqueezesItsButton) {
  // Exactly the first Duration price, so the purchase must accept a balance equal to the price and
  // leave 0.
  CurrencyMgr::Instance().SetGold(100);
  w = Open<FarmWindow>();
  ll::GameObject* buy = w->Find("Root/UPGRADES/Duration/btnBuy");
  EXPECT_EQ(Face(buy), kGreen);
  EXPECT_EQ(Border(buy), kGreenOutline);
  EXPECT_EQ(Face(w->Find("Root/UPGRADES/Quantity/btnBuy")), kGreen);  // 50 is paid too
  ASSERT_TRUE(ClickObject(buy));
  EXPECT_EQ(CurrencyMgr::Instance().Gold(), 0);
  EXPECT_EQ(FarmMgr::Instance().Duration(), 2);
  EXPECT_EQ(LocalSave::GetInt("Duration", 0), 2);
  EXPECT_EQ(T("Root/UPGRADES/Duration/txtLevel"), "Level 2");
  EXPECT_EQ(T("Root/UPGRADES/Duration/txtDesc"), "115s to <color=#0BFD3F>110s</color>");
  EXPECT_EQ(T("Root/UPGRADES/Duration/btnBuy/txtPrice"), "120");
  // Level 2 costs 120 and no Gold is left, so the bought row turns grey in the same press.
  EXPECT_EQ(Face(buy), kGrey);
  // Only the bought row is refreshed: the other keeps the colour of the last refresh.
  EXPECT_EQ(Face(w->Find("Root/UPGRADES/Quantity/btnBuy")), kGreen);
  // The squeeze is sampled twice: near 0.9 after 0.1 s, and back at exactly 1 after 0.22 s in
  // total.
  RunFor(0.1f);
  EXPECT_NEAR(buy->GetTransform().LocalScale().x, 0.9f, 0.02f);
  RunFor(0.12f);
  EXPECT_FLOAT_EQ(buy->GetTransform().LocalScale().x, 1.f);
  // Without the Gold, and at the cap, a press changes nothing.
  ASSERT_TRUE(ClickObject(buy));
  EXPECT_EQ(FarmMgr::Instance().Duration(), 2);
  // Plenty of Gold, so only the cap of 50 can be what refuses the next press.
  CurrencyMgr::Instance().SetGold(100000);
  FarmMgr::Instance().SetQuantity(50);
  ASSERT_TRUE(ClickObject(w->Find("Root/UPGRADES/Quantity/btnBuy")));
  EXPECT_EQ(FarmMgr::Instance().Quantity(), 50);
  EXPECT_EQ(CurrencyMgr::Instance().Gold(), 100000);
}

TEST_F(FarmWindowTest, TheRingFillsOverTheIntervalAndCollectingPaysTheStore) {
  // The farm opens at level 2, as its own window says below that grade.
  GradeMgr::Instance().SetCurGrade(2);
  FarmMgr::Instance().SetDuration(20);  // 25 s
  FarmMgr::Instance().SetNowGold(35);
  w = Open<FarmWindow>();
  ll::Image* ring = w->Find("GetArea/Rate/imgRate")->GetComponent<ll::Image>();
  EXPECT_EQ(T("GetArea/Rate/txtCount"), "35");
  // Steps whole frames at 60 per second and calls OnUpdate by hand after each one. Rounding the
  // product keeps float error from dropping a frame: 12.5 s is 750 frames and 12.6 s is 756.
  auto produce = [](float seconds) {
    for (long i = 0; i < std::lround(seconds * 60.f); ++i) {
      ll::RunFrame(1.f / 60.f);
      FarmMgr::Instance().OnUpdate();
    }
  };
  produce(12.5f);
  EXPECT_NEAR(ring->FillAmount(), 0.5f, 0.02f);
  // Half an interval adds nothing to the store; only the ring moves.
  EXPECT_EQ(T("GetArea/Rate/txtCount"), "35");
  // Together 25.1 s, just past the 25 s interval: the ring has started again at about 0.1 / 25 =
  // 0.004, and the store has grown once, from 35 by the level 1 amount of 10 to 45.
  produce(12.6f);
  EXPECT_LT(ring->FillAmount(), 0.05f) << "a new interval";
  EXPECT_EQ(T("GetArea/Rate/txtCount"), "45") << "the count jumps by the amount";
  const int gold = CurrencyMgr::Instance().Gold();
  ASSERT_TRUE(ClickObject(w->Find("GetArea/btnCollect")));
  EXPECT_EQ(CurrencyMgr::Instance().Gold(), gold + 45);
  EXPECT_EQ(T("GetArea/Rate/txtCount"), "0");
  // The default of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(LocalSave::GetInt("NowGold", -1), 0);
  // The balance is checked right after the press, but the counter on the main screen is given 0.6
  // s before its text is read.
  RunFor(0.6f);
  EXPECT_EQ(TextAt(&MainWindow::Instance()->GetGameObject(), "Root/Gold/txtGold"), std::to_string(gold + 45));
  // Closed, the window follows nothing.
  ASSERT_TRUE(ClickObject(w->Find("Root/btnClose")));
  FarmMgr::Instance().SetNowGold(99);
  EXPECT_EQ(T("GetArea/Rate/txtCount"), "0");
}

// ---- black market ----
class BlackmarketWindowTest : public SiteWindowTest {
 protected:
  ll::GameObject* w{nullptr};
  std::string T(const char* p) { return TextAt(w, p); }
  // Rows are found by child index, so their order in the template matters: the tests below match
  // row 0 with ExtraSpeed and row 1 with ExtraCapacity.
  ll::GameObject* Row(int i) { return w->Find("Root/UPGRADES")->GetChild(i); }
  // Colours in child order, so comparing the whole vector checks which stars are lit as well as
  // how many.
  std::vector<glm::vec4> Stars() {
    std::vector<glm::vec4> v;
    for (const auto& s : w->Find("car/LevelStar")->Children()) v.push_back(s->GetComponent<ll::Image>()->color);
    return v;
  }
};

TEST_F(BlackmarketWindowTest, EmptyStoreAndCappedRows) {
  w = Open<BlackmarketWindow>();
  ASSERT_TRUE(w);
  struct Case {
    const char *level, *desc, *price;
  };
  // One level adds 0.5, 2 or 1, which over the ten levels gives the capped values 5, 20 and 10
  // expected further down.
  const Case fresh[] = {{"Lv 0/10", "from 0 to <color=#0BFD3F>0.5</color>", "3"},
                        {"Lv 0/10", "from 0 to <color=#0BFD3F>2</color>", "3"},
                        {"Lv 0/10", "from 0 to <color=#0BFD3F>1</color>", "3"}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(TextAt(Row(i), "txtLevel"), fresh[i].level);
    EXPECT_EQ(TextAt(Row(i), "txtDesc"), fresh[i].desc);
    EXPECT_EQ(TextAt(Row(i), "btnBuy/txtPrice"), fresh[i].price);
    EXPECT_EQ(Face(Row(i)->Find("btnBuy")), kGrey);
  }
  EXPECT_EQ(T("car/txtLevel"), "0 / 5");
  EXPECT_EQ(T("car/btnBuy/txtPrice"), "50K");
  EXPECT_EQ(Stars(), std::vector<glm::vec4>(5, kDimStar));
  ASSERT_TRUE(ClickObject(w->Find("close")));
  ExpectControlsBack();
  RunFor(0.3f);

  UpgradeMgr& u = UpgradeMgr::Instance();
  u.SetExtraSpeed(10);
  u.SetExtraCapacity(10);
  u.SetExtraPower(10);
  // Far more than any price, so a grey button or a refused press below can only come from the cap.
  CurrencyMgr::Instance().SetFur(1000);
  w = Open<BlackmarketWindow>();
  const char* capped[] = {"5", "20", "10"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(TextAt(Row(i), "txtLevel"), "Lv MAX");
    EXPECT_EQ(TextAt(Row(i), "txtDesc"), capped[i]);
    EXPECT_EQ(TextAt(Row(i), "btnBuy/txtPrice"), "--");
    EXPECT_EQ(Face(Row(i)->Find("btnBuy")), kGrey) << "grey at the cap whatever the Fur";
    ASSERT_TRUE(ClickObject(Row(i)->Find("btnBuy")));
  }
  EXPECT_EQ(CurrencyMgr::Instance().Fur(), 1000);
  EXPECT_EQ(u.ExtraSpeed() + u.ExtraCapacity() + u.ExtraPower(), 30);
}

TEST_F(BlackmarketWindowTest, ThreeFurMakesEveryRowGreenAndARowBuyRefreshesOnlyItself) {
  // Enough for one level of any single row, but not for two rows.
  CurrencyMgr::Instance().SetFur(3);
  w = Open<BlackmarketWindow>();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Face(Row(i)->Find("btnBuy")), kGreen) << i;
  ASSERT_TRUE(ClickObject(Row(1)->Find("btnBuy")));
  EXPECT_EQ(CurrencyMgr::Instance().Fur(), 0);
  EXPECT_EQ(UpgradeMgr::Instance().ExtraCapacity(), 1);
  // The first level adds 2, so 12 means a capacity of 10 without it.
  EXPECT_EQ(UpgradeMgr::Instance().m_finCapacity, 12);
  EXPECT_EQ(LocalSave::GetInt("ExtraCapacity", 0), 1);
  EXPECT_EQ(TextAt(Row(1), "txtLevel"), "Lv 1/10");
  EXPECT_EQ(TextAt(Row(1), "btnBuy/txtPrice"), "6");
  EXPECT_EQ(Face(Row(1)->Find("btnBuy")), kGrey);
  // These two still show the colour from the open although the Fur is gone. The colour is
  // therefore no guard, and the purchase has to check the balance itself, as the press on row 0
  // shows.
  EXPECT_EQ(Face(Row(0)->Find("btnBuy")), kGreen);
  EXPECT_EQ(Face(Row(2)->Find("btnBuy")), kGreen);
  ASSERT_TRUE(ClickObject(Row(0)->Find("btnBuy")));  // green, but no Fur left
  EXPECT_EQ(UpgradeMgr::Instance().ExtraSpeed(), 0);
}

TEST_F(BlackmarketWindowTest, TheCarIsRaisedWithItsPaymentSoASecondTapCannotPayTwice) {
  UpgradeMgr::Instance().SetBlackShopCar(4);
  // Covers the last step once: 300000 - 250000 leaves 50000.
  CurrencyMgr::Instance().SetGold(300000);
  w = Open<BlackmarketWindow>();
  EXPECT_EQ(T("car/txtLevel"), "4 / 5");
  EXPECT_EQ(T("car/btnBuy/txtPrice"), "250K");
  const std::vector<glm::vec4> four = {kLitStar, kLitStar, kLitStar, kLitStar, kDimStar};
  EXPECT_EQ(Stars(), four);
  ll::GameObject* buy = w->Find("car/btnBuy");
  ASSERT_TRUE(ClickObject(buy));
  // Paid and raised together: the store holds both at once, before the press effect ends.
  EXPECT_EQ(LocalSave::GetInt("BlackShopCar", 0), 5);
  EXPECT_EQ(LocalSave::GetInt("Gold", 0), 50000);
  ASSERT_TRUE(ClickObject(buy));  // the tap a player makes while the button still squeezes
  // Still 50000 after the second tap: at level 5 there is nothing left to buy, so no payment is
  // taken.
  EXPECT_EQ(CurrencyMgr::Instance().Gold(), 50000);
  EXPECT_EQ(UpgradeMgr::Instance().BlackShopCar(), 5);
  EXPECT_EQ(T("car/txtLevel"), "Max");
  EXPECT_EQ(T("car/btnBuy/txtPrice"), "--");
  EXPECT_EQ(Stars(), std::vector<glm::vec4>(5, kLitStar));
  EXPECT_EQ(Face(buy), kGrey);
  RunFor(0.25f);
  EXPECT_FLOAT_EQ(buy->GetTransform().LocalScale().x, 1.f);
  // Reopened: all stars lit again after the dimming of the open.
  ASSERT_TRUE(ClickObject(w->Find("close")));
  RunFor(0.3f);
  w = Open<BlackmarketWindow>();
  EXPECT_EQ(Stars(), std::vector<glm::vec4>(5, kLitStar));
}

// ---- exchanger ----
class ExchangerWindowTest : public SiteWindowTest {};

TEST_F(ExchangerWindowTest, ShowsTheWorthExchangesAndClosesWithSteeringBack) {
  struct Case {
    int32_t fur, gold;
    const char *furText, *goldText;
    int32_t goldAfter, furAfter;
  };
  // Each Fur is worth 100 Gold, so 7 Fur turn 50 Gold into 750. In the last case there is room for
  // 250 more Gold: 2 Fur bring 200 and a third would overflow, so Gold ends at kMax - 50 and the
  // other 1999999998 Fur stay.
  const Case cases[] = {
      {7, 50, "7", "700", 750, 0},
      {0, 50, "0", "0", 50, 0},
      // beyond the 32-bit range × 100: shown whole; at the ceiling only what fits is taken
      {2000000000, kMax - 250, "2000000000", "200000000000", kMax - 50, 1999999998},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fur);
    CurrencyMgr::Instance().SetFur(c.fur);
    CurrencyMgr::Instance().SetGold(c.gold);
    ll::GameObject* w = Open<ExchangerWindow>();
    ASSERT_TRUE(w);
    EXPECT_EQ(TextAt(w, "Root/EXCHANGER/options/txtFur"), c.furText);
    EXPECT_EQ(TextAt(w, "Root/EXCHANGER/options/txtGold"), c.goldText);
    EXPECT_GE(Height(w->Find("Root/EXCHANGER/options/btnExchange")), 88.f);
    // This one press both exchanges and closes the window, even with 0 Fur, where neither balance
    // changes.
    ASSERT_TRUE(ClickObject(w->Find("Root/EXCHANGER/options/btnExchange")));
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), c.goldAfter);
    EXPECT_EQ(CurrencyMgr::Instance().Fur(), c.furAfter);
    // A missing key would read as -1, a value no case expects.
    EXPECT_EQ(LocalSave::GetInt("Gold", -1), c.goldAfter);
    EXPECT_EQ(LocalSave::GetInt("Fur", -1), c.furAfter);
    EXPECT_FALSE(ExchangerWindow::Instance()->hasOpen);
    ExpectControlsBack();
    RunFor(0.3f);
    // Closing scales the object to 0 and leaves it active, so hasOpen is what tells whether the
    // window is open, and w can still be read here.
    EXPECT_FLOAT_EQ(w->GetTransform().LocalScale().x, 0.f) << "shrunk, still active";
    EXPECT_TRUE(w->ActiveSelf());
  }
}

}  // namespace
