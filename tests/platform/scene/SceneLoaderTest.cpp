/*
 * Loads small scene files from a temporary resource root and checks what the main scene holds
 * before, during and after the switch. The fixture writes the files and leaves one persistent and
 * one ordinary root in place, so a test starts with something to keep and something to replace.
 * Probe components feed two global counters that show when loaded objects wake and old ones are
 * destroyed. A background load of a scene with objects advances as the test runs frames.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Log.h"
#include "platform/scene/Frame.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/Template.h"
#include "tests/platform/SceneFixture.h"

using namespace ll;

namespace {
// Global because the loader creates the probes itself, so a test has no pointer to ask. SetUp
// resets both, since tests in one process share them.
int g_awakes = 0;
int g_destroys = 0;
class Probe : public Component {
 public:
  LL_COMPONENT(Probe)
  void Awake() override { ++g_awakes; }
  void OnDestroy() override { ++g_destroys; }
};

class SceneLoaderTest : public ll::test::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    ClearTemplateCache();
    // The process id keeps test processes running side by side out of each other's files.
    dir = std::filesystem::temp_directory_path() / ("ll_scene_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "Scenes");
    oldRoot = res::Root();
    res::SetRoot(dir.string());
    // The registered name is what lets "type":"Probe" in the JSON below create this class.
    ComponentRegistry::Add<Probe>("Probe");
    // Three roots with one probe each, B's sitting on a child: a full load therefore means three
    // awakes and progress in thirds.
    Write("Scenes/Three.json", R"({"name":"Three","children":[
      {"name":"A","components":[{"type":"Probe"}]},
      {"name":"B","children":[{"name":"b1","components":[{"type":"Probe"}]}]},
      {"name":"C","components":[{"type":"Probe"}]}]})");
    Write("Scenes/Empty.json", R"({"name":"Empty"})");
    g_awakes = g_destroys = 0;
    // The current scene: one object that stays, one that goes.
    Scene::Main().CreateObject("Keeper")->DontDestroyOnLoad();
    Scene::Main().CreateObject("Old")->AddComponent<Probe>();
    // Old's own probe woke as it was added; from here the count covers loaded objects alone.
    g_awakes = 0;
  }
  void TearDown() override {
    res::SetRoot(oldRoot);
    ClearTemplateCache();
    std::filesystem::remove_all(dir);
    SceneFixture::TearDown();
  }
  void Write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; }

  std::filesystem::path dir;
  std::string oldRoot;
};
}  // namespace

TEST_F(SceneLoaderTest, LoadReplacesTheSceneKeepingPersistentRoots) {
  ASSERT_TRUE(SceneLoader::Load("Three"));
  EXPECT_EQ(g_awakes, 3);
  ASSERT_NE(Scene::Main().Find("B/b1"), nullptr) << "children of the scene file are roots";
  EXPECT_EQ(Scene::Main().FindRoot("Old"), nullptr) << "the old scene is gone for lookups at once";
  EXPECT_EQ(g_destroys, 0) << "and removed at the end of the frame";
  // Does the end-of-frame removal without running a frame, so Old's probe is the one destroy
  // counted.
  Scene::Main().FlushDestroyed();
  EXPECT_EQ(g_destroys, 1);
  std::vector<std::string> roots;
  for (auto& r : Scene::Main().Roots()) roots.push_back(r->GetName());
  EXPECT_EQ(roots, (std::vector<std::string>{"Keeper", "A", "B", "C"}));
}

TEST_F(SceneLoaderTest, MissingSceneKeepsTheCurrentOne) {
  LogCapture cap;
  SetLogStderrEnabled(false);
  EXPECT_FALSE(SceneLoader::Load("Nowhere"));
  // A failed background load still returns an operation, already done and failed, so a caller can
  // poll it as usual.
  auto op = SceneLoader::LoadAsync("Nowhere");
  SetLogStderrEnabled(true);
  EXPECT_EQ(cap.Count(LogLevel::Error), 2);
  EXPECT_TRUE(cap.Contains(LogLevel::Error, "LoadScene: scene Scenes/Nowhere is missing or damaged"));
  EXPECT_TRUE(op->IsDone());
  EXPECT_TRUE(op->Failed());
  EXPECT_NE(Scene::Main().FindRoot("Old"), nullptr);
}

TEST_F(SceneLoaderTest, BackgroundLoadBuildsOneRootPerFrameThenSwapsScenes) {
  auto op = SceneLoader::LoadAsync("Three");
  std::vector<float> seen;
  // Progress is read before each frame: 0, 1/3, 2/3, and the third frame finishes the load. The
  // cap of 10 keeps a stuck load from looping forever.
  for (int frame = 0; frame < 10 && !op->IsDone(); ++frame) {
    seen.push_back(op->Progress());
    EXPECT_NE(Scene::Main().FindRoot("Old"), nullptr) << "the old scene stays until the new one is ready";
    EXPECT_EQ(g_awakes, 0) << "nothing of the new scene runs before activation";
    RunFrame(1.f / 60.f);
  }
  ASSERT_TRUE(op->IsDone());
  EXPECT_FALSE(op->Failed());
  EXPECT_FLOAT_EQ(op->Progress(), 1.f);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_FLOAT_EQ(seen[0], 0.f);
  EXPECT_FLOAT_EQ(seen[1], 1.f / 3.f);
  EXPECT_FLOAT_EQ(seen[2], 2.f / 3.f);
  EXPECT_EQ(g_awakes, 3);
  EXPECT_EQ(g_destroys, 1) << "the old scene went at the end of the activating frame";
  EXPECT_NE(Scene::Main().Find("B/b1"), nullptr);
  EXPECT_NE(Scene::Main().FindRoot("Keeper"), nullptr);
  EXPECT_EQ(Scene::Main().Roots().size(), 4u) << "the holder is gone";
  EXPECT_EQ(SceneLoader::Pending(), nullptr);
}

TEST_F(SceneLoaderTest, EmptySceneIsDoneAtOnceAndANewerLoadSupersedesAPendingOne) {
  auto empty = SceneLoader::LoadAsync("Empty");
  EXPECT_TRUE(empty->IsDone());
  EXPECT_FALSE(empty->Failed());

  auto first = SceneLoader::LoadAsync("Three");
  // One frame leaves the first load partly built, so the second has unfinished work to discard.
  RunFrame(1.f / 60.f);
  auto second = SceneLoader::LoadAsync("Three");
  EXPECT_TRUE(first->IsDone());
  EXPECT_TRUE(first->Failed());
  for (int i = 0; i < 10 && !second->IsDone(); ++i) RunFrame(1.f / 60.f);
  EXPECT_TRUE(second->IsDone());
  EXPECT_EQ(g_awakes, 3) << "only the second load's objects ever ran";
  // A leftover from the first load would show up as a second root named A.
  int named = 0;
  for (auto& r : Scene::Main().Roots()) named += r->GetName() == "A";
  EXPECT_EQ(named, 1);
}
