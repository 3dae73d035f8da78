/*
 * Drives the upgrade popup through real clicks and checks its five rows against Gold, the upgrade
 * levels and the heads-up display. The fixture opens the main window first, because Open() clicks
 * a button there and then stores the row container that the helpers read. A purchase is followed
 * from the click through CurrencyMgr and UpgradeMgr back to the row's texts and button colours.
 * The last tests cover the grow and shrink animation, the steering gate and the rebuilding of
 * texts at a reopen.
 */
#include <gtest/gtest.h>

#include "HudTestEnv.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RectTransform.h"
#include "windows/MainWindow.h"
#include "windows/UpgradeWindow.h"
#include "windows/WorldLink.h"

namespace {

using ll::test::RunFor;

// Colours are written as 8-bit channels over 255 because the tests compare them with exact
// equality: 0x5C is 92, and 92 / 255 is about 0.361, which a rounded decimal would miss.
const glm::vec4 kGreen(0x5C / 255.f, 0xC6 / 255.f, 0x02 / 255.f, 1.f);
const glm::vec4 kGreenOutline(0.f, 0x6A / 255.f, 0.f, 1.f);
const glm::vec4 kGrey(0x98 / 255.f, 0x98 / 255.f, 0x98 / 255.f, 1.f);
// The index is the row number used throughout: 0 catch power, 1 capacity, 2 move speed, 3 catch
// range, 4 rope.
const char* const kRows[5] = {"row0", "row1", "row2", "row3", "row4"};

class UpgradeWindowTest : public ll::test::HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    WindowMgr::Instance().OpenWindow<MainWindow>();
  }
  // Opens the popup the way the player does: the upgrade button of the heads-up display.
  UpgradeWindow* Open() {
    // The click needs the main window from SetUp().
    EXPECT_TRUE(ll::test::ClickObject(MainWindow::Instance()->GetGameObject().Find("Root/btnUpgrade")));
    UpgradeWindow* w = UpgradeWindow::Instance();
    rows = w ? w->GetGameObject().Find("Root/UPGRADES/OptionRoot/options") : nullptr;
    return w;
  }
  // Needs a successful Open() first, since rows is null until then. The same holds for Buy(),
  // Face() and Border().
  std::string RowText(int row, const char* child) { return TextAt(rows->Find(kRows[row]), child); }
  ll::GameObject* Buy(int row) { return rows->Find(std::string(kRows[row]) + "/btnBuy"); }
  glm::vec4 Face(int row) { return Buy(row)->GetComponent<ll::Image>()->color; }
  glm::vec4 Border(int row) { return Buy(row)->GetComponent<ll::Outline>()->effectColor; }
  ll::GameObject* rows{nullptr};
};

TEST_F(UpgradeWindowTest, FirstStartRows) {
  ASSERT_TRUE(Open());
  RunFor(0.3f);
  struct Row {
    const char* level;
    const char* desc;
    const char* price;
  };
  // Level 1 texts: the present value, then the value after the next purchase in the coloured part,
  // and the price of that purchase. Row 0 goes from 10 to 12 for 18 Gold.
  const Row expected[5] = {
      {"Level 1", "10 to <color=#0BFD3F>12</color>", "18"},      {"Level 1", "10 to <color=#0BFD3F>13</color>", "35"},
      {"Level 1", "15 to <color=#0BFD3F>16</color>", "35"},      {"Level 1", "15 to <color=#0BFD3F>15.5</color>", "80"},
      {"Level 1", "from 1 to <color=#0BFD3F>2</color>", "1000"},
  };
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(RowText(i, "Level"), expected[i].level);
    EXPECT_EQ(RowText(i, "txtDesc"), expected[i].desc);
    EXPECT_EQ(RowText(i, "btnBuy/txtBuy"), expected[i].price);
    EXPECT_EQ(Face(i), kGrey);  // no Gold yet
    EXPECT_EQ(Border(i), kGrey);
    EXPECT_GE(Buy(i)->GetComponent<ll::RectTransform>()->LayoutRect().Size().y, 88.f);  // a thumb's height
  }
  ll::GameObject* close = UpgradeWindow::Instance()->GetGameObject().Find("Root/UPGRADES/btnClose");
  EXPECT_GE(close->GetComponent<ll::RectTransform>()->LayoutRect().Size().y, 88.f);
}

