// The follow camera's smoothing and its flights, and the swaying trees.
#include <cmath>

#include "WorldTestEnv.h"
#include "world/CameraMgr.h"
#include "world/TreeSwinger.h"

namespace worldtest {
namespace {

// Drives CameraMgr by hand against a started vehicle: following is tested one m_LateUpdate at a
// time, flights by letting time pass. Gap measures how far the camera is from its resting place,
// so it is zero when the camera has caught up. The tree test stands apart from this fixture and
// compares each rotation with the sine formula at the clock's time.
class CameraTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    StartVehicle();
    ll::GameObject* cam = ll::Scene::Main().CreateObject("Main Camera");
    cam->GetTransform().SetPosition({0.f, 27.f, -20.5f});
    cam->GetTransform().SetEulerAngles({53.f, 0.f, 0.f});
    cam->AddComponent<CameraMgr>();
    CameraMgr::Instance()->Init();
  }
  static CameraMgr& Cam() { return *CameraMgr::Instance(); }
  static glm::vec3 Gap() { return PlayerMgr::Instance().GetPos() + Cam().offset - Cam().GetTransform().Position(); }
};

TEST_F(CameraTest, FollowClosesEightyFivePercentOfTheGapEachFrame) {
  const glm::vec3 before = Cam().GetTransform().Position();
  Cam().m_LateUpdate();
  EXPECT_EQ(Cam().GetTransform().Position(), before) << "no jump right after Init";
  EXPECT_EQ(Cam().offset, glm::vec3(0.f, 27.f, -20.5f) - PlayerMgr::Instance().GetPos());
  Vehicle().GetTransform().SetPosition(Vehicle().GetTransform().Position() + glm::vec3(10.f, 0.f, 0.f));
  const float g0 = glm::length(Gap());
  Cam().m_LateUpdate();
  // Each update leaves 15 percent of the gap: 10 units become 1.5, then 0.225, which is the factor
  // 0.0225 below.
  EXPECT_NEAR(glm::length(Gap()), 0.15f * g0, 1e-3f);
  Cam().m_LateUpdate();
  EXPECT_NEAR(glm::length(Gap()), 0.0225f * g0, 1e-3f);
  EXPECT_NEAR(glm::distance(Cam().GetCameraEuler(), glm::vec3(53.f, 0.f, 0.f)), 0.f, 1e-3f) << "never turns";
}

TEST_F(CameraTest, ASecondFlightCancelsTheFirstWithItsCompletion) {
  ll::GameObject* door = ll::Scene::Main().CreateObject("door");
  door->GetTransform().SetPosition({0.f, 0.f, 40.f});
  Cam().MoveToDoor(*door);
  EXPECT_FALSE(Cam().canFollow);
  EXPECT_TRUE(Cam().IsShowingDoor(*door));
  Seconds(0.5f);
  // Half-way through the one second flight to the door. The first flight's completion must not run
  // later, so the camera no longer counts as showing the door and ends up following the vehicle.
  Cam().BackToPlayer();
  EXPECT_FALSE(Cam().IsShowingDoor(*door));
  Seconds(1.05f);
  EXPECT_TRUE(Cam().canFollow);
  EXPECT_NEAR(glm::length(Gap()), 0.f, 1e-3f);
}

TEST(TreeSwingerMath, NoSpreadSwingsInPhaseAndAFixedHeadingHolds) {
  // No fixture resets the shared scene and clock here, so the test does it before and after.
  ll::ResetEverything();
  ll::GameObject* group = ll::Scene::Main().CreateObject("Trees");
  for (int i = 0; i < 3; ++i) ll::Scene::Main().CreateObject("Tree", group);
  auto* s = group->AddComponent<TreeSwinger>();
  s->swingSpeedX = 2.f;
  s->swingMaxAngleX = 10.f;
  s->direction = 90.f;
  s->enableYAxisSwinging = false;
  for (int i = 0; i < 20; ++i) ll::RunFrame(1.f / 60.f);
  ASSERT_EQ(s->trees.size(), 3u);
  // Read after the last frame, so it is the time that frame's swing was computed with.
  const float t = static_cast<float>(ll::Clock::Main().Time());
  for (const auto& child : group->Children()) {
    const glm::quat expected = ll::Transform::QuatFromEuler({10.f * std::sin(t * 2.f), 90.f, 0.f});
    // A quaternion and its negative are the same rotation, so the absolute dot product is 1 when
    // they match.
    EXPECT_NEAR(std::abs(glm::dot(child->GetTransform().Rotation(), expected)), 1.f, 1e-5f);
  }
  s->enableYAxisSwinging = true;
  // Only the first tree gets a Y swing; its heading becomes 20 * sin(t), replacing the fixed 90
  // degrees.
  s->trees[0].maxAngleY = 20.f;
  s->trees[0].speedY = 1.f;
  ll::RunFrame(1.f / 60.f);
  const float t2 = static_cast<float>(ll::Clock::Main().Time());
  const glm::quat swinging = ll::Transform::QuatFromEuler({10.f * std::sin(t2 * 2.f), 20.f * std::sin(t2), 0.f});
  EXPECT_NEAR(std::abs(glm::dot(group->GetChild(0)->GetTransform().Rotation(), swinging)), 1.f, 1e-5f);
  ll::ResetEverything();
}

}  // namespace
}  // namespace worldtest
