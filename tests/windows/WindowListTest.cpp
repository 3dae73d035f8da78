// The declared windows (the rows of windows/WindowRegistration.cpp) against the templates and
// the window classes: a declared window without its template, a template or a window class
// without its row, fails here rather than as a log line when a player taps a button.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "economy/ShopMgr.h"
#include "frame/LocalAssetMgr.h"
#include "frame/RefDataMgr.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "tests/GameTest.h"
#include "windows/BaseWindow.h"
#include "windows/ShopWindow.h"
#include "windows/WindowInfo.h"
#include "windows/WindowList.h"
#include "windows/WindowMgr.h"

namespace {

namespace fs = std::filesystem;

// The shipped tables are loaded: some windows fill their rows from them when they are made.
class WindowListTest : public ll::test::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    RefDataMgr::Instance().InitBasic();
    ShopMgr::Instance().Init();
  }
};

std::set<std::string> Declared() {
  std::set<std::string> out;
  for (std::string_view n : DeclaredWindows()) out.emplace(n);
  return out;
}

TEST_F(WindowListTest, EveryDeclaredWindowComesFromItsTemplateWithItsClass) {
  ASSERT_EQ(Declared().size(), DeclaredWindows().size()) << "a window declared twice";
  for (std::string_view n : DeclaredWindows()) {
    const std::string name(n);
    SCOPED_TRACE(name);
    ll::LogCapture cap;
    EXPECT_TRUE(fs::exists(fs::path(LL_TEST_RESOURCES) / "UI" / ("Win_" + name + ".json")));
    BaseWindow* w = WindowMgr::Instance().GetWindow(name);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(std::string(w->TypeName()), name);
    EXPECT_EQ(w->GetGameObject().GetName(), "Win_" + name);
    EXPECT_NE(w->GetGameObject().GetComponent<WindowInfo>(), nullptr);
    EXPECT_EQ(cap.Count(ll::LogLevel::Error), 0);
  }
  EXPECT_EQ(WindowNameOf<ShopWindow>(), "ShopWindow");
}

TEST_F(WindowListTest, EveryWindowTemplateAndWindowClassIsDeclared) {
  const std::set<std::string> declared = Declared();
  int templates = 0;
  for (const auto& e : fs::directory_iterator(fs::path(LL_TEST_RESOURCES) / "UI")) {
    const std::string file = e.path().filename().string();
    if (!file.starts_with("Win_") || e.path().extension() != ".json") continue;
    ++templates;
    const std::string name = file.substr(4, file.size() - 4 - 5);
    EXPECT_TRUE(declared.count(name)) << "resources/UI/" << file << " has no row";
  }
  EXPECT_GT(templates, 0);
  // The window classes: "class X : public BaseWindowWrapper<X>" (or another window base over X,
  // such as PopupWindow<X, ...>) in the headers of windows/. They are exactly the rows.
  const std::regex windowClass(R"(class\s+(\w+)\s*(?:final\s*)?:\s*public\s+\w*Window\w*<\s*\1\s*[,>])");
  std::set<std::string> classes;
  for (const auto& e : fs::directory_iterator(fs::path(LL_SOURCE_DIR) / "windows")) {
    if (e.path().extension() != ".h") continue;
    std::ifstream in(e.path());
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    for (std::sregex_iterator it(s.begin(), s.end(), windowClass), end; it != end; ++it) {
      classes.insert((*it)[1].str());
      EXPECT_TRUE(declared.count((*it)[1].str())) << (*it)[1].str() << " (" << e.path().filename() << ") has no row";
    }
  }
  EXPECT_EQ(classes, declared);
}

}  // namespace
