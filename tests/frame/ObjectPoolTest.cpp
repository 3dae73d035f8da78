/*
 * Runs ObjectPool against two small JSON templates written to a temporary folder, so no shipped
 * prefab is needed. The fixture points the resource root at that folder and calls Init; the tests
 * then take objects with Get, hand them back with Recycle, and check name, parent, pose and active
 * flag. Two kinds of key matter: templates are remembered under the template name ("Spark"),
 * parked objects are counted under the clone's name ("Coin(Clone)"). The pool is a singleton while
 * its root object belongs to the main scene, so the pool can outlive its root.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "frame/ObjectPool.h"
#include "platform/core/Log.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "tests/platform/SceneFixture.h"

namespace fs = std::filesystem;

namespace {
class ObjectPoolTest : public ll::test::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    ll::ClearTemplateCache();
    // The process id keeps two runs at the same time out of each other's folder.
    dir = fs::temp_directory_path() / ("ll_pool_" + std::to_string(::getpid()));
    fs::create_directories(dir / "Prefab" / "FX");
    // The pose is off zero, so a reset pose can be told from one left alone.
    std::ofstream(dir / "Prefab" / "Coin.json") << R"({"name":"Coin","position":[1,2,3],"rotation":[0,90,0]})";
    std::ofstream(dir / "Prefab" / "FX" / "Spark.json") << R"({"name":"Spark","children":[{"name":"glow"}]})";
    // Must be read before SetRoot, or TearDown has nothing to restore.
    oldRoot = ll::res::Root();
    ll::res::SetRoot(dir.string());
    ObjectPool::Instance().Init();
  }
  // The old root is back in place before the folder goes, so the resource root does not name a
  // deleted folder.
  void TearDown() override {
    ll::res::SetRoot(oldRoot);
    ll::ClearTemplateCache();
    fs::remove_all(dir);
    SceneFixture::TearDown();
  }
  ObjectPool& Pool() { return ObjectPool::Instance(); }
  fs::path dir;
  std::string oldRoot;
};
}  // namespace

TEST_F(ObjectPoolTest, InitMakesThePoolRoot) {
  ASSERT_NE(Pool().GetTrans(), nullptr);
  EXPECT_EQ(Pool().GetTrans(), ll::Scene::Main().FindRoot("Pool"));
  EXPECT_EQ(Pool().PoolTrans(), Pool().GetTrans());
}

TEST_F(ObjectPoolTest, NewCopiesAreNamedPlacedAndReset) {
  ll::GameObject* a = Pool().Get("Coin");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->GetName(), "Coin(Clone)");
  EXPECT_EQ(a->Parent(), Pool().GetTrans());
  EXPECT_TRUE(a->ActiveSelf());
  EXPECT_EQ(a->GetTransform().LocalPosition(), glm::vec3(0.f));
  EXPECT_NEAR(a->GetTransform().LocalEulerAngles().y, 0.f, 1e-3);

  ll::GameObject* holder = ll::Scene::Main().CreateObject("Holder");
  // The third argument turns the reset off; the call above left it out and got a zeroed pose.
  ll::GameObject* b = Pool().Get("Coin", holder, false);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->Parent(), holder);
  EXPECT_EQ(b->GetTransform().LocalPosition(), glm::vec3(1, 2, 3)) << "the template pose stays without reset";

  ll::GameObject* s = Pool().Get("FX", "Spark", holder);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->GetName(), "Spark(Clone)");
  EXPECT_NE(s->Find("glow"), nullptr);
  EXPECT_EQ(Pool().GODic.count("Spark"), 1u) << "remembered under the template name";
  ll::GameObject* s2 = Pool().Get("FX", "Spark");
  ASSERT_NE(s2, nullptr);
  EXPECT_EQ(s2->Parent(), Pool().GetTrans());
}

TEST_F(ObjectPoolTest, RecycledObjectsComeBackBeforeNewOnesAreBuilt) {
  ll::GameObject* a = Pool().Get("Coin");
  ll::GameObject* holder = ll::Scene::Main().CreateObject("Holder");
  a->SetParent(holder);
  a->GetTransform().SetLocalPosition(glm::vec3(9, 9, 9));
  EXPECT_EQ(Pool().Recycle(a, true), a);
  EXPECT_FALSE(a->ActiveSelf());
  EXPECT_EQ(a->Parent(), Pool().GetTrans());
  Pool().Recycle(a, true);  // a second recycle does not file it twice
  EXPECT_EQ(Pool().ParkedCount("Coin(Clone)"), 1);

  ll::GameObject* again = Pool().Get("Coin", holder);
  EXPECT_EQ(again, a);
  EXPECT_TRUE(a->ActiveSelf());
  EXPECT_EQ(a->Parent(), holder);
  EXPECT_EQ(a->GetTransform().LocalPosition(), glm::vec3(0.f));

  // The template is kept: a new copy needs no file any more.
  fs::remove(dir / "Prefab" / "Coin.json");
  // The cache must go along with the file, or it could supply the copy instead of the pool's own
  // template. The first object is still in use, so nothing is parked and Get has to build.
  ll::ClearTemplateCache();
  ll::GameObject* fresh = Pool().Get("Coin");
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, a);

  // Recycle without reset keeps the parent.
  Pool().Recycle(fresh, false);
  EXPECT_EQ(fresh->Parent(), Pool().GetTrans());
  // This object sits under holder, so it shows that the parent really stays; it is switched off
  // all the same.
  Pool().Recycle(again, false);
  EXPECT_EQ(again->Parent(), holder);
  EXPECT_FALSE(again->ActiveSelf());
}

TEST_F(ObjectPoolTest, MissingTemplatesAndVanishedObjectsAreHandled) {
  ll::LogCapture cap;
  ll::SetLogStderrEnabled(false);
  EXPECT_EQ(Pool().Get("Nope"), nullptr);
  EXPECT_EQ(Pool().Get("FX", "Nope"), nullptr);
  EXPECT_EQ(Pool().Recycle(nullptr), nullptr);
  ll::SetLogStderrEnabled(true);
  EXPECT_TRUE(cap.Contains(ll::LogLevel::Error, "Failed Load_UIPrefab from Prefab/Nope"));
  EXPECT_TRUE(cap.Contains(ll::LogLevel::Error, "Failed Load_UIPrefab from Prefab/FX/Nope"));

  // Parked objects die with the pool root's scene; Get then builds a new one.
  ll::GameObject* a = Pool().Get("Coin");
  Pool().Recycle(a);
  ll::Scene::Main().UnloadSceneObjects();
  EXPECT_EQ(Pool().GetTrans(), nullptr);
  EXPECT_EQ(Pool().ParkedCount("Coin(Clone)"), 0);
  ll::GameObject* b = Pool().Get("Coin");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->Parent(), nullptr) << "no pool root left: a root object";
  EXPECT_TRUE(b->ActiveSelf());
}

TEST_F(ObjectPoolTest, ClearForgetsButKeepsTheObjects) {
  ll::GameObject* a = Pool().Get("Coin");
  Pool().Recycle(a);
  Pool().Clear();
  EXPECT_TRUE(Pool().poolDic.empty());
  EXPECT_TRUE(Pool().GODic.empty());
  EXPECT_TRUE(Pool().allPoolDic.empty());
  EXPECT_FALSE(a->IsDestroyed());
  // The old object still exists but the pool no longer knows it, so Get builds another, loading
  // the template again from Coin.json.
  EXPECT_NE(Pool().Get("Coin"), a);
}
