// The verlet rope: pinned ends, length bounds while the ends move, pay-out, sag and swing,
// and the component tied to moving and destroyed nodes.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Assert.h"
#include "platform/rope/Rope.h"
#include "platform/scene/Frame.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"

namespace ll {
namespace {

constexpr float kDt = 1.f / 60.f;

// The ends circle and part: every frame they sit exactly on their pins and the rope is never
// shorter than the straight line nor (beyond a small solver stretch) longer than its length.
TEST(RopeSimTest, EndsStayPinnedAndLengthStaysInBoundsWhileEndsMove) {
  RopeSim rope;
  rope.SetSegmentCount(16);
  rope.SetRestLength(3.f);
  rope.Reset({0, 1, 0}, {2, 1, 0});
  for (int i = 0; i < 600; ++i) {
    const float t = static_cast<float>(i) * kDt;
    const glm::vec3 a(std::cos(t * 2.f), 1.f, std::sin(t * 2.f));
    const glm::vec3 b(2.f + t * 0.8f, 1.f + std::sin(t), 0.f);  // parts to ~10 units
    rope.Step(kDt, a, b);
    ASSERT_EQ(rope.Points().size(), 17u);
    ASSERT_EQ(rope.Points().front(), a) << i;
    ASSERT_EQ(rope.Points().back(), b) << i;
    const float len = rope.CurrentLength();
    ASSERT_GE(len, glm::distance(a, b) - 1e-4f) << i;
    ASSERT_LE(len, rope.Length() * 1.03f) << i;
    ASSERT_GE(rope.Length(), std::max(3.f, glm::distance(a, b) * (1.f + rope.Slack())) - 1e-4f) << i;
  }
  // Paid out with the ends ~9.5 apart, then taken back to the rest length as they close.
  EXPECT_GT(rope.Length(), 9.f);
  rope.Step(kDt, {0, 1, 0}, {0.5f, 1, 0});
  EXPECT_FLOAT_EQ(rope.Length(), 3.f);
}

TEST(RopeSimTest, HangsUnderGravityAndSwingsThenSettlesWhenAnEndMoves) {
  RopeSim rope;
  rope.SetRestLength(4.f);
  rope.Reset({0, 5, 0}, {1, 5, 0});
  for (int i = 0; i < 600; ++i) rope.Step(kDt, {0, 5, 0}, {1, 5, 0});
  const glm::vec3 mid = rope.Points()[rope.Points().size() / 2];
  EXPECT_LT(mid.y, 5.f - 1.5f);  // a 4-unit rope between points 1 apart hangs well down
  EXPECT_NEAR(mid.x, 0.5f, 0.05f);
  // One end jumps sideways: the middle swings past, then comes to rest under the new pair.
  float minX = mid.x, maxX = mid.x;
  for (int i = 0; i < 60; ++i) {
    rope.Step(kDt, {3, 5, 0}, {4, 5, 0});
    const float x = rope.Points()[rope.Points().size() / 2].x;
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
  }
  EXPECT_GT(maxX, 3.5f);  // it followed
  for (int i = 0; i < 600; ++i) rope.Step(kDt, {3, 5, 0}, {4, 5, 0});
  glm::vec3 settled = rope.Points()[rope.Points().size() / 2];
  rope.Step(kDt, {3, 5, 0}, {4, 5, 0});
  EXPECT_NEAR(settled.x, 3.5f, 0.05f);
  EXPECT_LT(glm::distance(settled, rope.Points()[rope.Points().size() / 2]), 1e-3f);
}

TEST(RopeComponentTest, EndsFollowTheirNodesAndHoldWhenANodeIsDestroyed) {
  ResetEverything();
  Scene& s = Scene::Main();
  GameObject* truck = s.CreateObject("CatchPoint");
  GameObject* ring = s.CreateObject("LinkPoint");
  ring->GetTransform().SetPosition({3, 0, 0});
  GameObject* ropeObj = s.CreateObject("Rope");
  ropeObj->GetTransform().SetPosition({0, 2, 0});
  auto* rope = ropeObj->AddComponent<Rope>();
  rope->SetTarget(0, truck);
  RunFrame(kDt);
  // End 1 has no target yet: it rides on the rope object itself.
  EXPECT_EQ(rope->Points().back(), glm::vec3(0, 2, 0));
  rope->SetTarget(1, ring);
  for (int i = 0; i < 30; ++i) {
    truck->GetTransform().Translate({0.1f, 0, 0});
    ring->GetTransform().Translate({0, 0, 0.1f});
    RunFrame(kDt);
    ASSERT_EQ(rope->Points().front(), truck->GetTransform().Position());
    ASSERT_EQ(rope->Points().back(), ring->GetTransform().Position());
  }
  const glm::vec3 last = ring->GetTransform().Position();
  s.Destroy(ring);
  RunFrame(kDt);
  RunFrame(kDt);
  EXPECT_EQ(rope->GetTarget(1), nullptr);
  EXPECT_EQ(rope->Points().back(), last);
  rope->SetTargetPoint(1, {-2, 0, 0});
  RunFrame(kDt);
  EXPECT_EQ(rope->EndPosition(1), glm::vec3(-2, 0, 0));
  EXPECT_EQ(rope->Points().back(), glm::vec3(-2, 0, 0));
  ResetEverything();
}

TEST(RopeComponentTest, TemplatesNameTheComponentAndItsFields) {
  ResetEverything();
  RegisterRopeComponents();
  auto t = ParseTemplate("Rope", R"({"name": "Rope", "components": [{"type": "Rope", "segments": 20,
      "restLength": 1.5, "slack": 0.1, "iterations": 6, "damping": 1, "gravity": [0, -5, 0],
      "thickness": 0.08, "color": "#FF0000"}]})");
  ASSERT_TRUE(t);
  auto* rope = Instantiate(*t)->GetComponent<Rope>();
  ASSERT_NE(rope, nullptr);
  EXPECT_EQ(rope->Segments(), 20);
  EXPECT_EQ(rope->Sim().RestLength(), 1.5f);
  EXPECT_EQ(rope->Sim().Slack(), 0.1f);
  EXPECT_EQ(rope->Sim().Iterations(), 6);
  EXPECT_EQ(rope->Sim().Damping(), 1.f);
  EXPECT_EQ(rope->Sim().Gravity(), glm::vec3(0, -5, 0));
  EXPECT_EQ(rope->Thickness(), 0.08f);
  EXPECT_EQ(rope->GetColor(), glm::vec4(1, 0, 0, 1));
  RunFrame(kDt);
  EXPECT_EQ(rope->Points().size(), 21u);
  ResetEverything();
}

// An end index is the code's own constant (0 or 1): any other is a programmer error that stops
// a build with asserts on; a release build warns and leaves the rope as it was.
TEST(RopeDeathTest, AnEndOtherThanZeroOrOneAborts) {
  if (!LL_ASSERTS_ON) GTEST_SKIP() << "asserts are compiled out in this build";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  ResetEverything();
  auto* rope = Scene::Main().CreateObject("rope")->AddComponent<Rope>();
  EXPECT_DEATH(rope->SetTarget(2, nullptr), "assertion failed: end == 0 \\|\\| end == 1");
  EXPECT_DEATH(rope->SetTargetPoint(-1, {0, 0, 0}), "assertion failed: end == 0 \\|\\| end == 1");
  rope->SetTarget(1, nullptr);  // the ends themselves are fine
  ResetEverything();
}

}  // namespace
}  // namespace ll
