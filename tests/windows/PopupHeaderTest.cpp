// The header every popup shares (windows/PopupWindow.h): its close button is found in the
// popup's template, a tap on it closes the popup, hands the controls back (the sign-in window,
// which nothing on the HUD opens, leaves them alone), and the popup ends the way its animation
// says: a self-animated one shrunk to nothing and still active, a managed one hidden.
#include <gtest/gtest.h>

#include "HudTestEnv.h"
#include "economy/ShopMgr.h"
#include "frame/RefDataMgr.h"
#include "platform/ui/Button.h"
#include "tests/economy/EconomyTestUtil.h"
#include "windows/BlackmarketWindow.h"
#include "windows/ExchangerWindow.h"
#include "windows/FarmWindow.h"
#include "windows/GiftWindow.h"
#include "windows/MainWindow.h"
#include "windows/SettingWindow.h"
#include "windows/ShopWindow.h"
#include "windows/SignWindow.h"
#include "windows/UpgradeWindow.h"
#include "windows/WorldLink.h"

namespace {

using ll::test::ClickObject;
using ll::test::RunFor;

class PopupHeaderTest : public ll::test::HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    OpenMainWindowWithShop();
  }
};

template <typename T>
ll::Button* CloseButtonOf() {
  T* w = T::Instance();
  return w ? w->btnClose : nullptr;
}

TEST_F(PopupHeaderTest, TheCloseButtonClosesThePopupAndHandsTheControlsBack) {
  struct Case {
    const char* window;
    const char* closePath;  // under the window
    ll::Button* (*closeButton)();
    bool selfAnimated;
    bool handsControlsBack;
  };
  const Case cases[] = {
      {"UpgradeWindow", "Root/UPGRADES/btnClose", &CloseButtonOf<UpgradeWindow>, true, true},
      {"FarmWindow", "Root/btnClose", &CloseButtonOf<FarmWindow>, true, true},
      {"BlackmarketWindow", "close", &CloseButtonOf<BlackmarketWindow>, true, true},
      {"ExchangerWindow", "Root/EXCHANGER/btnClose", &CloseButtonOf<ExchangerWindow>, true, true},
      {"GiftWindow", "Root/btnClose", &CloseButtonOf<GiftWindow>, true, true},
      {"ShopWindow", "btnClose", &CloseButtonOf<ShopWindow>, false, true},
      {"SettingWindow", "Root/btnClose", &CloseButtonOf<SettingWindow>, false, true},
      {"SignWindow", "btnClose", &CloseButtonOf<SignWindow>, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window);
    WindowMgr::Instance().OpenWindow(c.window);
    RunFor(0.3f);
    BaseWindow* w = WindowMgr::Instance().GetWindow(c.window);
    ASSERT_TRUE(w && w->hasOpen);
    ll::GameObject* closeGo = w->GetGameObject().Find(c.closePath);
    ASSERT_NE(closeGo, nullptr);
    ASSERT_EQ(c.closeButton(), closeGo->GetComponent<ll::Button>()) << "the header's button is the template's";
    EXPECT_FLOAT_EQ(w->GetGameObject().GetTransform().LocalScale().x, 1.f) << "open at full size";

    WorldLink::setPlayerCanCtrl(false);
    MainWindow::Instance()->canCtrl = false;
    ASSERT_TRUE(ClickObject(closeGo));
    RunFor(0.3f);
    EXPECT_FALSE(w->hasOpen);
    EXPECT_EQ(WorldLink::playerCanCtrl(), c.handsControlsBack);
    EXPECT_EQ(MainWindow::Instance()->canCtrl, c.handsControlsBack);
    if (c.selfAnimated) {
      EXPECT_TRUE(w->GetGameObject().ActiveSelf()) << "shrunk, not hidden";
      EXPECT_FLOAT_EQ(w->GetGameObject().GetTransform().LocalScale().x, 0.f);
    } else {
      EXPECT_FALSE(w->GetGameObject().ActiveSelf()) << "hidden by the manager";
    }
    WorldLink::setPlayerCanCtrl(true);
    MainWindow::Instance()->canCtrl = true;
  }
}

}  // namespace