TEST_F(UpgradeWindowTest, ExactlyEnoughGoldBuysPowerAndGreysEveryButton) {
  // 18 is exactly the first price of row 0, so this sits on the boundary: Gold equal to the price
  // is enough. The next cheapest rows cost 35 and stay grey.
  CurrencyMgr::Instance().SetGold(18);
  ASSERT_TRUE(Open());
  RunFor(0.3f);
  EXPECT_EQ(Face(0), kGreen);
  EXPECT_EQ(Border(0), kGreenOutline);
  for (int i = 1; i < 5; ++i) EXPECT_EQ(Face(i), kGrey) << i;
  ASSERT_TRUE(ll::test::ClickObject(Buy(0)));
  EXPECT_EQ(CurrencyMgr::Instance().Gold(), 0);
  EXPECT_EQ(UpgradeMgr::Instance().CatchPower(), 2);
  // No frame runs between the click and these checks, so the row must be rebuilt within the click
  // itself. The old target 12 becomes the present value and the price moves from 18 to 21.
  EXPECT_EQ(RowText(0, "Level"), "Level 2");
  EXPECT_EQ(RowText(0, "txtDesc"), "12 to <color=#0BFD3F>14</color>");
  EXPECT_EQ(RowText(0, "btnBuy/txtBuy"), "21");
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Face(i), kGrey) << i;
  // the heads-up display follows through GoldChange
  RunFor(0.6f);
  EXPECT_EQ(TextAt(&MainWindow::Instance()->GetGameObject(), "Root/Gold/txtGold"), "0");
}

TEST_F(UpgradeWindowTest, EachBuyRaisesItsOwnLevelAndRow) {
  CurrencyMgr::Instance().SetGold(100000);
  ASSERT_TRUE(Open());
  RunFor(0.3f);
  struct Case {
    int row;
    // A pointer to the level getter lets one loop check a different upgrade per case.
    int (UpgradeMgr::*level)() const;
    const char* desc;
    const char* price;
  };
  const Case cases[] = {
      {1, &UpgradeMgr::Capacity, "13 to <color=#0BFD3F>16</color>", "40"},
      {2, &UpgradeMgr::MoveSpeed, "16 to <color=#0BFD3F>17</color>", "40"},
      {3, &UpgradeMgr::CatchRange, "15.5 to <color=#0BFD3F>16</color>", "80"},
      {4, &UpgradeMgr::Rope, "from 2 to <color=#0BFD3F>3</color>", "1500"},
  };
  // Mirrors the expected balance: 100000, 99965, 99930, 99850, 98850. The start is large enough
  // that no purchase is refused.
  int gold = 100000;
  // The prices at level 1, in the order of cases. The price field of a case is the one shown after
  // the purchase, so the rope costs 1000 here and then shows 1500.
  const int paid[] = {35, 35, 80, 1000};
  for (int k = 0; k < 4; ++k) {
    const Case& c = cases[k];
    SCOPED_TRACE(c.row);
    ASSERT_TRUE(ll::test::ClickObject(Buy(c.row)));
    gold -= paid[k];
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), gold);
    // The outer parentheses are required because a call binds tighter than the .* operator.
    EXPECT_EQ((UpgradeMgr::Instance().*c.level)(), 2);
    EXPECT_EQ(RowText(c.row, "Level"), "Level 2");
    EXPECT_EQ(RowText(c.row, "txtDesc"), c.desc);
    EXPECT_EQ(RowText(c.row, "btnBuy/txtBuy"), c.price);
  }
  // a capacity purchase reaches the cargo limit and the gauge text
  EXPECT_EQ(CapacityMgr::Instance().MaxCapacity(), 12);
  EXPECT_EQ(TextAt(&MainWindow::Instance()->GetGameObject(), "Root/cargo/imgCapacity/txtCapacity"), "0/12");
}

