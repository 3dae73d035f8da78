/*
 * Checks scene loading against small JSON scenes written to a temporary resource root, and delayed
 * callbacks against the game clock. A load first puts the game into the Loading state and then
 * into the requested state, either inside the call or over several frames driven by Frame().
 * Progress messages collect in g_progress, which SetUp empties before it registers the handler.
 * The fixture must create the object with the CoDelegator component before a test starts a
 * background load or a delay, since both run as routines on it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "frame/CoDelegator.h"
#include "frame/LoadSceneMgr.h"
#include "frame/Send.h"
#include "frame/ToolMgr.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/scene/Frame.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "tests/platform/SceneFixture.h"

namespace fs = std::filesystem;

namespace {
// Kept at file level because the message handler is a free function with no object to store into.
std::vector<float> g_progress;
void OnProgress(const msg::LoadingProgress& data) { g_progress.push_back(data.progress); }

class LoadSceneMgrTest : public ll::test::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    // Templates cached under an earlier root must not answer for the files written below.
    ll::ClearTemplateCache();
    dir = fs::temp_directory_path() / ("ll_loadscene_" + std::to_string(::getpid()));
    fs::create_directories(dir / "Scenes");
    // The four children set the progress steps: with one child done per frame, the fractions are
    // 0, 1/4, 2/4 and 3/4.
    std::ofstream(dir / "Scenes" / "Level.json")
        << R"({"name":"Level","children":[{"name":"Ground"},{"name":"Farm"},{"name":"Shop"},{"name":"Sky"}]})";
    std::ofstream(dir / "Scenes" / "Blank.json") << R"({"name":"Blank"})";
    oldRoot = ll::res::Root();
    ll::res::SetRoot(dir.string());
    // The start-up object carries the routine runner and survives scene loads.
    ll::GameObject* launch = ll::Scene::Main().CreateObject("Launch");
    launch->AddComponent<CoDelegator>();
    launch->DontDestroyOnLoad();
    ll::Scene::Main().CreateObject("OldScenery");
    g_progress.clear();
    Send::RegisterMsg<SendType::LoadingProgress, &OnProgress>();
  }
  void TearDown() override {
    // The old root comes back before the folder is deleted, so the resource root does not point at
    // a removed folder.
    ll::res::SetRoot(oldRoot);
    ll::ClearTemplateCache();
    fs::remove_all(dir);
    SceneFixture::TearDown();
  }
  GameStateMgr& States() { return GameStateMgr::Instance(); }
  void Frame() { ll::RunFrame(0.1f); }

  fs::path dir;
  std::string oldRoot;
};
}  // namespace

TEST_F(LoadSceneMgrTest, SynchronousLoadSwitchesThroughLoadingWithoutProgress) {
  States().SwitchState(GameState::Main);
  // The last argument selects the synchronous load: when the call returns, the scene and the final
  // state are both in place and no frame has run.
  LoadSceneMgr::Instance().LoadScene("Level", GameState::Battle, true);
  EXPECT_EQ(States().curState, GameState::Battle);
  EXPECT_EQ(States().preState, GameState::Loading);
  EXPECT_TRUE(g_progress.empty());
  EXPECT_NE(ll::Scene::Main().FindRoot("Sky"), nullptr);
  EXPECT_EQ(ll::Scene::Main().FindRoot("OldScenery"), nullptr);
}

TEST_F(LoadSceneMgrTest, BackgroundLoadReportsProgressEachFrameThenSwitches) {
  LoadSceneMgr::Instance().LoadScene("Level", GameState::Main, false);
  EXPECT_EQ(States().curState, GameState::Loading);
  ASSERT_EQ(g_progress.size(), 1u) << "the first check is in the calling frame";
  EXPECT_FLOAT_EQ(g_progress[0], 0.f);
  int frames = 0;
  // The limit of 20 frames ends the test with a failure if the load never finishes, instead of
  // looping forever.
  while (States().curState == GameState::Loading && frames < 20) {
    EXPECT_NE(ll::Scene::Main().FindRoot("OldScenery"), nullptr) << "the old scene stays while loading";
    Frame();
    ++frames;
  }
  EXPECT_EQ(States().curState, GameState::Main);
  EXPECT_EQ(States().preState, GameState::Loading);
  // The first value comes from the call itself and the other three from the loop. At 4 of 4 the
  // state switches instead, so 1 is not sent. Quarters are exact in binary, which allows a plain
  // comparison.
  EXPECT_EQ(g_progress, (std::vector<float>{0.f, 0.25f, 0.5f, 0.75f})) << "one message per frame, all below 1";
  EXPECT_NE(ll::Scene::Main().FindRoot("Ground"), nullptr);
  EXPECT_NE(ll::Scene::Main().FindRoot("Sky"), nullptr);
  EXPECT_EQ(ll::Scene::Main().FindRoot("OldScenery"), nullptr);
  EXPECT_NE(ll::Scene::Main().FindRoot("Launch"), nullptr) << "the runner's object survived";
}

TEST_F(LoadSceneMgrTest, SceneReadyInTheFirstFrameOrMissingSendsNoProgress) {
  // Blank has no children, so the first check already finds it ready and the switch to Main
  // happens before LoadScene returns.
  LoadSceneMgr::Instance().LoadScene("Blank", GameState::Main, false);
  EXPECT_EQ(States().curState, GameState::Main);
  EXPECT_EQ(States().preState, GameState::Loading);
  EXPECT_TRUE(g_progress.empty());

  ll::LogCapture cap;
  ll::SetLogStderrEnabled(false);
  LoadSceneMgr::Instance().LoadScene("Gone", GameState::GameOver, false);
  LoadSceneMgr::Instance().LoadScene("Gone", GameState::Main, true);
  ll::SetLogStderrEnabled(true);
  // The fixture resources hold no windows, so the state switches also log their missing templates.
  int sceneErrors = 0;
  for (const auto& e : cap.Entries())
    sceneErrors += e.level == ll::LogLevel::Error && e.text == "LoadScene: scene Scenes/Gone is missing or damaged";
  // One line comes from the background call and one from the synchronous call.
  EXPECT_EQ(sceneErrors, 2);
  EXPECT_EQ(States().curState, GameState::Main) << "the game does not stay on the loading screen";
  EXPECT_TRUE(g_progress.empty());
}

TEST_F(LoadSceneMgrTest, DelayCallBackWaitsForGameTime) {
  int calls = 0;
  double calledAt = -1.0;
  ToolMgr::DelayCallBack(
      [&] {
        ++calls;
        calledAt = ll::Clock::Main().Time();
      },
      0.45f);
  ToolMgr::DelayCallBack(nullptr, 0.1f);  // an empty callback is fine
  // Four frames of 0.1 bring game time to 0.4, still short of 0.45.
  for (int i = 0; i < 4; ++i) Frame();
  EXPECT_EQ(calls, 0);
  // With a time scale of 0 the frame runs but the clock stays at 0.4, so a delay that counted
  // frames or real time would show up here.
  ll::Clock::Main().SetTimeScale(0.f);
  Frame();  // no game time passes
  EXPECT_EQ(calls, 0);
  ll::Clock::Main().SetTimeScale(1.f);
  Frame();
  EXPECT_EQ(calls, 1);
  // The next scaled frame reaches 0.5, the first frame time past 0.45. The tolerance covers the
  // rounding of repeated 0.1f steps.
  EXPECT_NEAR(calledAt, 0.5, 1e-6);
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(calls, 1);

  const ll::RoutineHandle h = ToolMgr::DelayCallBack([&] { ++calls; }, 0.2f);
  // The handle is stopped before a frame has run; the five frames after it cover 0.5, well past
  // the delay of 0.2.
  CoDelegator::StopRoutineEx(h);
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(calls, 1) << "a stopped delay never calls";
}
