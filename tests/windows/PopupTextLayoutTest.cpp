// Every popup at the six screen shapes the display is laid out for: its title, as the renderer
// lays out its glyphs, clear of its close button (and of anything else on the top bar: the shop's
// Diamond balance), every balance and price label holding ten digits on one line inside its
// rectangle (shrinking rather than wrapping), and the things the screen
// has to say: below grade 2 the farm window says when it opens, and the speed and range rows say
// that their upgrade applies at the next start.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "HudTestEnv.h"
#include "economy/GradeMgr.h"
#include "economy/ShopMgr.h"
#include "frame/RefDataMgr.h"
#include "platform/core/Format.h"
#include "platform/input/Input.h"
#ifdef LL_HAS_RENDER
#include "platform/render/Font.h"
#include "platform/render/TextLayout.h"
#endif
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiDraw.h"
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
    OpenMainWindowWithShop();
  }
  void TearDown() override {
    ll::Input::Main().SetSafeInsets({});
    HudTest::TearDown();
  }
  static ll::UiRect ScreenRect(ll::GameObject* g) {
    auto* rt = g ? g->GetComponent<ll::RectTransform>() : nullptr;
    return rt ? rt->ScreenRect() : ll::UiRect{};
  }
  static ll::UiRect LayoutRect(ll::GameObject* g) {
    auto* rt = g ? g->GetComponent<ll::RectTransform>() : nullptr;
    return rt ? rt->LayoutRect() : ll::UiRect{};
  }
  static bool Apart(const ll::UiRect& a, const ll::UiRect& b) {
    return a.max.x <= b.min.x || b.max.x <= a.min.x || a.max.y <= b.min.y || b.max.y <= a.min.y;
  }
  // The bounds of `r` (element units) through `m` in canvas layout units.
  static ll::UiRect ToCanvas(const glm::mat3& m, const ll::UiRect& r) {
    ll::UiRect out{glm::vec2(1e9f), glm::vec2(-1e9f)};
    for (const glm::vec2& c : {r.min, r.max, glm::vec2(r.min.x, r.max.y), glm::vec2(r.max.x, r.min.y)}) {
      const glm::vec2 p = glm::vec2(m * glm::vec3(c, 1.f));
      out.min = glm::min(out.min, p);
      out.max = glm::max(out.max, p);
    }
    return out;
  }
#ifdef LL_HAS_RENDER
  struct Laid {
    bool drawn{false};
    int lines{0};
    ll::UiRect ink;    // canvas layout units
    ll::UiRect label;  // canvas layout units
  };
  // `label` as the renderer draws it this frame: its text laid out in its rectangle by the
  // renderer's own layout, the glyphs' extent and the label's rectangle in canvas units.
  Laid Layout(ll::GameObject* label) {
    Laid r;
    for (const ll::ui::UiCanvasDraw& canvas : ll::ui::BuildDrawList()) {
      for (const ll::ui::UiDrawItem& item : canvas.items) {
        if (item.object != label || !item.text) continue;
        glyphs.clear();
        const ll::render::TextLayoutInfo info = ll::render::LayoutLabel(font, *item.text, item.rect, glyphs);
        r.drawn = !glyphs.empty();
        r.lines = info.lines;
        r.ink = ToCanvas(item.toCanvas, info.ink);
        r.label = ToCanvas(item.toCanvas, item.rect);
        return r;
      }
    }
    return r;
  }
  static bool Within(const ll::UiRect& inner, const ll::UiRect& outer) {
    const float slack = 0.01f;
    return inner.min.x >= outer.min.x - slack && inner.max.x <= outer.max.x + slack &&
           inner.min.y >= outer.min.y - slack && inner.max.y <= outer.max.y + slack;
  }
  ll::render::Font font;
  std::vector<ll::render::LaidGlyph> glyphs;
#endif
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
#ifdef LL_HAS_RENDER
  ASSERT_TRUE(font.Load(ll::render::kUiFontRegular, ll::render::kUiFontBold));
