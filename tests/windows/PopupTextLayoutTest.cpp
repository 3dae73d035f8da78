// Every popup at the six screen shapes the display is laid out for: its title clear of its close
// button (and of anything else on the top bar: the shop's Diamond balance), every balance and
// price label one line that shrinks rather than wraps (ten digits fit), and the things the screen
// has to say: below grade 2 the farm window says when it opens, and the speed and range rows say
// that their upgrade applies at the next start.
#include <gtest/gtest.h>

#include <string>

#include "HudTestEnv.h"
#include "economy/GradeMgr.h"
#include "economy/ShopMgr.h"
#include "frame/RefDataMgr.h"
#include "platform/input/Input.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "tests/economy/EconomyTestUtil.h"
#include "windows/MainWindow.h"

namespace {

using ll::test::RunFor;

class PopupTextLayoutTest : public ll::test::HudTest {
 protected:
  void Start(glm::ivec2 pixels, float insetTop, float insetBottom) {
    ll::ResetEverything();
    HudTest::SetUp();
    ll::Input::Main().SetScreenSize(pixels);
    ll::Input::Main().SetSafeInsets({0.f, 0.f, insetBottom, insetTop});
    {
      econtest::RootGuard root(LL_TEST_RESOURCES);
      RefDataMgr::Instance().InitBasic();
    }
    ShopMgr::Instance().Init();
    WindowMgr::Instance().OpenWindow<MainWindow>();
  }
  void TearDown() override {
    ll::Input::Main().SetSafeInsets({});
    HudTest::TearDown();
  }
  static ll::UiRect ScreenRect(ll::GameObject* g) {
    auto* rt = g ? g->GetComponent<ll::RectTransform>() : nullptr;
    return rt ? rt->ScreenRect() : ll::UiRect{};
  }
  static bool Apart(const ll::UiRect& a, const ll::UiRect& b) {
    return a.max.x <= b.min.x || b.max.x <= a.min.x || a.max.y <= b.min.y || b.max.y <= a.min.y;
  }
};

TEST_F(PopupTextLayoutTest, TitlesClearTheirCloseButtonsAndNumbersStayOnOneLineOnEveryShape) {
  struct Shape {
    glm::ivec2 pixels;
    float insetTop, insetBottom;
  };
  const Shape shapes[] = {{{750, 1000}, 0, 0},  {{750, 1334}, 0, 0}, {{750, 1624}, 0, 0},
                          {{1080, 2400}, 0, 0}, {{750, 1750}, 0, 0}, {{1080, 2400}, 120, 60}};
  struct Popup {
    const char* window;
    const char* title;
    const char* close;
    std::vector<const char*> alsoClear;  // other things on the top bar
    std::vector<const char*> numbers;    // balances and prices
  };
  const Popup popups[] = {
      {"UpgradeWindow",
       "Root/UPGRADES/title",
       "Root/UPGRADES/btnClose",
       {},
       {"Root/UPGRADES/OptionRoot/options/row0/btnBuy/txtBuy"}},
      {"FarmWindow",
       "Root/title",
       "Root/btnClose",
       {},
       {"GetArea/Rate/txtCount", "Root/UPGRADES/Duration/btnBuy/txtPrice"}},
      {"BlackmarketWindow", "Root/title", "close", {}, {"car/btnBuy/txtPrice", "Root/UPGRADES/Engine/btnBuy/txtPrice"}},
      {"ExchangerWindow", "Root/EXCHANGER/title", "Root/EXCHANGER/btnClose", {}, {}},
      {"GiftWindow", "Root/title", "Root/btnClose", {}, {}},
      {"ShopWindow", "background/title", "btnClose", {"diamond"}, {"diamond/txtDiamond"}},
      {"SettingWindow", "Root/title", "Root/btnClose", {}, {}},
      {"SignWindow", "bg/title", "btnClose", {}, {}},
  };
  for (const Shape& s : shapes) {
    const std::string shape =
        std::to_string(s.pixels.x) + "x" + std::to_string(s.pixels.y) + (s.insetTop > 0 ? " with insets" : "");
    Start(s.pixels, s.insetTop, s.insetBottom);
    for (const Popup& p : popups) {
      SCOPED_TRACE(shape + " " + p.window);
      WindowMgr::Instance().OpenWindow(p.window);
      RunFor(0.3f);
      BaseWindow* w = WindowMgr::Instance().GetWindow(p.window);
      ASSERT_TRUE(w && w->hasOpen);
      ll::GameObject& root = w->GetGameObject();
      ll::GameObject* title = root.Find(p.title);
      ll::GameObject* close = root.Find(p.close);
      ASSERT_NE(title, nullptr);
      ASSERT_NE(close, nullptr);
      auto* text = title->GetComponent<ll::Text>();
      ASSERT_NE(text, nullptr);
      EXPECT_TRUE(text->shrinkToFit) << "a long title shrinks on its line instead of running on";
      const ll::UiRect t = ScreenRect(title);
      EXPECT_TRUE(Apart(t, ScreenRect(close))) << "the title runs into the close button";
      for (const char* other : p.alsoClear) EXPECT_TRUE(Apart(t, ScreenRect(root.Find(other)))) << other;
      for (const char* path : p.numbers) {
        ll::GameObject* n = root.Find(path);
        ASSERT_NE(n, nullptr) << path;
        auto* label = n->GetComponent<ll::Text>();
        ASSERT_NE(label, nullptr) << path;
        EXPECT_TRUE(label->shrinkToFit) << path << ": ten digits stay on one line";
      }
      WindowMgr::Instance().CloseWindow(p.window);
      RunFor(0.3f);
    }
  }
}

TEST_F(PopupTextLayoutTest, TheScreenSaysWhenTheFarmOpensAndWhenSpeedAndRangeApply) {
  Start({750, 1334}, 0, 0);
  for (int grade : {1, 2}) {
    SCOPED_TRACE(grade);
    GradeMgr::Instance().SetCurGrade(grade);
    WindowMgr::Instance().OpenWindow("FarmWindow");
    RunFor(0.3f);
    ll::GameObject& farm = WindowMgr::Instance().GetWindow("FarmWindow")->GetGameObject();
    ll::GameObject* opens = farm.Find("GetArea/txtOpens");
    ASSERT_NE(opens, nullptr);
    EXPECT_EQ(opens->ActiveInHierarchy(), grade < 2);
    EXPECT_EQ(opens->GetComponent<ll::Text>()->GetText(), "The farm opens at level 2");
    EXPECT_EQ(farm.Find("GetArea/hint")->ActiveInHierarchy(), grade >= 2) << "ready to collect only once it runs";
    WindowMgr::Instance().CloseWindow("FarmWindow");
    RunFor(0.3f);
  }
  WindowMgr::Instance().OpenWindow("UpgradeWindow");
  RunFor(0.3f);
  ll::GameObject* options =
      WindowMgr::Instance().GetWindow("UpgradeWindow")->GetGameObject().Find("Root/UPGRADES/OptionRoot/options");
  ASSERT_NE(options, nullptr);
  struct Row {
    const char* row;
    bool nextStart;
  };
  for (const Row& r :
       {Row{"row0", false}, Row{"row1", false}, Row{"row2", true}, Row{"row3", true}, Row{"row4", false}}) {
    ll::GameObject* note = options->Find(std::string(r.row) + "/txtNext");
    EXPECT_EQ(note != nullptr && note->ActiveInHierarchy(), r.nextStart) << r.row;
    if (note) {
      EXPECT_EQ(note->GetComponent<ll::Text>()->GetText(), "applies at the next start") << r.row;
    }
    // The row's own description is left as it is, in its own label.
    EXPECT_NE(options->Find(std::string(r.row) + "/txtDesc"), nullptr) << r.row;
  }
}

}  // namespace
