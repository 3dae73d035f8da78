/*
 * Drives an Animator by hand with fixed time steps and checks the pose it writes to the body and
 * leg transforms. Set-up builds a two-legged animal from a template; tests then set a trigger,
 * call Step repeatedly and read local positions and angles. The expected values follow from the
 * template: a 0.1 bob, a 30 degree swing, two strides a second and no blend time.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "platform/visual/Animator.h"
#include "platform/visual/VisualRegistration.h"
#include "tests/platform/SceneFixture.h"

using namespace ll;

namespace {
class AnimatorTest : public ll::test::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    RegisterVisualComponents();
    auto t = ParseTemplate("animal", R"({"name":"Sheep","children":[
        {"name":"body","position":[0,0.5,0],"children":[
          {"name":"legFL","position":[0.2,-0.3,0.3]},{"name":"legFR","position":[-0.2,-0.3,0.3]}]}],
      "components":[{"type":"Animator","body":"body","legs":["body/legFL","body/legFR"],
        "runBob":0.1,"legSwing":30,"runFrequency":2,"blendTime":0}]})");
    // A fatal failure here makes GoogleTest skip the test body, so tests don't run on a half-built
    // animal.
    ASSERT_TRUE(t);
    root = Instantiate(*t);
    anim = root->GetComponent<Animator>();
    body = root->Find("body");
    legL = root->Find("body/legFL");
    legR = root->Find("body/legFR");
  }
  // Maps angles above 180 to negative ones, so a backward swing read as 330 becomes -30.
  // Opposition and sign changes could not be compared otherwise.
  static float SwingX(GameObject* g) {
    glm::vec3 e = g->GetTransform().LocalEulerAngles();
    return e.x > 180.f ? e.x - 360.f : e.x;
  }
  GameObject* root{nullptr};
  Animator* anim{nullptr};
  GameObject *body{nullptr}, *legL{nullptr}, *legR{nullptr};
};
}  // namespace

TEST_F(AnimatorTest, RunSwingsLegsInOppositionAndBobsTheBody) {
  ASSERT_TRUE(anim && body && legL && legR);
  anim->SetTrigger("Run");
  EXPECT_EQ(anim->Motion(), AnimatorMotion::Run);
  float maxBob = 0.f, maxSwing = 0.f;
  // One second at 2 Hz covers two full strides with 30 samples each, enough to come close to both
  // peaks. The tolerances below allow for samples that just miss them.
  for (int i = 0; i < 60; ++i) {
    anim->Step(1.f / 60.f);
    EXPECT_NEAR(SwingX(legL), -SwingX(legR), 1e-2f);
    maxSwing = std::max(maxSwing, std::abs(SwingX(legL)));
    maxBob = std::max(maxBob, body->GetTransform().LocalPosition().y - 0.5f);
    EXPECT_GE(body->GetTransform().LocalPosition().y, 0.5f - 1e-5f);  // bobs up from its rest
  }
  EXPECT_NEAR(maxSwing, 30.f, 1.5f);
  EXPECT_NEAR(maxBob, 0.1f, 0.01f);
  EXPECT_EQ(legL->GetTransform().LocalPosition(), glm::vec3(0.2f, -0.3f, 0.3f));  // legs only turn
}

TEST_F(AnimatorTest, EscapeIsAFasterGaitAndIdleBringsLegsToRest) {
  // Counts sign changes of the left leg's swing over two seconds. Zero counts as positive, so
  // leaving rest forwards adds no crossing.
  auto zeroCrossings = [&](const char* trigger) {
    anim->SetTrigger(trigger);
    int crossings = 0;
    float prev = SwingX(legL);
    for (int i = 0; i < 120; ++i) {
      anim->Step(1.f / 60.f);
      float now = SwingX(legL);
      if ((prev < 0.f) != (now < 0.f)) ++crossings;
      prev = now;
    }
    return crossings;
  };
  int run = zeroCrossings("Run");
  int escape = zeroCrossings("Escape");
  EXPECT_NEAR(run, 8, 1);  // 2 Hz over 2 s: two sign changes per stride
  // This is integer arithmetic: with 8 crossings for the run, escape needs at least 13.
  EXPECT_GT(escape, run * 3 / 2);
  anim->SetTrigger("Idle");
  for (int i = 0; i < 30; ++i) anim->Step(1.f / 60.f);
  EXPECT_NEAR(SwingX(legL), 0.f, 1e-3f);
  EXPECT_LT(body->GetTransform().LocalPosition().y - 0.5f, 0.02f);  // a small breath only
}

TEST_F(AnimatorTest, UnknownTriggerAndMissingPartsWarnAndChangeNothing) {
  // Starting from Run rather than the initial motion shows that the unknown trigger keeps the
  // current motion instead of resetting it.
  anim->SetTrigger("Run");
  LogCapture cap;
  anim->SetTrigger("Dance");
  EXPECT_EQ(anim->Motion(), AnimatorMotion::Run);
  EXPECT_TRUE(cap.Contains(LogLevel::Warning, "unknown trigger \"Dance\" on Sheep"));

  auto t = ParseTemplate("a", R"({"name":"Cow","components":[{"type":"Animator","legs":["nope"]}]})");
  GameObject* cow = Instantiate(*t);
  EXPECT_TRUE(cap.Contains(LogLevel::Warning, "Cow has no child \"nope\""));
  cow->GetComponent<Animator>()->SetTrigger("Run");
  cow->GetComponent<Animator>()->Step(0.1f);  // nothing to drive, nothing breaks
  // A driven leg destroyed later is skipped.
  Scene::Main().Destroy(legL);
  // Completes the destruction before the next step, so Step really meets a missing leg. From here
  // on legL must not be used; only the right leg is read, to show that it is still driven.
  Scene::Main().FlushDestroyed();
  anim->Step(0.1f);
  EXPECT_NE(SwingX(legR), 0.f);
}