#endif
  // Ten digits: the largest balance a 32-bit counter holds, written as the windows write it.
  const std::string tenDigits = ll::ToText(int64_t{2147483647});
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
      {"ExchangerWindow", "Root/EXCHANGER/title", "Root/EXCHANGER/btnClose", {}, {"Root/EXCHANGER/options/txtGold"}},
      {"GiftWindow", "Root/title", "Root/btnClose", {}, {"Root/imgBox/imgGold/txtGold"}},
      {"ShopWindow", "background/title", "btnClose", {"diamond"}, {"diamond/txtDiamond"}},
      {"SettingWindow", "Root/title", "Root/btnClose", {}, {}},
      {"SignWindow", "bg/title", "btnClose", {}, {}},
  };
  for (const Shape& s : shapes) {
    const std::string shape =
        std::to_string(s.pixels.x) + "x" + std::to_string(s.pixels.y) + (s.insetTop > 0 ? " with insets" : "");
    Start(s.pixels, s.insetTop, s.insetBottom);
#ifdef LL_HAS_RENDER
    // The counters on the main screen hold ten digits the same way.
    RunFor(0.3f);
    ll::GameObject& hud = WindowMgr::Instance().GetWindow("MainWindow")->GetGameObject();
    for (const char* path : {"Root/Gold/txtGold", "Root/diamond/txtDiamond"}) {
      SCOPED_TRACE(shape + " MainWindow " + path);
      ll::GameObject* n = hud.Find(path);
      ASSERT_NE(n, nullptr);
      ASSERT_NE(n->GetComponent<ll::Text>(), nullptr);
      n->GetComponent<ll::Text>()->SetText(tenDigits);
      const Laid number = Layout(n);
      ASSERT_TRUE(number.drawn);
      EXPECT_EQ(number.lines, 1) << "ten digits stay on one line";
      EXPECT_TRUE(Within(number.ink, number.label)) << "ten digits run out of their label";
    }
#endif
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
      const ll::UiRect t = ScreenRect(title);
      EXPECT_TRUE(Apart(t, ScreenRect(close))) << "the title runs into the close button";
      for (const char* other : p.alsoClear) EXPECT_TRUE(Apart(t, ScreenRect(root.Find(other)))) << other;
#ifdef LL_HAS_RENDER
      // What is drawn: the title's glyphs, which can run past its rectangle, stay clear too.
      const Laid drawn = Layout(title);
      ASSERT_TRUE(drawn.drawn) << "the title is drawn";
      const ll::UiRect titleRect = LayoutRect(title);
      ASSERT_NEAR(drawn.label.min.x, titleRect.min.x, 0.5f) << "the draw list and the layout agree on the title";
      ASSERT_NEAR(drawn.label.max.y, titleRect.max.y, 0.5f) << "the draw list and the layout agree on the title";
      EXPECT_EQ(drawn.lines, 1) << "the title is one line";
      EXPECT_TRUE(Apart(drawn.ink, LayoutRect(close))) << "the title's letters run into the close button";
      for (const char* other : p.alsoClear) EXPECT_TRUE(Apart(drawn.ink, LayoutRect(root.Find(other)))) << other;
#else
      EXPECT_TRUE(text->shrinkToFit) << "a long title shrinks on its line instead of running on";
#endif
      for (const char* path : p.numbers) {
        ll::GameObject* n = root.Find(path);
        ASSERT_NE(n, nullptr) << path;
        auto* label = n->GetComponent<ll::Text>();
        ASSERT_NE(label, nullptr) << path;
#ifdef LL_HAS_RENDER
        label->SetText(tenDigits);
        const Laid number = Layout(n);
        ASSERT_TRUE(number.drawn) << path;
        EXPECT_EQ(number.lines, 1) << path << ": ten digits stay on one line";
        EXPECT_TRUE(Within(number.ink, number.label)) << path << ": ten digits run out of their label";
#else
        EXPECT_TRUE(label->shrinkToFit) << path << ": ten digits stay on one line";
#endif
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
