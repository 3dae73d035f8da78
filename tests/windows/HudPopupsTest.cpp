// The popups the heads-up display opens, through their real templates and the shipped shop
// table: the shop (skills, packs, payment order, an entry without a row), the gift (the reward
// callback) and the settings (switches, the sound applied at once); and the sign-in window on
// the fixture sign-in table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "HudTestEnv.h"
#include "economy/BattleMgr.h"
#include "economy/ShopMgr.h"
#include "economy/SignMgr.h"
#include "economy/TaskMgr.h"
#include "frame/LocalSave.h"
#include "frame/RefDataMgr.h"
#include "frame/SoundMgr.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/DateTime.h"
#include "platform/scene/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "tests/economy/EconomyTestUtil.h"
#include "windows/GiftWindow.h"
#include "windows/MainWindow.h"
#include "windows/SettingWindow.h"
#include "windows/ShopWindow.h"
#include "windows/SignWindow.h"
#include "windows/WorldLink.h"

namespace {

using ll::test::ClickObject;
using ll::test::RunFor;
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// Opens the main window with the shop data for each test and reaches the popups the way a player
// does, through the HUD buttons.
class HudPopupTest : public ll::test::HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    OpenMainWindowWithShop();
    // Points into the open main window, so it has to be fetched again whenever SetUp rebuilds the
    // world.
    hud = &MainWindow::Instance()->GetGameObject();
  }
  // Presses a HUD button and lets the popup grow.
  ll::GameObject* Press(const char* path, const char* window) {
    // EXPECT is used because the fatal ASSERT macros cannot stand in a function that returns a
    // value. A missing window is returned as null, so callers check the result before using it.
    EXPECT_TRUE(ClickObject(hud->Find(path))) << path;
    RunFor(0.3f);
    BaseWindow* w = WindowMgr::Instance().GetWindow(window);
    EXPECT_TRUE(w && w->hasOpen) << window;
    return w ? &w->GetGameObject() : nullptr;
  }
  // An open popup takes control away in two places, the world link and the main window; closing
  // has to give back both.
  static void ExpectControlsBack() {
    EXPECT_TRUE(WorldLink::playerCanCtrl());
    EXPECT_TRUE(MainWindow::Instance()->canCtrl);
  }
  ll::GameObject* hud{nullptr};
};

// ---- shop ----
class ShopWindowTest : public HudPopupTest {
 protected:
  // Finds an entry by position alone: the page is a child of the scroll object and the entry a
  // child of the page. The member shop must be set from Press first, since Add and Pay go through
  // here too.
  ll::GameObject* Entry(int page, int j) { return shop->Find("background/Scroll")->GetChild(page)->GetChild(j); }
  std::string Add(int page, int j) { return TextAt(Entry(page, j), "txtAdd"); }
  std::string Pay(int page, int j) { return TextAt(Entry(page, j), "txtPay"); }
  ll::GameObject* shop{nullptr};
};

