/*
 * Drives the heads-up display the way the game does, through the economy managers, the window
 * manager and simulated taps, then reads the result back from labels, fill amounts and layout
 * rectangles found by path. The first fixture opens the main window in its set-up, so its tests
 * start from a live display; the layout fixture leaves opening to each test, because the screen
 * shape has to be set first. Counts, pulses and flying icons advance only as frames are run, so
 * the run lengths bracket the moment a value should change. Several checks depend on state left by
 * the step before, so the order inside a test matters.
 */
#include <gtest/gtest.h>

#include "HudTestEnv.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "windows/MainWindow.h"
#include "windows/UpgradeWindow.h"
#include "windows/WorldLink.h"

namespace {

using ll::test::RunFor;

// Holds a main window that is already open. The two pointers are borrowed from the window
// singleton and go stale once a test resets the game.
class MainWindowTest : public ll::test::HudTest {
 protected:
  // The base set-up must come first, since the window reads the managers when it opens. A failed
  // assertion here makes the test body be skipped, so tests use hud and root without checking
  // them.
  void SetUp() override {
    HudTest::SetUp();
    WindowMgr::Instance().OpenWindow<MainWindow>();
    hud = MainWindow::Instance();
    ASSERT_TRUE(hud);
    root = &hud->GetGameObject();
  }
  // A path that leads to no label gives "<missing path>", so a renamed template node shows up in
  // the failed comparison with its path.
  std::string Text(const char* path) { return TextAt(root, path); }
  // Unlike Text, this has no fallback: the path must name an existing object that carries an
  // Image.
  float Fill(const char* path) { return root->Find(path)->GetComponent<ll::Image>()->FillAmount(); }
  MainWindow* hud{nullptr};
  ll::GameObject* root{nullptr};
};

// Builds the window a second time from nothing, with the log captured from before the reset so
// that warnings raised while the template is bound are counted. The components have to be
// registered again before Instance is called. After the reset hud and root must not be used; only
// fresh is valid.
TEST_F(MainWindowTest, EveryControlOfTheTemplateIsFound) {
  ll::LogCapture cap;
  ll::ResetEverything();
  ll::RegisterUiComponents();
  RegisterFrameComponents();
  RegisterWindowComponents();
  MainWindow* fresh = MainWindow::Instance();
  ASSERT_TRUE(fresh);
  EXPECT_EQ(cap.Count(ll::LogLevel::Warning) + cap.Count(ll::LogLevel::Error), 0);
  // The casts to a common pointer type let controls of different classes share one list. A new
  // control of the window has to be added here by hand to be covered.
  for (const void* p :
       {(const void*)fresh->ctrl,        (const void*)fresh->imgCtrl,       (const void*)fresh->imgCapacity,
        (const void*)fresh->txtCapacity, (const void*)fresh->txtLevel,      (const void*)fresh->txtExp,
        (const void*)fresh->imgExp,      (const void*)fresh->txtGold,       (const void*)fresh->btnGold,
        (const void*)fresh->txtFur,      (const void*)fresh->btnFur,        (const void*)fresh->txtDiamond,
        (const void*)fresh->btnDiamond,  (const void*)fresh->btnUpgrade,    (const void*)fresh->btnShop,
        (const void*)fresh->btnSetting,  (const void*)fresh->imgFull,       (const void*)fresh->cargo,
        (const void*)fresh->imgHint,     (const void*)fresh->txtOffsetGold, (const void*)fresh->imgArrow,
        (const void*)fresh->txtDis,      (const void*)fresh->txtGiftGold,   (const void*)fresh->imgGiftFill,
        (const void*)fresh->btnGift})
    EXPECT_TRUE(p);
  // touch targets are at least 88 layout units high
  for (ll::Button* b : {fresh->btnGold, fresh->btnFur, fresh->btnDiamond, fresh->btnUpgrade, fresh->btnShop,
                        fresh->btnSetting, fresh->btnGift})
    EXPECT_GE(b->GetGameObject().GetComponent<ll::RectTransform>()->LayoutRect().Size().y, 88.f)
        << b->GetGameObject().GetName();
}

// The values are set while the window is closed, so they can reach the labels only by being read
// on opening, not through change events. Grade 1 needs 100 experience, so 30 gives a fill of 0.3;
// 4 of 10 cargo places gives 0.4.
TEST_F(MainWindowTest, OpenShowsTheManagersValues) {
  WindowMgr::Instance().CloseWindow<MainWindow>();
  CurrencyMgr::Instance().SetGold(17);
  CurrencyMgr::Instance().SetFur(4);
  CurrencyMgr::Instance().SetDiamond(2);
  CurrencyMgr::Instance().SetOffsetGold(55);
  GradeMgr::Instance().SetCurExp(30);
  CapacityMgr::Instance().SetCurCapacity(4);
  WindowMgr::Instance().OpenWindow<MainWindow>();
  EXPECT_EQ(Text("Root/Gold/txtGold"), "17");
  EXPECT_EQ(Text("Root/fur/txtFur"), "4");
  EXPECT_EQ(Text("Root/diamond/txtDiamond"), "2");
  EXPECT_EQ(Text("Root/level/txtLevel"), "1");
  EXPECT_EQ(Text("Root/level/txtExp"), "30/100");
  EXPECT_FLOAT_EQ(Fill("Root/level/imgExp"), 0.3f);
  EXPECT_EQ(Text("Root/cargo/imgCapacity/txtCapacity"), "4/10");
  EXPECT_FLOAT_EQ(Fill("Root/cargo/imgCapacity"), 0.4f);
  EXPECT_EQ(Text("Root/cargo/Gold/Text"), "55");
  EXPECT_FALSE(root->Find("Root/cargo/imgFull")->ActiveSelf());
  EXPECT_FALSE(root->Find("Root/btnUpgrade/Image")->ActiveSelf());  // 17 Gold buys nothing
  EXPECT_FALSE(root->Find("Root/Gift")->ActiveSelf());
  EXPECT_EQ(Text("Root/Gift/imgCountDown/imgGiftGold/txtGiftGold"), "3000");
  EXPECT_FLOAT_EQ(Fill("Root/Gift/imgCountDown/imgCountDownFill"), 1.f);
}

// The first run lets the count to 100 finish, so the second count has a known start. 29 frames of
// 1/60 s are about 0.483 s and must still show less than 350; another 0.05 s brings it to about
// 0.533 s, when the exact balance must stand.
TEST_F(MainWindowTest, GoldCountsThroughWholeNumbersToTheNewBalance) {
  CurrencyMgr::Instance().SetGold(100);
  RunFor(0.6f);
  EXPECT_EQ(Text("Root/Gold/txtGold"), "100");
  CurrencyMgr::Instance().SetGold(350);
  // the upgrade hint follows at once (350 pays the power upgrade)
  EXPECT_TRUE(root->Find("Root/btnUpgrade/Image")->ActiveSelf());
  int last = 100;
  for (int i = 0; i < 29; ++i) {
    ll::RunFrame(1.f / 60.f);
    // std::stoi throws if the label is missing, because the placeholder text doesn't start with a
    // number.
    int shown = std::stoi(Text("Root/Gold/txtGold"));
    // Equal values are allowed, since two frames may round to the same whole number; going
    // backwards is not.
    EXPECT_GE(shown, last);
    EXPECT_LT(shown, 350);
    last = shown;
  }
  EXPECT_GT(last, 300);
  RunFor(0.05f);
  EXPECT_EQ(Text("Root/Gold/txtGold"), "350");
}

// Follows one full cycle: the warning appears with the first frame, the pulse waits until the
// count has reached 10, and stopping it returns the cage to its normal size.
TEST_F(MainWindowTest, FullCargoWarnsThenPulsesAndTheSaleStopsThePulse) {
  CapacityMgr::Instance().SetCurCapacity(10);
  ll::RunFrame(0.1f);
  EXPECT_TRUE(root->Find("Root/cargo/imgFull")->ActiveSelf());
  EXPECT_FALSE(hud->canScaleImg);
  // After 0.1 s the count stands at 2 of 10, which fits an even count over half a second: 10 x 0.1
  // / 0.5 = 2.
  EXPECT_EQ(Text("Root/cargo/imgCapacity/txtCapacity"), "2/10");
  RunFor(0.45f);
  EXPECT_EQ(Text("Root/cargo/imgCapacity/txtCapacity"), "10/10");
  EXPECT_TRUE(hud->canScaleImg);
  ll::Transform& cargo = hud->cargo->GetTransform();
  // The start values lie outside the pulse's range on the wrong side, so the first frame replaces
  // both.
  float maxScale = 0.f, minScale = 2.f;
  // Two seconds of frames, long enough to meet both ends of the pulse. Sampling once a frame can
  // miss the exact peak, hence the tolerance of 0.01.
  for (int i = 0; i < 120; ++i) {
    ll::RunFrame(1.f / 60.f);
    maxScale = std::max(maxScale, cargo.LocalScale().x);
    minScale = std::min(minScale, cargo.LocalScale().x);
  }
  EXPECT_NEAR(maxScale, 1.1f, 0.01f);
  EXPECT_NEAR(minScale, 0.9f, 0.01f);
  // The scale must be back at 1 within 0.27 s. The further 1.5 s would expose a pulse tween that
  // was still alive and started moving the cage again.
  hud->StopScaleImgCargo();
  EXPECT_FALSE(hud->canScaleImg);
  RunFor(0.27f);
  EXPECT_FLOAT_EQ(cargo.LocalScale().x, 1.f);
  RunFor(1.5f);
  EXPECT_FLOAT_EQ(cargo.LocalScale().x, 1.f);
  // emptying the cage counts down without pulsing and without the warning
  CapacityMgr::Instance().SetCurCapacity(0);
  RunFor(0.6f);
  EXPECT_FALSE(root->Find("Root/cargo/imgFull")->ActiveSelf());
  EXPECT_EQ(Text("Root/cargo/imgCapacity/txtCapacity"), "0/10");
}

// No frame is run between setting a value and reading it, so these labels must change directly and
// not count like gold does. Going from 90 to 110 passes the 100 needed for grade 1; the 10 left
// over count towards grade 2, which needs 200, giving 10 / 200 = 0.05.
TEST_F(MainWindowTest, GradeAndExperienceShowAtOnce) {
  GradeMgr::Instance().SetCurExp(90);
  EXPECT_EQ(Text("Root/level/txtExp"), "90/100");
  EXPECT_FLOAT_EQ(Fill("Root/level/imgExp"), 0.9f);
  GradeMgr::Instance().SetCurExp(110);  // one grade up: 10 of 200
  EXPECT_EQ(Text("Root/level/txtLevel"), "2");
  EXPECT_EQ(Text("Root/level/txtExp"), "10/200");
  EXPECT_FLOAT_EQ(Fill("Root/level/imgExp"), 0.05f);
}

// The cargo value first counts to 40 to show that the listener works. After closing, the managers
// still change but the labels must keep their old texts, "0" and "40", even after enough time for
// a count. The listener count of zero shows that closing unsubscribed from gold changes.
TEST_F(MainWindowTest, CargoValueCountsAndListenersLiveOnlyWhileOpen) {
  CurrencyMgr::Instance().AddOffset(40, 0, 0);
  RunFor(0.55f);
  EXPECT_EQ(Text("Root/cargo/Gold/Text"), "40");
  WindowMgr::Instance().CloseWindow<MainWindow>();
  CurrencyMgr::Instance().SetGold(999);
  CurrencyMgr::Instance().AddOffset(10, 0, 0);
  RunFor(0.6f);
  EXPECT_EQ(Text("Root/Gold/txtGold"), "0");
  EXPECT_EQ(Text("Root/cargo/Gold/Text"), "40");
  EXPECT_EQ(Send::Instance().ListenerCount(SendType::GoldChange), 0u);
}

TEST_F(MainWindowTest, SellSiteArrowHidesWithinTenUnits) {
  // Exactly 10 still hides the arrow; 10.5 is the first distance tried that shows it.
  hud->RefreshArrow(30.f, 10.f);
  EXPECT_FALSE(root->Find("Root/imgArrow")->ActiveSelf());
  hud->RefreshArrow(-45.f, 10.5f);
  ll::GameObject* arrow = root->Find("Root/imgArrow");
  EXPECT_TRUE(arrow->ActiveSelf());
  // The distance is cut to a whole number, not rounded: 10.5 shows 10, and 1234.9 below shows
  // 1234.
  EXPECT_EQ(Text("Root/imgArrow/txtDis"), "10");
  // An angle of -45 degrees is read back in the 0 to 360 range, so 315 is expected.
  EXPECT_NEAR(arrow->GetTransform().EulerAngles().z, 315.f, 1e-3f);
  // the distance stays upright whatever the arrow's turn
  float z = std::fmod(root->Find("Root/imgArrow/txtDis")->GetTransform().EulerAngles().z, 360.f);
  // Taking the shorter way round the circle makes 359.9995 count as 0.0005 from upright, not as
  // almost a full turn.
  EXPECT_NEAR(std::min(z, 360.f - z), 0.f, 1e-3f);
  hud->RefreshArrow(0.f, 1234.9f);
  EXPECT_EQ(Text("Root/imgArrow/txtDis"), "1234");
}

// One screen size with its inputs and expected results. Inputs are in pixels, as a finger reports
// them, while results are in layout units, so each row also checks the conversion.
struct StickCase {
  int width, height;
  glm::vec2 restPos;   // ResetCtrlUI, layout units
  glm::vec2 touch;     // SetCtrlUI, pixels
  glm::vec2 touchPos;  // layout units
  glm::vec2 drag;      // SetCtrlImg, pixels
  glm::vec2 knob;      // layout units
};

// Runs the stick through rest, touch, drag and release on each screen. A drag of (300, 400) is 500
// long, so it is scaled by 130 / 500 to (78, 104), keeping its direction. On a 1080 wide screen a
// drag of 108 pixels becomes 108 x 750 / 1080 = 75 units, and 360 pixels become 250, which is held
// to 130.
TEST_F(MainWindowTest, StickMathsInLayoutUnits) {
  const StickCase cases[] = {
      // 750 wide: pixels are layout units; the knob stays within 130 (half of the 260 base)
      {750, 1334, {375, 265}, {100, 200}, {100, 200}, {30, 40}, {30, 40}},
      {750, 1334, {375, 265}, {100, 200}, {100, 200}, {300, 400}, {78, 104}},
      // 1080 wide: plusX = 750/1080, the rest place is (375, 184.03)
      {1080, 1920, {375, 184.0278f}, {540, 288}, {375, 200}, {108, 0}, {75, 0}},
      {1080, 1920, {375, 184.0278f}, {540, 288}, {375, 200}, {0, -360}, {0, -130}},
      // odd width: half the width is rounded toward zero before scaling
      {751, 1334, {375 * 750.f / 751.f, 265 * 750.f / 751.f}, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
  };
  for (const StickCase& c : cases) {
    SCOPED_TRACE(c.width);
    ll::Input::Main().SetScreenSize({c.width, c.height});
    // Has to follow the change of screen size, because plusX is derived from the width and the
    // positions checked below depend on it.
    hud->InitCtrl();
    EXPECT_FLOAT_EQ(hud->plusX, 750.f / static_cast<float>(c.width));
    hud->ResetCtrlUI();
    EXPECT_NEAR(hud->ctrl->anchoredPosition.x, c.restPos.x, 1e-3f);
    EXPECT_NEAR(hud->ctrl->anchoredPosition.y, c.restPos.y, 1e-3f);
    hud->SetCtrlUI(c.touch);
    EXPECT_NEAR(hud->ctrl->anchoredPosition.x, c.touchPos.x, 1e-3f);
    EXPECT_NEAR(hud->ctrl->anchoredPosition.y, c.touchPos.y, 1e-3f);
    hud->SetCtrlImg(c.drag);
    EXPECT_NEAR(hud->imgCtrl->anchoredPosition.x, c.knob.x, 1e-3f);
    EXPECT_NEAR(hud->imgCtrl->anchoredPosition.y, c.knob.y, 1e-3f);
    // the base sits under the finger on screen
    glm::vec2 centre;
    // Checks the opposite direction: the placed base is converted back to pixels and compared with
    // the original touch, so an error in the scale can't hide behind matching layout numbers.
    ASSERT_TRUE(ll::ui::ScreenCenterOf(hud->ctrl->GetGameObject(), centre));
    EXPECT_NEAR(centre.x, c.touch.x, 1e-2f);
    EXPECT_NEAR(centre.y, c.touch.y, 1e-2f);
    // Release must also centre the knob, otherwise the next touch would start with the old drag
    // showing.
    hud->ResetCtrlUI();
    EXPECT_EQ(hud->imgCtrl->anchoredPosition, glm::vec2(0.f));
  }
}

// Payment belongs to the arrival, not to the creation of an icon: both balances are still 0 after
// 0.5 s and paid by 0.8 s, when the icons are gone as well. The last run gives the gold label time
// to count up to the balance.
TEST_F(MainWindowTest, FlyingIconsPayWithTheGoldBonusWhenTheyArrive) {
  CurrencyMgr::Instance().SetExtraGold(1);
  hud->CreateUI(PayType::Gold, 120);
  hud->CreateUI(PayType::Fur, 3);
  int icons = 0;
  // Icons are recognised by name among the window's direct children; each match adds 1 as a bool.
  for (auto& ch : root->Children()) icons += ch->GetName() == "imgGold" || ch->GetName() == "imgFur";
  EXPECT_EQ(icons, 2);
  RunFor(0.5f);
  EXPECT_EQ(CurrencyMgr::Instance().Gold(), 0);
  EXPECT_EQ(CurrencyMgr::Instance().Fur(), 0);
  RunFor(0.3f);
  EXPECT_EQ(CurrencyMgr::Instance().Gold(), 132);  // 120 x 1.1
  EXPECT_EQ(CurrencyMgr::Instance().Fur(), 3);     // 3.3 truncated
  icons = 0;
  for (auto& ch : root->Children()) icons += ch->GetName() == "imgGold" || ch->GetName() == "imgFur";
  EXPECT_EQ(icons, 0);
  RunFor(0.6f);
  EXPECT_EQ(Text("Root/Gold/txtGold"), "132");
}

TEST_F(MainWindowTest, IconsLandOnTheirCounters) {
  const std::pair<PayType, const char*> kinds[] = {
      {PayType::Gold, "Root/Gold/icon"}, {PayType::Fur, "Root/fur/icon"}, {PayType::Diamond, "Root/diamond/icon"}};
  for (auto [type, counterIcon] : kinds) {
    hud->CreateUI(type, 1);
    // The new icon is expected to be the last child of the window, so it must be fetched before
    // anything else is added.
    ll::GameObject* icon = root->GetChild(root->ChildCount() - 1);
    // Stops just short of arrival, while the icon still exists and can be measured; that is why
    // one unit of distance is allowed. The 0.1 s at the end of the loop lets it land and pay,
    // after which the pointer must not be used.
    RunFor(0.74f);
    glm::vec2 a = icon->GetComponent<ll::RectTransform>()->LayoutRect().Center();
    glm::vec2 b = root->Find(counterIcon)->GetComponent<ll::RectTransform>()->LayoutRect().Center();
    EXPECT_NEAR(a.x, b.x, 1.f) << counterIcon;
    EXPECT_NEAR(a.y, b.y, 1.f) << counterIcon;
    RunFor(0.1f);
  }
  EXPECT_EQ(CurrencyMgr::Instance().Diamond(), 1);
}

// The reward must not be lost when its icon can't be loaded. No frame is run before the balance is
// read, so the payment has to happen inside CreateUI.
TEST_F(MainWindowTest, MissingIconTemplatePaysAtOnce) {
  ll::test::WindowResources res("MainWindowTest");
  res.Remove("UI/Prefab/imgDiamond");
  ll::LogCapture cap;
  hud->CreateUI(PayType::Diamond, 5);
  EXPECT_EQ(CurrencyMgr::Instance().Diamond(), 5);
  EXPECT_TRUE(cap.Contains(ll::LogLevel::Error, "Failed Load_UIPrefab from UI/Prefab/imgDiamond"));
}

// Showing starts from scale 0 and grows to 1 within 0.27 s, whereas hiding takes effect at once.
// Showing it again must refill the countdown, which had been left at 0.5.
TEST_F(MainWindowTest, GiftButtonShowsGrowsAndHides) {
  hud->EnableGift(true);
  ll::GameObject* gift = root->Find("Root/Gift");
  EXPECT_TRUE(gift->ActiveSelf());
  EXPECT_FLOAT_EQ(gift->GetTransform().LocalScale().x, 0.f);
  RunFor(0.27f);
  EXPECT_FLOAT_EQ(gift->GetTransform().LocalScale().x, 1.f);
  hud->RefreshGiftFill(0.5f);
  EXPECT_FLOAT_EQ(Fill("Root/Gift/imgCountDown/imgCountDownFill"), 0.5f);
  hud->EnableGift(false);
  EXPECT_FALSE(gift->ActiveSelf());
  hud->EnableGift(true);
  EXPECT_FLOAT_EQ(Fill("Root/Gift/imgCountDown/imgCountDownFill"), 1.f);
}

TEST_F(MainWindowTest, UpgradeButtonOpensThePopupThroughTheUiTree) {
  ll::GameObject* btn = root->Find("Root/btnUpgrade");
  // The tap goes to the button object instead of calling the handler, so the button's wiring is
  // tested too.
  ASSERT_TRUE(ll::test::ClickObject(btn));
  EXPECT_TRUE(WindowMgr::Instance().IsOpen("UpgradeWindow"));
  EXPECT_FALSE(hud->canCtrl);
  EXPECT_FALSE(WorldLink::playerCanCtrl());
  // a second window button while the popup is open opens nothing, and steering stays off
  WorldLink::setPlayerCanCtrl(true);
  // Steering was switched on just before, so finding it off again shows that the refused call
  // itself switches it off while the other popup stays open.
  hud->ChangeToShop();
  EXPECT_FALSE(WorldLink::playerCanCtrl());
  EXPECT_FALSE(WindowMgr::Instance().IsOpen("ShopWindow"));
  EXPECT_EQ(WindowMgr::Instance().OpenList(), (std::vector<std::string>{"MainWindow", "UpgradeWindow"}));
}

// A tap on a window button takes the controls away, as the popup test above shows. If the window
// then fails to open, nobody could press its close button, so both flags must be true again after
// the tap.
TEST_F(MainWindowTest, WindowThatCannotOpenGivesTheControlsBack) {
  ll::test::WindowResources res("MainWindowTest2");
  res.Remove("UI/Win_SettingWindow");
  ll::LogCapture cap;
  ASSERT_TRUE(ll::test::ClickObject(root->Find("Root/btnSetting")));
  EXPECT_TRUE(cap.Contains(ll::LogLevel::Error, "无法获得窗口SettingWindow资源！"));
  EXPECT_TRUE(hud->canCtrl);
  EXPECT_TRUE(WorldLink::playerCanCtrl());
}

TEST_F(MainWindowTest, CounterButtonsOpenTheShop) {
  ll::test::WindowResources res("MainWindowTest3");
  for (const char* path : {"Root/Gold/btnGold", "Root/fur/btnFur", "Root/diamond/btnDiamond", "Root/btnShop"}) {
    ll::LogCapture cap;
    ASSERT_TRUE(ll::test::ClickObject(root->Find(path))) << path;
    EXPECT_TRUE(WindowMgr::Instance().IsOpen("ShopWindow")) << path;
    EXPECT_FALSE(hud->canCtrl);
    WindowMgr::Instance().CloseWindow("ShopWindow");
    ll::test::RunFor(0.3f);  // the shop shrinks away before the counters take taps again
    // The shop was closed through the manager and not by its close button, so the flag is set by
    // hand to let the next counter take its tap.
    hud->canCtrl = true;
  }
}

}  // namespace

// The heads-up display keeps to the screen's edges on every portrait shape from 4:3 to 21:9:
// the corner groups at fixed distances from their corners (layout units, the UI is 750 wide),
// inside the screen, clear of each other and of the stick at rest; a safe-area inset (a notch,
// rounded corners) pushes the corner groups in by its size, the stick stays under the finger.
class HudLayoutTest : public ll::test::HudTest {
 protected:
  // The path must name an object with a RectTransform; there is no fallback for a missing one.
  static ll::UiRect Rect(ll::GameObject* root, const char* path) {
    return root->Find(path)->GetComponent<ll::RectTransform>()->LayoutRect();
  }
};

// Rebuilds the game for each shape, so no layout carries over from the previous one. Besides its
// own distances, each group is checked against the screen bounds and against each other group.
TEST_F(HudLayoutTest, CornerGroupsSitInTheirCornersOnEveryScreenShape) {
  struct Shape {
    glm::ivec2 pixels;
    float insetTop, insetBottom;  // safe-area insets, pixels
  };
  const Shape shapes[] = {
      {{750, 1000}, 0, 0},      // 4:3
      {{750, 1334}, 0, 0},      // 16:9, the reference
      {{750, 1624}, 0, 0},      // 19.5:9
      {{1080, 2400}, 0, 0},     // 20:9
      {{750, 1750}, 0, 0},      // 21:9
      {{1080, 2400}, 120, 60},  // 20:9 with a notch and a gesture bar
  };
  for (const Shape& s : shapes) {
    ll::ResetEverything();
    // Called by hand because the reset above also discards what the fixture had prepared. Screen
    // size and insets follow it but come before the window opens.
    SetUp();
    ll::Input::Main().SetScreenSize(s.pixels);
    // The last two entries are the bottom and top insets, in pixels; the sides stay at zero.
    ll::Input::Main().SetSafeInsets({0.f, 0.f, s.insetBottom, s.insetTop});
    WindowMgr::Instance().OpenWindow<MainWindow>();
    ll::GameObject* root = &MainWindow::Instance()->GetGameObject();
    // The gift button is hidden by default and grows from nothing, so it is switched on and given
    // 0.3 s before being measured.
    MainWindow::Instance()->EnableGift(true);
    ll::test::RunFor(0.3f);
    // Converts pixels to layout units. For 1080 x 2400 with a 120 pixel top inset, k is 0.694, h
    // is 1666.67 and the safe top edge lies at 1666.67 - 83.33 = 1583.33.
    const float k = 750.f / static_cast<float>(s.pixels.x);
    const float h = static_cast<float>(s.pixels.y) * k;
    const float top = h - s.insetTop * k;  // the safe part's top edge
    const std::string shape =
        std::to_string(s.pixels.x) + "x" + std::to_string(s.pixels.y) + (s.insetTop > 0 ? " with insets" : "");

    struct Corner {
      const char* path;
      float left, right, fromTop;  // an edge each; NAN where the group is not held to that edge
    };
    const float n = NAN;
    const Corner corners[] = {
        {"Root/level", 10.f, n, 42.f},      {"Root/Gold", 227.2f, n, 47.f},
        {"Root/diamond", n, 699.f, 47.f},   {"Root/btnSetting", n, 733.f, 149.f},
        {"Root/cargo", 15.f, n, 197.f},     {"Root/Gift", 25.f, n, 422.f},
        {"Root/btnShop", n, 730.f, n},      {"Root/btnUpgrade", n, 730.f, n},
        {"Root/hint", 235.f, 615.f, 124.f},  // the first minute's hints, a clear gap under the counters
    };
    std::vector<ll::UiRect> placed;
    for (const Corner& c : corners) {
      const ll::UiRect r = Rect(root, c.path);
      if (!std::isnan(c.left)) {
        EXPECT_NEAR(r.min.x, c.left, 0.05f) << shape << " " << c.path;
      }
      if (!std::isnan(c.right)) {
        EXPECT_NEAR(r.max.x, c.right, 0.05f) << shape << " " << c.path;
      }
      if (!std::isnan(c.fromTop)) {
        // Layout y grows upward, so the gap is the safe top edge minus the group's upper edge.
        // With a top inset the group must move down by the same amount for this to hold.
        EXPECT_NEAR(top - r.max.y, c.fromTop, 0.05f) << shape << " " << c.path;
      }
      EXPECT_GE(r.min.x, 0.f) << shape << " " << c.path;
      EXPECT_LE(r.max.x, 750.f) << shape << " " << c.path;
      EXPECT_GE(r.min.y, s.insetBottom * k) << shape << " " << c.path;
      EXPECT_LE(r.max.y, top) << shape << " " << c.path;
      placed.push_back(r);
    }
    // The stick at rest, bottom centre, and the side buttons above its reach.
    const ll::UiRect stick = Rect(root, "Root/rocker");
    // The stick ignores the insets: its height comes from 265 pixels alone, which is 184.03 units
    // on a 1080 wide screen.
    EXPECT_NEAR(stick.Center().x, 375.f, 0.5f) << shape;
    EXPECT_NEAR(stick.Center().y, 265.f * k, 0.5f) << shape;  // 265 pixels up, as the finger would
    placed.push_back(stick);
    // Compares each pair once. The stick was added last, so it has index 9 in a failure message,
    // after the nine groups in table order.
    for (size_t i = 0; i < placed.size(); ++i) {
      for (size_t j = i + 1; j < placed.size(); ++j) {
        const ll::UiRect& a = placed[i];
        const ll::UiRect& b = placed[j];
        // Two rectangles are apart if one ends before the other begins on at least one axis. Edges
        // that just touch count as apart.
        const bool apart = a.max.x <= b.min.x || b.max.x <= a.min.x || a.max.y <= b.min.y || b.max.y <= a.min.y;
        EXPECT_TRUE(apart) << shape << ": groups " << i << " and " << j << " overlap";
      }
    }
  }
  // The last shape leaves insets of 120 and 60 pixels behind, so they are cleared here for
  // whatever runs next.
  ll::Input::Main().SetSafeInsets({});
}

// The counters hang from the top edge, so their place in layout units changes with the screen's
// height. A flight target that was right for one shape only would miss on the others.
TEST_F(HudLayoutTest, FlyingIconsLandOnTheCountersOnEveryShape) {
  for (glm::ivec2 px : {glm::ivec2(750, 1000), glm::ivec2(750, 1624), glm::ivec2(1080, 2400)}) {
    ll::ResetEverything();
    SetUp();
    ll::Input::Main().SetScreenSize(px);
    WindowMgr::Instance().OpenWindow<MainWindow>();
    MainWindow* hud = MainWindow::Instance();
    ll::GameObject* root = &hud->GetGameObject();
    hud->CreateUI(PayType::Fur, 1);
    ll::GameObject* icon = root->GetChild(root->ChildCount() - 1);
    // Measured shortly before landing, while the icon still exists.
    ll::test::RunFor(0.74f);
    const glm::vec2 a = icon->GetComponent<ll::RectTransform>()->LayoutRect().Center();
    const glm::vec2 b = Rect(root, "Root/fur/icon").Center();
    EXPECT_NEAR(a.x, b.x, 1.f) << px.x << "x" << px.y;
    EXPECT_NEAR(a.y, b.y, 1.f) << px.x << "x" << px.y;
  }
}