TEST_F(UpgradeWindowTest, GreyButtonClickChangesNothing) {
  // 30 Gold would pay for row 0 at 18 but not for row 1 at 35, so the refusal must come from this
  // row's own price.
  CurrencyMgr::Instance().SetGold(30);
  ASSERT_TRUE(Open());
  RunFor(0.3f);
  // The grey button still receives the click, so the refusal lies in the purchase and not in a
  // disabled control.
  ASSERT_TRUE(ll::test::ClickObject(Buy(1)));
  EXPECT_EQ(CurrencyMgr::Instance().Gold(), 30);
  EXPECT_EQ(UpgradeMgr::Instance().Capacity(), 1);
  EXPECT_EQ(RowText(1, "Level"), "Level 1");
}

TEST_F(UpgradeWindowTest, OpensGrowingAndClosesShrinkingWithSteeringBackAtOnce) {
  UpgradeWindow* w = Open();
  ASSERT_TRUE(w);
  ll::Transform& tr = w->GetGameObject().GetTransform();
  // Read before a frame has run: the popup starts from scale zero and steering is already locked.
  EXPECT_EQ(tr.LocalScale().x, 0.f);
  EXPECT_FALSE(WorldLink::playerCanCtrl());
  RunFor(0.1f);
  EXPECT_GT(tr.LocalScale().x, 0.f);
  EXPECT_LT(tr.LocalScale().x, 1.f);
  RunFor(0.2f);
  EXPECT_FLOAT_EQ(tr.LocalScale().x, 1.f);
  ASSERT_TRUE(ll::test::ClickObject(w->GetGameObject().Find("Root/UPGRADES/btnClose")));
  // Checked straight after the click, while the popup has yet to shrink. Steering must not wait
  // for the animation.
  EXPECT_TRUE(WorldLink::playerCanCtrl());
  EXPECT_TRUE(MainWindow::Instance()->canCtrl);
  EXPECT_FALSE(w->hasOpen);
  RunFor(0.27f);
  EXPECT_FLOAT_EQ(tr.LocalScale().x, 0.f);
  EXPECT_TRUE(w->GetGameObject().ActiveSelf());  // it shrinks, it does not hide
  EXPECT_FALSE(w->mask);
  // shrunk to nothing, it no longer catches the pointer: the HUD button below works again
  ASSERT_TRUE(ll::test::ClickObject(MainWindow::Instance()->GetGameObject().Find("Root/btnUpgrade")));
  EXPECT_TRUE(w->hasOpen);
}

TEST_F(UpgradeWindowTest, TextsAreRebuiltAtEveryOpen) {
  ASSERT_TRUE(Open());
  RunFor(0.3f);
  ASSERT_TRUE(ll::test::ClickObject(UpgradeWindow::Instance()->GetGameObject().Find("Root/UPGRADES/btnClose")));
  // The level changes while the popup is closed, so only a rebuild at the next open can show it.
  UpgradeMgr::Instance().SetRope(4);
  CurrencyMgr::Instance().SetGold(5000);
  RunFor(0.3f);
  ASSERT_TRUE(Open());
  // At rope level 4 the row offers level 5 for 2500, and 5000 Gold turns the button green.
  EXPECT_EQ(RowText(4, "txtDesc"), "from 4 to <color=#0BFD3F>5</color>");
  EXPECT_EQ(RowText(4, "btnBuy/txtBuy"), "2500");
  EXPECT_EQ(Face(4), kGreen);
}

}  // namespace