// Each level is worth 10 percent. Level 3 shows 30% with 40% as the next step, while level 10 has
// no next step and shows Max in both texts.
TEST_F(ShopWindowTest, SkillEntriesShowTheirLevelAndTheNextStep) {
  struct Case {
    int rank;
    // A plain function pointer is enough, since the lambdas in the table capture nothing.
    void (*set)(int32_t);
    int level;
    const char *levelText, *add;
  };
  const Case cases[] = {
      {2, [](int32_t v) { CurrencyMgr::Instance().SetExtraGold(v); }, 3, "Level 3/10",
       "30%(<color=#0BFD3F>40%</color>)"},
      {2, [](int32_t v) { CurrencyMgr::Instance().SetExtraGold(v); }, 10, "Level Max",
       "100%(<color=#0BFD3F>Max</color>)"},
      {0, [](int32_t v) { GradeMgr::Instance().SetExtraEXP(v); }, 0, "Level 0/10", "0%(<color=#0BFD3F>10%</color>)"},
      {1, [](int32_t v) { UpgradeMgr::Instance().SetShopExtraPower(v); }, 9, "Level 9/10",
       "90%(<color=#0BFD3F>100%</color>)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rank << " at " << c.level);
    // All cases share one test body, so the world is reset and SetUp run again for each; otherwise
    // the levels and the open shop of the previous case would carry over.
    ll::ResetEverything();
    SetUp();
    c.set(c.level);
    shop = Press("Root/btnShop", "ShopWindow");  // the entries are built with the window
    ASSERT_TRUE(shop);
    EXPECT_EQ(TextAt(Entry(0, c.rank), "imgLevel/txtLevel"), c.levelText);
    EXPECT_EQ(Add(0, c.rank), c.add);
  }
}

TEST_F(ShopWindowTest, PacksShowTheirAmountsAndPricesAndRealMoneyIsNeverTaken) {
  CurrencyMgr::Instance().SetDiamond(1000);
  shop = Press("Root/diamond/btnDiamond", "ShopWindow");
  ASSERT_TRUE(shop);
  EXPECT_EQ(TextAt(shop, "diamond/txtDiamond"), "1000");
  EXPECT_EQ(Add(1, 0), "500");
  EXPECT_EQ(Pay(1, 0), "5");
  EXPECT_EQ(Add(2, 3), "150");
  EXPECT_EQ(Add(3, 1), "55");
  EXPECT_EQ(Pay(3, 1), "5 USD");
  for (int page = 0; page < 4; ++page) {
    // The bound j + 1 leaves out the last child of each page. The others must be at least 88 units
    // high.
    for (int j = 0; j + 1 < shop->Find("background/Scroll")->GetChild(page)->ChildCount(); ++j)
      EXPECT_GE(Entry(page, j)->GetComponent<ll::RectTransform>()->LayoutRect().Size().y, 88.f) << page << j;
  }
  // A Diamond pack priced in USD only squeezes.
  ASSERT_TRUE(ClickObject(Entry(3, 1)));
  RunFor(0.1f);
  // After 0.1 seconds the entry is close to the bottom of its squeeze at 0.9, and after 0.25
  // seconds in all it is back at exactly 1. The balance of 1000 in between shows that the press
  // granted nothing.
  EXPECT_NEAR(Entry(3, 1)->GetTransform().LocalScale().x, 0.9f, 0.02f);
  EXPECT_EQ(CurrencyMgr::Instance().Diamond(), 1000);
  RunFor(0.15f);
  EXPECT_FLOAT_EQ(Entry(3, 1)->GetTransform().LocalScale().x, 1.f);
}

TEST_F(ShopWindowTest, AGoldPackAddsTheGoldThenTakesTheDiamondsInOneWrite) {
  CurrencyMgr::Instance().SetDiamond(7);
  shop = Press("Root/btnShop", "ShopWindow");
  // Created after the balance is set and the shop is open, so the two messages counted below can
  // come only from the purchase.
  econtest::Recorder rec({SendType::GoldChange, SendType::DiamondChange});
  ASSERT_TRUE(ClickObject(Entry(1, 0)));  // 500 Gold for 5 Diamonds
  ASSERT_EQ(rec.Msgs().size(), 2u);
  EXPECT_EQ(rec.Msgs()[0].type, SendType::GoldChange) << "the grant comes first";
  EXPECT_EQ(rec.Msgs()[1].type, SendType::DiamondChange);
  EXPECT_EQ(CurrencyMgr::Instance().Gold(), 500);
  // 7 Diamonds less the price of 5 leaves 2. The same figures are then read from the save, so the
  // purchase is stored by the time the click returns.
  EXPECT_EQ(CurrencyMgr::Instance().Diamond(), 2);
  EXPECT_EQ(LocalSave::GetInt("Gold", 0), 500);
  EXPECT_EQ(LocalSave::GetInt("Diamond", 0), 2);
  EXPECT_EQ(TextAt(shop, "diamond/txtDiamond"), "2") << "the shop's balance follows";
  // The shop's own balance was right without a frame in between; the HUD labels are read after 0.6
  // seconds have passed.
  RunFor(0.6f);
  EXPECT_EQ(TextAt(hud, "Root/Gold/txtGold"), "500");
  EXPECT_EQ(TextAt(hud, "Root/diamond/txtDiamond"), "2");
  // Not enough Diamonds for a second pack: nothing changes.
  ASSERT_TRUE(ClickObject(Entry(1, 0)));
  // 2 Diamonds are left and the pack costs 5, so the Gold stays at 500.
  EXPECT_EQ(CurrencyMgr::Instance().Gold(), 500);
  // A grant near the ceiling stops there.
  CurrencyMgr::Instance().SetGold(kMax - 10);
  // Exactly the price, which is enough to buy. The Gold has room for just 10 of the 500, so the
  // sum stops at the largest integer instead of wrapping, and the full 5 Diamonds are still taken.
  CurrencyMgr::Instance().SetDiamond(5);
  ASSERT_TRUE(ClickObject(Entry(1, 0)));
  EXPECT_EQ(CurrencyMgr::Instance().Gold(), kMax);
  EXPECT_EQ(CurrencyMgr::Instance().Diamond(), 0);
}

TEST_F(ShopWindowTest, ASkillIsRaisedAndPaidBelowItsMaximumAndCostsNothingAtIt) {
  CurrencyMgr::Instance().SetGold(5000);
  shop = Press("Root/btnShop", "ShopWindow");
  ASSERT_TRUE(ClickObject(Entry(0, 1)));  // catch power bonus, 2000 Gold
  EXPECT_EQ(UpgradeMgr::Instance().ShopExtraPower(), 1);
  EXPECT_EQ(LocalSave::GetInt("ShopPowerExtra", 0), 1);
  // One level adds a tenth to the base factor of 1. The catch power is therefore recomputed as
  // part of the purchase, not just the stored level.
  EXPECT_FLOAT_EQ(UpgradeMgr::Instance().m_finCatchPower, 1.1f);
  EXPECT_EQ(CurrencyMgr::Instance().Gold(), 3000);
  EXPECT_EQ(TextAt(Entry(0, 1), "imgLevel/txtLevel"), "Level 1/10");
  EXPECT_EQ(Add(0, 1), "10%(<color=#0BFD3F>20%</color>)");
  // Set directly to the maximum. The 3000 Gold left would still cover the price of 2000, so it is
  // the level and not a lack of money that stops the next purchase.
  UpgradeMgr::Instance().SetShopExtraPower(10);
  ASSERT_TRUE(ClickObject(Entry(0, 1)));
  EXPECT_EQ(UpgradeMgr::Instance().ShopExtraPower(), 10);
  EXPECT_EQ(CurrencyMgr::Instance().Gold(), 3000) << "no money taken at the maximum";
  EXPECT_EQ(TextAt(Entry(0, 1), "imgLevel/txtLevel"), "Level Max");
}

TEST_F(ShopWindowTest, AnEntryWithoutATableRowIsAnErrorLineAndCannotBeBought) {
  // A reference to the manager's own list, changed before the shop opens because the entries are
  // built from it together with the window.
  auto& list = ShopMgr::Instance().itemInfoList;
  list.erase(std::remove_if(list.begin(), list.end(), [](const ShopItemInfo& i) { return i.refShop->ItemId == 2003; }),
             list.end());
  ll::LogCapture cap;
  CurrencyMgr::Instance().SetDiamond(1000);
  shop = Press("Root/btnShop", "ShopWindow");
  ASSERT_TRUE(shop);
  EXPECT_TRUE(cap.Contains(ll::LogLevel::Error, "no row for item 2003"));
  EXPECT_EQ(Add(1, 2), "--");
  EXPECT_EQ(Pay(1, 2), "--");
  // The entry stays in its place with dashes for its texts, so the positions of its neighbours do
  // not shift.
  EXPECT_FALSE(Entry(1, 2)->GetComponent<ll::Button>()->interactable);
  // The result of the click is not checked, as the button is switched off; what counts is that
  // both balances stay as they were.
  ClickObject(Entry(1, 2));
  EXPECT_EQ(CurrencyMgr::Instance().Diamond(), 1000);
  EXPECT_EQ(CurrencyMgr::Instance().Gold(), 0);
  ASSERT_TRUE(ClickObject(Entry(1, 3)));  // its neighbours still sell
  EXPECT_EQ(CurrencyMgr::Instance().Gold(), 15000);
  ASSERT_TRUE(ClickObject(shop->Find("btnClose")));
  ExpectControlsBack();
}

// ---- gift ----
class GiftWindowTest : public HudPopupTest {};

TEST_F(GiftWindowTest, TheRewardPaysOnceHidesTheButtonRestartsTheTimerAndCloses) {
  MainWindow::Instance()->EnableGift(true);
  RunFor(0.3f);
  // Puts the battle in the state it has while a gift is on offer, with the count stopped. The
  // reward must start it again.
  BattleMgr::Instance().canCount = false;  // offering
  // Leaves room for 1000 where the gift is worth 3000, so a plain sum would overflow by 2000.
  CurrencyMgr::Instance().SetGold(kMax - 1000);
  ll::GameObject* w = Press("Root/Gift", "GiftWindow");
  ASSERT_TRUE(w);
  EXPECT_EQ(TextAt(w, "Root/imgBox/imgGold/txtGold"), "3000");
  GiftWindow* gift = GiftWindow::Instance();
  // No rewarded video is ready here: collecting does nothing.
  ASSERT_TRUE(ClickObject(w->Find("Root/btnCollect")));
  EXPECT_TRUE(gift->hasOpen);
  EXPECT_EQ(CurrencyMgr::Instance().Gold(), kMax - 1000);
  // The callback the ad layer is given pays the reward, with the saturating sum.
  ASSERT_TRUE(gift->getGold);
  // Called through a copy because the reward closes the window, and closing clears getGold.
  // Calling the member itself would destroy the function while it is still running.
  std::function<void()> reward = gift->getGold;
  reward();
  EXPECT_EQ(CurrencyMgr::Instance().Gold(), kMax);
  EXPECT_EQ(LocalSave::GetInt("Gold", 0), kMax);
  EXPECT_FALSE(MainWindow::Instance()->btnGift->GetGameObject().ActiveSelf());
  EXPECT_TRUE(BattleMgr::Instance().canCount);
  // The window counts as closed at once, while its shrinking to scale 0 takes further frames,
  // which is why the scale is checked only after 0.3 seconds.
  EXPECT_FALSE(gift->hasOpen);
  EXPECT_FALSE(gift->getGold) << "the window holds the callback only while open";
  ExpectControlsBack();
  RunFor(0.3f);
  EXPECT_FLOAT_EQ(w->GetTransform().LocalScale().x, 0.f);
}

// Closing is not collecting: the count stays stopped, the gift button stays visible and no Gold is
// paid, so the player can open the offer again.
TEST_F(GiftWindowTest, ClosingWithoutWatchingLeavesTheOfferRunning) {
  MainWindow::Instance()->EnableGift(true);
  RunFor(0.3f);
  BattleMgr::Instance().canCount = false;
  ll::GameObject* w = Press("Root/Gift", "GiftWindow");
  ASSERT_TRUE(w);
  ASSERT_TRUE(ClickObject(w->Find("Root/btnClose")));
  ExpectControlsBack();
  EXPECT_FALSE(BattleMgr::Instance().canCount);
  EXPECT_TRUE(MainWindow::Instance()->btnGift->GetGameObject().ActiveSelf());
  EXPECT_EQ(CurrencyMgr::Instance().Gold(), 0);
}

// ---- settings ----
class SettingWindowTest : public HudPopupTest {
 protected:
  void SetUp() override {
    HudPopupTest::SetUp();
    // The silent device is in place before the SoundMgr is added. It keeps a record of what is
    // played, which the effect check reads back.
    ll::SetAudioDevice(std::make_unique<ll::SilentAudioDevice>());
    host = ll::Scene::Main().CreateObject("Launch");
    sound = host->AddComponent<SoundMgr>();
  }
  // The first child of a switch is its mark, and the mark is active while the setting is on.
  bool Mark(ll::GameObject* w, const char* btn) { return w->Find(btn)->GetChild(0)->ActiveSelf(); }
  ll::GameObject* host{nullptr};
  SoundMgr* sound{nullptr};
};

TEST_F(SettingWindowTest, TheSoundSwitchIsStoredShownAndHeardAtOnce) {
  sound->StartMusic();
  ASSERT_TRUE(sound->bgSource()->IsPlaying());
  EXPECT_FLOAT_EQ(sound->bgSource()->Volume(), 1.f);
  ll::GameObject* w = Press("Root/btnSetting", "SettingWindow");
  ASSERT_TRUE(w);
  // No setting has been stored by the test yet, so both switches start on.
  EXPECT_TRUE(Mark(w, "Root/Sound/btnSound"));
  EXPECT_TRUE(Mark(w, "Root/Virate/btnVirate"));
  struct Step {
    bool stored;
    float volume;
  };
  // Three clicks from on give off, on, off. The odd number matters: the sound has to end switched
  // off for the effect check below.
  for (const Step s : {Step{false, 0.f}, Step{true, 1.f}, Step{false, 0.f}}) {
    ASSERT_TRUE(ClickObject(w->Find("Root/Sound/btnSound")));
    EXPECT_EQ(LocalSave::GetInt("OpenMusic", -1), s.stored ? 1 : 0);
    EXPECT_EQ(Mark(w, "Root/Sound/btnSound"), s.stored);
    EXPECT_FLOAT_EQ(sound->bgSource()->Volume(), s.volume);
    EXPECT_FLOAT_EQ(sound->soundSource()->Volume(), s.volume);
  }
  // Switched off, an effect starts silent.
  ll::SilentAudioDevice* dev = ll::GetSilentAudioDevice();
  // Clears the records made so far, so the single one found below is the coin effect.
  dev->ClearRecords();
  SoundMgr::PlayEffect(Sounds::kCoin);
  ASSERT_EQ(dev->Played().size(), 1u);
  // The effect is still handed to the device, at volume 0, and not skipped.
  EXPECT_FLOAT_EQ(dev->Played()[0].volume, 0.f);
  // Vibration: stored and shown, nothing heard changes.
  ASSERT_TRUE(ClickObject(w->Find("Root/Virate/btnVirate")));
  EXPECT_EQ(LocalSave::GetInt("OpenVirate", -1), 0);
  EXPECT_FALSE(Mark(w, "Root/Virate/btnVirate"));
  EXPECT_FLOAT_EQ(sound->bgSource()->Volume(), 0.f);
  for (const char* p : {"Root/Sound/btnSound", "Root/Virate/btnVirate", "Root/btnClose"})
    EXPECT_GE(w->Find(p)->GetComponent<ll::RectTransform>()->LayoutRect().Size().y, 88.f) << p;
  ASSERT_TRUE(ClickObject(w->Find("Root/btnClose")));
  ExpectControlsBack();
  // Reopened, the marks are read from the store again.
  LocalSave::SetBool("OpenMusic", true);
  RunFor(0.3f);
  w = Press("Root/btnSetting", "SettingWindow");
  // The sound mark is back because the store was changed while the window was closed. The
  // vibration mark stays off from the click made earlier.
  EXPECT_TRUE(Mark(w, "Root/Sound/btnSound"));
  EXPECT_FALSE(Mark(w, "Root/Virate/btnVirate"));
}

// ---- sign-in ----
class SignWindowTest : public HudPopupTest {
 protected:
  void SetUp() override {
    HudPopupTest::SetUp();
    // A fixed afternoon, so which day can be collected does not depend on when the test runs.
    ll::SetNowOverride(ll::DateTime{2026, 3, 4, 15, 30, 0});
  }
  void TearDown() override {
    // The override lives outside the fixture and would otherwise reach the tests that run
    // afterwards.
    ll::SetNowOverride(std::nullopt);
    HudPopupTest::TearDown();
  }
  // The fixture sign-in table, the calendar cut to its first `days` days.
  static void LoadDays(int days) {
    // The tables have to be loaded before the two Init calls, and the cut has to come last because
    // SignMgr::Init fills the list. Asking for more days than the table holds leaves the list as
    // it is.
    econtest::LoadFixtureSignAndTask();
    TaskMgr::Instance().Init();
    SignMgr::Instance().Init();
    auto& list = SignMgr::Instance().signInfoList;
    if (static_cast<int>(list.size()) > days) list.erase(list.begin() + days, list.end());
  }
  std::vector<ll::GameObject*> Cards(ll::GameObject* w) {
    std::vector<ll::GameObject*> v;
    // Inactive children are passed over: the dayPrefab template and cards left from a longer
    // calendar.
    for (const auto& c : w->Find("panelDay")->Children())
      if (c->ActiveSelf()) v.push_back(c.get());
    return v;
  }
  static bool On(ll::GameObject* card, const char* child) { return card->Find(child)->ActiveSelf(); }
};

TEST_F(SignWindowTest, AnEmptyTableOpensAnEmptyPanel) {
  SignMgr::Instance().Init();
  WindowMgr::Instance().OpenWindow<SignWindow>();
  ll::GameObject* w = &SignWindow::Instance()->GetGameObject();
  EXPECT_TRUE(Cards(w).empty());
  // The template must stay hidden, or an empty calendar would show one blank card.
  EXPECT_FALSE(w->Find("panelDay/dayPrefab")->ActiveSelf());
}

TEST_F(SignWindowTest, DayOneIsCollectedAndTheRestStayLockedForTheDay) {
  LoadDays(3);
  WindowMgr::Instance().OpenWindow<SignWindow>();
  RunFor(0.3f);
  ll::GameObject* w = &SignWindow::Instance()->GetGameObject();
  std::vector<ll::GameObject*> cards = Cards(w);
  ASSERT_EQ(cards.size(), 3u);
  EXPECT_EQ(TextAt(cards[0], "txtDay"), "Day 1");
  EXPECT_EQ(TextAt(cards[2], "txtReward"), "300");
  // A card shows its state through three children: btnCanGet when it can be collected, btnLock
  // while it is locked and imgGet once it has been collected.
  EXPECT_TRUE(On(cards[0], "btnCanGet"));
  EXPECT_FALSE(On(cards[0], "btnLock"));
  for (int i : {1, 2}) {
    EXPECT_TRUE(On(cards[i], "btnLock")) << i;
    EXPECT_FALSE(On(cards[i], "btnCanGet")) << i;
    EXPECT_FALSE(On(cards[i], "imgGet")) << i;
  }
  // The cards do not lie on each other.
  EXPECT_LT(cards[0]->GetComponent<ll::RectTransform>()->LayoutRect().max.x,
            cards[1]->GetComponent<ll::RectTransform>()->LayoutRect().min.x);
  EXPECT_GE(cards[0]->Find("btnCanGet")->GetComponent<ll::RectTransform>()->LayoutRect().Size().y, 88.f);
  ASSERT_TRUE(ClickObject(cards[0]->Find("btnCanGet")));
  EXPECT_EQ(CurrencyMgr::Instance().Gold(), 100);
  // The cards are fetched again because the click rebuilt the panel.
  cards = Cards(w);
  ASSERT_EQ(cards.size(), 3u) << "rebuilt on SignDayChange, same cards";
  EXPECT_TRUE(On(cards[0], "imgGet"));
  EXPECT_FALSE(On(cards[0], "btnCanGet"));
  // Collecting day 1 does not open day 2, since the fixed date has not moved on.
  EXPECT_TRUE(On(cards[1], "btnLock"));
  EXPECT_TRUE(On(cards[2], "btnLock"));
  ClickObject(cards[1]->Find("btnLock"));  // the cover takes the tap; nothing happens
  EXPECT_EQ(CurrencyMgr::Instance().Gold(), 100);
  // A shorter calendar hides the surplus card instead of destroying it.
  ASSERT_TRUE(ClickObject(w->Find("btnClose")));
  RunFor(0.3f);
  LoadDays(2);
  WindowMgr::Instance().OpenWindow<SignWindow>();
  EXPECT_EQ(Cards(w).size(), 2u);
  // Two cards are visible while the list still holds three, so the third can be used again for a
  // longer calendar.
  EXPECT_EQ(SignWindow::Instance()->signProxyList.size(), 3u);
}

// ---- every popup on every screen shape ----
class PopupLayoutTest : public HudPopupTest {};

// Adds to out without clearing it, a parent before its children. An inactive object ends the
// descent, so buttons inside a hidden panel are not measured.
void CollectButtons(ll::GameObject* go, std::vector<ll::GameObject*>& out) {
  if (!go->ActiveSelf()) return;
  if (go->GetComponent<ll::Button>()) out.push_back(go);
  for (const auto& c : go->Children()) CollectButtons(c.get(), out);
}

TEST_F(PopupLayoutTest, EveryPopupFitsTheScreenAndEveryButtonTakesAThumb) {
  const char* windows[] = {"UpgradeWindow",   "FarmWindow", "BlackmarketWindow", "ShopWindow",
                           "ExchangerWindow", "GiftWindow", "SettingWindow"};
  for (glm::ivec2 shape :
       {glm::ivec2(750, 1000), glm::ivec2(750, 1334), glm::ivec2(750, 1624), glm::ivec2(1080, 2400)}) {
    ll::Input::Main().SetScreenSize(shape);
    for (const char* name : windows) {
      SCOPED_TRACE(testing::Message() << name << " at " << shape.x << "x" << shape.y);
      WindowMgr::Instance().OpenWindow(name);
      RunFor(0.3f);
      BaseWindow* w = WindowMgr::Instance().GetWindow(name);
      ASSERT_TRUE(w && w->hasOpen);
      std::vector<ll::GameObject*> buttons;
      CollectButtons(&w->GetGameObject(), buttons);
      EXPECT_GE(buttons.size(), 1u);
      // The layout is 750 units wide on every shape, so dividing by this factor turns pixels back
      // into units. At a width of 1080 the factor is 1.44, and the 88 units asked for are about
      // 127 pixels.
      const float scale = static_cast<float>(shape.x) / 750.f;
      for (ll::GameObject* b : buttons) {
        const ll::UiRect r = b->GetComponent<ll::RectTransform>()->ScreenRect();
        // EmptyClose is exempt from both the height and the edge checks.
        if (b->GetName() == "EmptyClose") continue;
        EXPECT_GE(r.Size().y / scale, 88.f - 0.01f) << b->GetName();
        // Half a pixel of tolerance at each edge absorbs rounding in the layout.
        EXPECT_GE(r.min.x, -0.5f) << b->GetName();
        EXPECT_GE(r.min.y, -0.5f) << b->GetName();
        EXPECT_LE(r.max.x, shape.x + 0.5f) << b->GetName();
        EXPECT_LE(r.max.y, shape.y + 0.5f) << b->GetName();
      }
      // Closed and given time to shrink before the next one opens, so the popups are measured one
      // at a time.
      WindowMgr::Instance().CloseWindow(name);
      RunFor(0.3f);
    }
  }
}

// The popups that grow and shrink by themselves scale their whole object; their dimmer must
// still cover the whole screen at every step of the animation (fading with it), and must be
// gone, picture and hits, once the popup has shrunk away.
TEST_F(PopupLayoutTest, TheDimmerOfAGrowingOrShrinkingPopupCoversTheScreenAndGoesWithIt) {
  const char* windows[] = {"UpgradeWindow", "FarmWindow", "BlackmarketWindow", "ExchangerWindow", "GiftWindow"};
  for (glm::ivec2 shape : {glm::ivec2(750, 1334), glm::ivec2(1080, 2400)}) {
    ll::Input::Main().SetScreenSize(shape);
    for (const char* name : windows) {
      SCOPED_TRACE(testing::Message() << name << " at " << shape.x << "x" << shape.y);
      WindowMgr::Instance().OpenWindow(name);
      BaseWindow* w = WindowMgr::Instance().GetWindow(name);
      ASSERT_TRUE(w && w->hasOpen);
      ll::GameObject* dim = w->GetGameObject().Find("blocker");
      // The dimmer sits directly under the window in some popups and under Root in others.
      if (!dim) dim = w->GetGameObject().Find("Root/blocker");
      ASSERT_TRUE(dim);
      auto* img = dim->GetComponent<ll::Image>();
      // Measured in screen pixels after all scaling. The dimmer belongs to the object being
      // scaled, so without a correction for that scale it would shrink along with the panel and
      // uncover the edges.
      auto coversScreen = [&] {
        const ll::UiRect r = dim->GetComponent<ll::RectTransform>()->ScreenRect();
        EXPECT_LE(r.min.x, 0.5f);
        EXPECT_LE(r.min.y, 0.5f);
        EXPECT_GE(r.max.x, shape.x - 0.5f);
        EXPECT_GE(r.max.y, shape.y - 0.5f);
      };
      RunFor(0.1f);  // growing
      const float s = w->GetGameObject().GetTransform().LocalScale().x;
      // Makes sure the sample really falls in the middle of the animation; at scale 0 or 1 the
      // checks that follow would say nothing about the steps between.
      ASSERT_GT(s, 0.05f);
      ASSERT_LT(s, 0.95f);
      coversScreen();
      // The opacity follows the scale: at 0.6 it should be near 0.3, and fully open it reaches
      // 128/255, about 0.5.
      EXPECT_NEAR(img->color.a, 0.5f * s, 0.02f) << "fades in with the panel";
      EXPECT_TRUE(img->raycastTarget);
      RunFor(0.3f);  // open
      coversScreen();
      EXPECT_NEAR(img->color.a, 128.f / 255.f, 0.01f);

      WindowMgr::Instance().CloseWindow(name);
      RunFor(0.1f);  // shrinking
      coversScreen();
      // Below the open value of about 0.5, so the fade has begun while the dimmer still covers the
      // whole screen.
      EXPECT_LT(img->color.a, 0.45f);
      RunFor(0.3f);  // shrunk away, still active
      EXPECT_FLOAT_EQ(w->GetGameObject().GetTransform().LocalScale().x, 0.f);
      // The object stays active after closing, so nothing else hides the dimmer or stops its hits.
      // It has to become fully transparent and give up its raycast target itself, or an invisible
      // sheet would swallow presses meant for the HUD.
      EXPECT_TRUE(w->GetGameObject().ActiveSelf());
      EXPECT_EQ(img->color.a, 0.f);
      EXPECT_FALSE(img->raycastTarget) << "a closed popup catches no press";
    }
  }
}

}  // namespace
