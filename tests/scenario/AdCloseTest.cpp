// A full-screen ad over the heads-up display: its close button lies clear of every button of
// the display on every screen shape, so that a tap meant for it never lands on one of them;
// and when the ad closes by itself, a press that comes within 0.3 s of that goes nowhere (the
// finger was on its way to the close button), while a later one works as usual.
#include <gtest/gtest.h>

#include <functional>

#include "GameRun.h"
#include "ads/AdManager.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/sdk/HouseAds.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiLayout.h"
#include "windows/MainWindow.h"
#include "windows/ShopWindow.h"

namespace ll::test {
namespace {
class AdClose : public GameRun {
 protected:
  static UiRect ScreenRectOf(GameObject* g) {
    auto* rt = g ? g->GetComponent<RectTransform>() : nullptr;
    return rt ? rt->ScreenRect() : UiRect{};
  }
  // Shows a rewarded video once one is loaded.
  void ShowVideo() {
    ASSERT_TRUE(
        RunUntil([] { return AdManager::Instance()->IsInited() && AdManager::Instance()->IsRewardADReady(); }, 60.f));
    AdManager::Instance()->ShowRewardAD("test", [] {});
    ASSERT_TRUE(RunUntil([] { return Scene::Main().Find("HouseAds/FullScreen") != nullptr; }, 5.f));
  }
};
}  // namespace

TEST_F(AdClose, TheCloseButtonLiesClearOfEveryButtonOfTheDisplayOnEveryShape) {
  struct Shape {
    glm::ivec2 pixels;
    float insetTop, insetBottom;
  };
  const Shape shapes[] = {{{750, 1000}, 0, 0},  {{750, 1334}, 0, 0}, {{750, 1624}, 0, 0},
                          {{1080, 2400}, 0, 0}, {{750, 1750}, 0, 0}, {{1080, 2400}, 120, 60}};
  for (const Shape& s : shapes) {
    const std::string shape =
        std::to_string(s.pixels.x) + "x" + std::to_string(s.pixels.y) + (s.insetTop > 0 ? " with insets" : "");
    SCOPED_TRACE(shape);
    Boot();
    Input::Main().SetScreenSize(s.pixels);
    Input::Main().SetSafeInsets({0.f, 0.f, s.insetBottom, s.insetTop});
    MainWindow::Instance()->EnableGift(true);
    Frames(2);
    ShowVideo();
    GameObject* close = Scene::Main().Find("HouseAds/FullScreen/btnClose");
    ASSERT_NE(close, nullptr);
    ASSERT_TRUE(RunUntil([&] { return close->ActiveInHierarchy(); }, 60.f)) << "the close button shows";
    Frames(2);
    const UiRect c = ScreenRectOf(close);
    EXPECT_GT(c.Size().x, 40.f);
    EXPECT_GE(c.min.x, 0.f);
    EXPECT_LE(c.max.x, static_cast<float>(s.pixels.x));
    EXPECT_LE(c.max.y, static_cast<float>(s.pixels.y) - s.insetTop) << "below the notch";
    EXPECT_GE(c.min.y, s.insetBottom) << "above the gesture bar";
    int buttons = 0;
    std::function<void(GameObject&)> walk = [&](GameObject& g) {
      if (!g.ActiveInHierarchy()) return;
      if (g.GetComponent<Button>()) {
        ++buttons;
        const UiRect b = ScreenRectOf(&g);
        const bool apart = c.max.x <= b.min.x || b.max.x <= c.min.x || c.max.y <= b.min.y || b.max.y <= c.min.y;
        EXPECT_TRUE(apart) << "the close button overlaps " << g.GetName() << " (" << b.min.x << ", " << b.min.y << " - "
                           << b.max.x << ", " << b.max.y << ")";
      }
      for (const auto& child : g.Children()) walk(*child);
    };
    walk(MainWindow::Instance()->GetGameObject());
    EXPECT_GE(buttons, 1) << "the display's buttons were looked at";
    m_session->Finish();
    m_session.reset();
  }
  Input::Main().SetSafeInsets({});
}

// The video ends and its end card closes by itself; a tap that lands in the next 0.3 s (on the
// display's Diamond "+", or on the world) does nothing; one after that opens the shop.
TEST_F(AdClose, APressJustAfterTheAdClosedByItselfGoesNowhere) {
  Boot();
  ShowVideo();
  GameObject* screen = Scene::Main().Find("HouseAds/FullScreen");
  ASSERT_NE(screen, nullptr);
  auto* view = screen->GetComponent<sdk::HouseAdView>();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(RunUntil([&] { return view->DumpState() == "ad=closed"; }, 90.f)) << "the ad ends by itself";
  Button* plus = MainWindow::Instance()->btnDiamond;
  ASSERT_NE(plus, nullptr);
  glm::vec2 at(0.f);
  ASSERT_TRUE(ui::ScreenCenterOf(plus->GetGameObject(), at));
  auto tap = [&](glm::vec2 where) {
    m_pressed = true;
    m_pointer = where;
    Step();
    m_pressed = false;
    Step();
  };
  tap(at);
  Frames(2);
  EXPECT_FALSE(ShopWindow::Instance() && ShopWindow::Instance()->hasOpen) << "the tap meant for the close button";
  // A drag on the world in the same moment does not drive either, for as long as it is held.
  m_pressed = true;
  m_press = m_pointer = glm::vec2(375.f, 400.f);
  Step();
  DragToward({0.f, 1.f});
  Frames(30);
  EXPECT_FALSE(PlayerMgr::Instance().isMove);
  Release();
  Step();
  EXPECT_EQ(Scene::Main().Find("HouseAds/FullScreen"), nullptr) << "the pane is gone after 0.3 s";
  tap(at);
  Frames(2);
  EXPECT_TRUE(ShopWindow::Instance() && ShopWindow::Instance()->hasOpen) << "a later tap works as usual";
}

}  // namespace ll::test
