// The save warning: hidden while the store writes, shown with the cause in plain words while
// it cannot (here its folder is gone and a file sits in its place), hidden again once the store
// has written everything anew.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "frame/SaveWarning.h"
#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Graphic.h"
#include "tests/platform/SceneFixture.h"
#include "tests/platform/prefs/PrefsTestUtil.h"

namespace {

class SaveWarningTest : public ll::test::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    ll::SetLogStderrEnabled(false);
  }
  // Tends the store and updates the warning until `done` or 20 s.
  template <typename F>
  bool Until(SaveWarning& w, F done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      ll::Prefs::Current().Tend();
      w.Update();
    }
    return done();
  }
  static std::string Text() {
    ll::GameObject* label = ll::Scene::Main().Find("SaveWarning/strip/txtWarning");
    auto* t = label ? label->GetComponent<ll::Text>() : nullptr;
    return t ? t->GetText() : "<none>";
  }
  static bool StripShown() {
    ll::GameObject* strip = ll::Scene::Main().Find("SaveWarning/strip");
    return strip && strip->ActiveSelf();
  }
};

TEST_F(SaveWarningTest, ShownWhileTheStoreCannotWriteAndHiddenOnceItHasWritten) {
  ll::test::TempDir dir;
  const std::string folder = dir.File("save");
  std::filesystem::create_directories(folder);
  ASSERT_TRUE(ll::Prefs::OpenCurrent(folder + "/prefs.db").ok);
  SaveWarning* w = SaveWarning::Install();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(SaveWarning::Install(), w) << "one warning per game";
  ll::Prefs::Current().SetInt("Gold", 3);
  w->Update();
  EXPECT_FALSE(StripShown());

  std::filesystem::remove_all(folder);
  ll::test::WriteAll(folder, "in the way");  // the folder cannot be made again for now
  ASSERT_TRUE(Until(*w, [&] { return w->Shown(); }));
  EXPECT_TRUE(StripShown());
  EXPECT_EQ(Text(), "Progress cannot be saved: the save folder cannot be reached. Retrying.");

  std::filesystem::remove(folder);  // the way is free: the store is written anew
  ASSERT_TRUE(Until(*w, [&] { return !w->Shown(); }));
  EXPECT_FALSE(StripShown());
  EXPECT_EQ(ll::Prefs::Current().GetInt("Gold", 0), 3);
  EXPECT_TRUE(ll::test::Exists(folder + "/prefs.db"));
}

TEST_F(SaveWarningTest, MessageNamesThePlainCauseWithoutTheStoresCode) {
  EXPECT_EQ(SaveWarning::MessageFor("the disk is full (SQLITE_FULL (13): database or disk is full)"),
            "Progress cannot be saved: the disk is full. Retrying.");
  EXPECT_EQ(SaveWarning::MessageFor(""), "Progress cannot be saved: the save file cannot be written. Retrying.");
}

// A store that could not be read at start (a full disk) never saves: the warning stays, asks
// for room and a restart, and closing names every value the game set as lost.
TEST_F(SaveWarningTest, AStoreThatCouldNotBeReadKeepsTheWarningAndSavesNothing) {
  ll::test::TempDir dir;
  const std::string file = dir.File("prefs.db");
  ll::Prefs::UseUnsaved(file, "the disk is full (the save file cannot be read)");
  SaveWarning* w = SaveWarning::Install();
  ll::PrefsStore& s = ll::Prefs::Current();
  s.SetInt("Gold", 3);
  {
    ll::PrefsBatch batch(s);
    s.SetInt("Fur", 4);
    s.SetInt("Exp", 5);
  }
  EXPECT_EQ(s.GetInt("Fur", 0), 4) << "the game plays with what it sets";
  for (int i = 0; i < 3; ++i) {
    s.Tend();
    w->Update();
  }
  EXPECT_TRUE(StripShown());
  EXPECT_EQ(Text(), "Progress cannot be saved: the disk is full. Free some space and restart the game.");
  EXPECT_FALSE(s.WriteStatus().retrying);
  ll::LogCapture log;
  s.Close();
  EXPECT_TRUE(log.Contains(ll::LogLevel::Error, "3 values could not be saved"));
  EXPECT_EQ(s.WriteStatus().lostAtClose, 3u);
  EXPECT_GE(s.WriteStatus().failedCommits, 1u) << "the run ends with the status of a failed save";
  EXPECT_FALSE(ll::test::Exists(file)) << "nothing is written where the store could not be read";
}

}  // namespace
