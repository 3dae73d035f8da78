// A fresh game with the economy managers initialised in start-up order and the real window
// templates, for tests of the heads-up display and its popups.
#pragma once
#include <gtest/gtest.h>

#include "WindowTestEnv.h"
#include "economy/CapacityMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/GradeMgr.h"
#include "economy/ShopMgr.h"
#include "economy/UpgradeMgr.h"
#include "frame/Launch.h"
#include "frame/RefDataMgr.h"
#include "platform/core/Log.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Graphic.h"
#include "tests/GameTest.h"
#include "tests/economy/EconomyTestUtil.h"
#include "windows/MainWindow.h"
#include "windows/WindowMgr.h"

namespace ll::test {

class HudTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    RunStartUpOrder(StartUpStep::Grade, StartUpStep::Currency);
  }
  static std::string TextAt(GameObject* root, const char* path);
  // The shipped tables, the shop and the main window: what the display's popups stand on.
  static void OpenMainWindowWithShop();
};

inline void HudTest::OpenMainWindowWithShop() {
  {
    econtest::RootGuard root(LL_TEST_RESOURCES);
    RefDataMgr::Instance().InitBasic();
  }
  ShopMgr::Instance().Init();
  WindowMgr::Instance().OpenWindow<MainWindow>();
}

// The text of the label at `path` under `root` ("" when absent).
inline std::string HudTest::TextAt(GameObject* root, const char* path) {
  GameObject* go = root ? root->Find(path) : nullptr;
  Text* t = go ? go->GetComponent<Text>() : nullptr;
  return t ? t->GetText() : std::string("<missing ") + path + ">";
}

}  // namespace ll::test
