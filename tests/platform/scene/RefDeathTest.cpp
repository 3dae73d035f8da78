#include <gtest/gtest.h>

#include "platform/core/Assert.h"
#include "platform/scene/Frame.h"
#include "platform/scene/Scene.h"
#include "tests/platform/SceneFixture.h"

using namespace ll;

namespace {

class RefDeathTest : public ll::test::SceneFixture {
 protected:
  void SetUp() override {
    if (!LL_ASSERTS_ON) GTEST_SKIP() << "asserts are compiled out in this build";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    SceneFixture::SetUp();
  }
};

TEST_F(RefDeathTest, ArrowOnADestroyedObjectAborts) {
  GameObject* go = Scene::Main().CreateObject("Gone");
  Ref<GameObject> ref(go);
  EXPECT_EQ(ref->GetName(), "Gone");  // alive: the arrow is the object
  Scene::Main().Destroy(go);          // from here no Ref resolves to it, freed or not
  EXPECT_EQ(ref.get(), nullptr);      // the documented way in says so quietly
  EXPECT_DEATH((void)ref->GetName(), "assertion failed: .*Ref dereferenced without a live target");
  RunFrame(0.1f);  // now freed
  EXPECT_DEATH((void)ref->GetName(), "Ref dereferenced without a live target");
}

TEST_F(RefDeathTest, ArrowOnAnEmptyRefAborts) {
  Ref<GameObject> empty;
  EXPECT_DEATH((void)empty->GetName(), "Ref dereferenced without a live target");
}

}  // namespace
