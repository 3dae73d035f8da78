// Every template the code names by a literal path (Load_Template("Player"),
// Load_UITemplate("WindowMask"), Load_UI("MainWindow"), a k...Template constant for a UI
// prefab) is shipped and builds: a path that does not exist fails here, not as a log line
// when the game first reaches it.
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <regex>
#include <string>

#include "frame/LocalAssetMgr.h"
#include "platform/core/Log.h"
#include "platform/scene/Resources.h"
#include "tests/SourceFiles.h"
#include "tests/platform/SceneFixture.h"

namespace {

class TemplatePathsTest : public ll::test::SceneFixture {};

TEST_F(TemplatePathsTest, EveryLiteralTemplatePathOfTheCodeIsShipped) {
  // A copy: SetRoot changes what Root() refers to.
  const std::string oldRoot = ll::res::Root();  // NOLINT(performance-unnecessary-copy-initialization)
  ll::res::SetRoot(LL_TEST_RESOURCES);
  // A loader call with the whole path as one literal, or a UI prefab's name constant.
  const std::regex call(R"re(Load_(Template|UITemplate|UI)\("([^"]+)"\))re");
  const std::regex constant(R"re(k\w*Template = "([^"]+)")re");
  LocalAssetMgr& assets = LocalAssetMgr::Instance();
  int named = 0;
  const std::initializer_list<const char*> folders{"app",   "ads",       "bot",     "economy",
                                                   "frame", "sdkbundle", "windows", "world"};
  ll::test::ForEachSourceFile(folders, [&](const std::filesystem::path& path, const std::string& s) {
    const std::string where = path.filename().string();
    for (std::sregex_iterator it(s.begin(), s.end(), call), end; it != end; ++it) {
      const std::string kind = (*it)[1].str();
      const std::string name = (*it)[2].str();
      ++named;
      ll::LogCapture cap;
      const bool built = kind == "Template"     ? assets.Load_Template(name) != nullptr
                         : kind == "UITemplate" ? assets.Load_UITemplate(name) != nullptr
                                                : assets.Load_UI(name) != nullptr;
      EXPECT_TRUE(built) << "Load_" << kind << "(\"" << name << "\") in " << where;
      EXPECT_EQ(cap.Count(ll::LogLevel::Error), 0) << name << " in " << where;
    }
    for (std::sregex_iterator it(s.begin(), s.end(), constant), end; it != end; ++it) {
      ++named;
      EXPECT_NE(assets.Load_UITemplate((*it)[1].str()), nullptr) << (*it)[1].str() << " in " << where;
    }
  });
  EXPECT_GT(named, 0);
  ll::res::SetRoot(oldRoot);
}

}  // namespace
