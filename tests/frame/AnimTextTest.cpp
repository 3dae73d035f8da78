/*
 * Checks a text label that counts from its shown number to a new target over several frames.
 * SetTarget either writes the number at once, on the first change or for a small difference, or
 * leaves the count to the frames that follow. The tests drive those frames by hand with a fixed
 * step and read the visible text after each one. They also cover the game clock, disabling the
 * object and the fields set from a template.
 */
#include <gtest/gtest.h>

#include <string>

#include "frame/AnimText.h"
#include "frame/Registration.h"
#include "platform/core/Clock.h"
#include "platform/scene/Frame.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "tests/platform/SceneFixture.h"

namespace {

class AnimTextTest : public ll::test::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    go = ll::Scene::Main().CreateObject("label");
    label = go->AddComponent<AnimText>();
    label->SetHeadStr("x");
  }
  // Drops the one-character head before reading the number, so it works only while the head string
  // is a single character.
  int Shown() const { return std::stoi(label->GetText().substr(1)); }
  ll::GameObject* go{nullptr};
  AnimText* label{nullptr};
};

// The limit is inclusive: 102 to 99 is a difference of exactly 3 and still jumps. A finished or
// skipped count leaves curAnimTime equal to animTime.
TEST_F(AnimTextTest, FirstChangeJumpsThenSmallChangesJump) {
  label->SetTarget(100);
  EXPECT_EQ(label->GetText(), "x100");
  EXPECT_FALSE(label->skipAnim);
  label->SetTarget(102);  // within skipNumLimit (3)
  EXPECT_EQ(label->GetText(), "x102");
  label->SetTarget(99);
  EXPECT_EQ(label->GetText(), "x99");
  EXPECT_EQ(label->curAnimTime, label->animTime);
}

// The count takes half a second, so 29 frames of 1/60 s must end short of 200.
TEST_F(AnimTextTest, LargeChangeCountsTowardsTheTargetAndEndsExactlyOnIt) {
  label->SetTarget(100);
  label->SetTarget(200);
  EXPECT_EQ(label->GetText(), "x100");  // the count runs in the following frames
  int last = 100;
  for (int i = 0; i < 29; ++i) {
    ll::RunFrame(1.f / 60.f);
    EXPECT_GE(Shown(), last);
    EXPECT_LT(Shown(), 200);
    last = Shown();
  }
  EXPECT_GT(last, 150);
  // Two frames are run although one would complete the half second, because the summed float steps
  // may fall just below it.
  ll::RunFrame(1.f / 60.f);
  ll::RunFrame(1.f / 60.f);
  EXPECT_EQ(label->GetText(), "x200");
  EXPECT_EQ(label->curValue, 200);
  // counting down moves only towards the target
  label->SetTarget(50);
  last = 200;
  for (int i = 0; i < 40; ++i) {
    ll::RunFrame(1.f / 60.f);
    EXPECT_LE(Shown(), last);
    EXPECT_GE(Shown(), 50);
    last = Shown();
  }
  EXPECT_EQ(label->GetText(), "x50");
}

// A time scale of 0 holds the count however many frames pass. Afterwards 15 frames make a quarter
// of a second, half the duration, so about 500 of 1000 is shown.
TEST_F(AnimTextTest, CountFollowsGameTime) {
  label->SetTarget(0);
  label->SetTarget(1000);
  ll::Clock::Main().SetTimeScale(0.f);
  for (int i = 0; i < 60; ++i) ll::RunFrame(1.f / 60.f);
  EXPECT_EQ(label->GetText(), "x0");
  ll::Clock::Main().SetTimeScale(1.f);
  for (int i = 0; i < 15; ++i) ll::RunFrame(1.f / 60.f);
  EXPECT_NEAR(Shown(), 500, 2);
  ll::Clock::Main().SetTimeScale(1.f);
}

// Disabling sets skipAnim again, so a change of 800, far above the limit, is shown at once after
// the object returns.
TEST_F(AnimTextTest, DisablingMakesTheNextChangeJump) {
  label->SetTarget(100);
  go->SetActive(false);
  EXPECT_TRUE(label->skipAnim);
  go->SetActive(true);
  label->SetTarget(900);
  EXPECT_EQ(label->GetText(), "x900");
}

// The reset comes first, so the test does not touch go or label from SetUp afterwards. The
// component types are registered before the template that names them is parsed and instantiated.
TEST_F(AnimTextTest, TemplateFields) {
  ll::ResetEverything();
  RegisterFrameComponents();
  ll::RegisterUiComponents();
  auto t = ll::ParseTemplate("anim", R"({ "name": "n", "components": [ { "type": "AnimText", "headStr": "Lv.",
      "animTime": 1.5, "skipNumLimit": 10, "fontSize": 40 } ] })");
  ASSERT_TRUE(t);
  auto* a = ll::Instantiate(*t)->GetComponent<AnimText>();
  ASSERT_TRUE(a);
  EXPECT_EQ(a->headStr, "Lv.");
  EXPECT_FLOAT_EQ(a->animTime, 1.5f);
  EXPECT_EQ(a->skipNumLimit, 10);
  EXPECT_EQ(a->fontSize, 40);
  a->SetTarget(7);
  EXPECT_EQ(a->DumpState(), "text=\"Lv.7\"");
}

}  // namespace
