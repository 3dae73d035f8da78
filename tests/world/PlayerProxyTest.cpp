// The vehicle: upgrades read at creation, driving along the drag, the speed ramp, the input
// gate, the cage display and the shakes.
#include <cmath>

#include "WorldTestEnv.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "world/CatchRangeProxy.h"
#include "world/PlayerMgr.h"
#include "world/PlayerProxy.h"

namespace worldtest {
namespace {

// Heading of the body in degrees, taken from its forward vector: 0 along +Z, 90 along +X. The
// result jumps between 180 and -180, which is why callers pass differences through std::remainder
// with 360.
float Yaw(const ll::GameObject& go) {
  const glm::vec3 f = go.GetTransform().Forward();
  return glm::degrees(std::atan2(f.x, f.z));
}

class PlayerTest : public WorldTest {
 protected:
  // One frame of the pointer as the game reads it.
  void Pointer(bool pressed, const glm::vec2& at) {
    // The order matters: the sample is fed before the input frame begins, the UI handles it next,
    // and PlayerMgr reads it before the world steps. A press on a button has thus been through the
    // UI by the time steering is decided.
    ll::Input::Main().Feed(pressed, at);
    ll::Input::Main().BeginFrame();
    ll::ui::EventSystem::Main().ProcessInput();
    PlayerMgr::Instance().OnUpdate();
    ll::RunFrame(kDt);
  }
  // The first frame presses at a fixed point, which becomes the origin of the drag, and the later
  // frames hold the finger at that point plus the drag. A second call without a Lift between keeps
  // the press going, with one frame of zero drag as the finger returns to the origin.
  void HoldDrag(const glm::vec2& drag, float seconds) {
    const glm::vec2 at(375.f, 400.f);
    Pointer(true, at);
    for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) Pointer(true, at + drag);
  }
  // Runs frames with no finger down, so the vehicle can coast and any press in progress ends.
  void Lift(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) Pointer(false, glm::vec2(0.f));
  }
};

TEST(SteeringMath, WheelYawHeadingSpinAndArrow) {
  // The wheels have two steered positions and a dead band: up to and including 20 degrees either
  // way they stay straight, beyond it they snap to 30 on that side.
  EXPECT_EQ(WheelYawFor(20.5f), 30.f);
  EXPECT_EQ(WheelYawFor(20.f), 0.f);
  EXPECT_EQ(WheelYawFor(-20.f), 0.f);
  EXPECT_EQ(WheelYawFor(-21.f), -30.f);
  // Up on the screen is +Z and right is +X, so a drag of (100, 0) gives 90. A zero drag gives 0,
  // not an undefined angle.
  EXPECT_NEAR(HeadingFor({0.f, 100.f}), 0.f, 1e-4f);
  EXPECT_NEAR(HeadingFor({100.f, 0.f}), 90.f, 1e-4f);
  EXPECT_NEAR(HeadingFor({0.f, 0.f}), 0.f, 1e-4f);
  EXPECT_NEAR(HeadingFor({-50.f, -50.f}), -135.f, 1e-3f);
  // The spin survives any steering angle and the whole turn (an euler read-back flips past 90).
  for (float spin : {0.f, 45.f, 89.f, 91.f, 135.f, 179.f, -100.f, -30.f})
    for (float yaw : {-30.f, 0.f, 30.f})
      EXPECT_NEAR(WheelSpinAngle(ll::Transform::QuatFromEuler({spin, yaw, 0.f})), spin, 1e-3f) << spin << " " << yaw;
  // The sign is opposite to HeadingFor: an offset towards +X gives -90 here. Height is ignored, as
  // (0, 5, 10) still gives 0.
  EXPECT_NEAR(ArrowAngleFor({10.f, 0.f, 0.f}), -90.f, 1e-3f);
  EXPECT_NEAR(ArrowAngleFor({-10.f, 0.f, 0.f}), 90.f, 1e-3f);
  EXPECT_NEAR(ArrowAngleFor({0.f, 5.f, 10.f}), 0.f, 1e-3f);
  EXPECT_NEAR(ArrowAngleFor({0.f, 0.f, -10.f}), 180.f, 1e-3f);
}

TEST_F(PlayerTest, TopSpeedAndCatchRangeAreReadFromTheUpgradesAtCreation) {
  struct Case {
    std::vector<std::pair<std::string, int>> store;
    float speed;
    float rangeScale;
  };
  const Case cases[] = {
      {{}, 7.75f, 1.0f},
      {{{"MoveSpeed", 5}}, 8.75f, 1.0f},
      {{{"MoveSpeed", 3}, {"ExtraSpeed", 3}}, 9.f, 1.0f},
      {{{"CatchRange", 4}}, 7.75f, 1.3f},
  };
  for (const Case& c : cases) {
    // One test body covers several vehicles, so the world is set up again for each case; an
    // upgrade stored later would not reach a vehicle that already exists.
    SetUp();
    StartVehicle(c.store);
    EXPECT_FLOAT_EQ(Proxy()->moveSpeed, c.speed);
    EXPECT_NEAR(Proxy()->catchRange.get()->GetTransform().LocalScale().x, c.rangeScale, 1e-5f);
    EXPECT_FALSE(Proxy()->catchRange.get()->GetChild(0)->ActiveSelf()) << "zone indicator hidden at creation";
  }
}

TEST_F(PlayerTest, DragDrivesAlongItsDirectionAtTheRampedSpeedAndTurnsTheBody) {
  struct Case {
    glm::vec2 drag;
    glm::vec3 dir;
    float heading;
  };
  const Case cases[] = {
      {{0.f, 100.f}, {0.f, 0.f, 1.f}, 0.f},
      {{100.f, 0.f}, {1.f, 0.f, 0.f}, 90.f},
      {{-60.f, -60.f}, {-0.7071f, 0.f, -0.7071f}, -135.f},
  };
  for (const Case& c : cases) {
    SetUp();
    StartVehicle();
    // Half a second lies inside the speed ramp, so the speed must be strictly between the two
    // limits. The second hold of 1.2 s takes it to the top speed of 7.75.
    HoldDrag(c.drag, 0.5f);
    const float halfway = Proxy()->offsetMoveSpeed;
    EXPECT_GT(halfway, 2.f);
    EXPECT_LT(halfway, 7.75f);
    HoldDrag(c.drag, 1.2f);
    EXPECT_NEAR(Proxy()->offsetMoveSpeed, 7.75f, 1e-3f);
    // offsetMoveSpeed is the ramped value, while this is what the rigid body really does. Length
    // and direction are checked apart, and y is dropped so that vertical motion does not count.
    const glm::vec3 v = Proxy()->rig.get()->GetVelocity();
    EXPECT_NEAR(glm::length(glm::vec3(v.x, 0.f, v.z)), 7.75f, 0.05f);
    EXPECT_NEAR(glm::dot(glm::normalize(glm::vec3(v.x, 0.f, v.z)), c.dir), 1.f, 1e-3f);
    // Folds the difference into -180 to 180, so a yaw of 225 would match a heading of -135.
    EXPECT_NEAR(std::remainder(Yaw(Vehicle()) - c.heading, 360.f), 0.f, 1.f);
    EXPECT_TRUE(PlayerMgr::Instance().isMove);
  }
}

TEST_F(PlayerTest, ReleaseRollsStraightAheadToAStopInOneSecond) {
  StartVehicle();
  // Long enough to pass the whole ramp, so the roll begins from full speed.
  HoldDrag({100.f, 0.f}, 1.5f);
  const glm::vec3 before = Vehicle().GetTransform().Position();
  Lift(0.5f);
  // isMove tells whether a drag is driving, not whether the vehicle is in motion: it is false here
  // while the body still rolls east.
  EXPECT_FALSE(PlayerMgr::Instance().isMove);
  const glm::vec3 v = Proxy()->rig.get()->GetVelocity();
  EXPECT_GT(v.x, 1.f);
  EXPECT_NEAR(v.z, 0.f, 0.05f);
  // 1.2 s after the release in total, past the one second the speed takes to run down.
  Lift(0.7f);
  EXPECT_NEAR(Proxy()->offsetMoveSpeed, 0.f, 1e-4f);
  Lift(0.5f);
  const glm::vec3 after = Vehicle().GetTransform().Position();
  EXPECT_GT(after.x - before.x, 2.f);  // it coasted on
  const glm::vec3 rest = Proxy()->rig.get()->GetVelocity();
  EXPECT_NEAR(glm::length(glm::vec2(rest.x, rest.z)), 0.f, 0.05f);
}

TEST_F(PlayerTest, PressWithoutMovingFacesPlusZAndRollsForward) {
  StartVehicle();
  // Turned away from +Z first, so that facing +Z afterwards shows that the press turned the body.
  Vehicle().GetTransform().SetEulerAngles({0.f, 90.f, 0.f});
  HoldDrag({0.f, 0.f}, 0.8f);
  EXPECT_NEAR(glm::length(Proxy()->rig.get()->GetVelocity()), 0.f, 0.05f) << "a zero drag drives nowhere";
  EXPECT_NEAR(std::remainder(Yaw(Vehicle()), 360.f), 0.f, 1.f);
  const float z = Vehicle().GetTransform().Position().z;
  // The press alone moved nothing, but the release lets the vehicle roll along its new forward
  // direction, here by more than 0.5 units in 0.6 s.
  Lift(0.6f);
  EXPECT_GT(Vehicle().GetTransform().Position().z, z + 0.5f);
}

// Closing the gate ends a drive under way (nothing is left pending); presses, drags and
// releases behind the closed gate do not steer; a finger down when the gate opens drives at
// once, its drag counted from where it came down, whether that was behind the gate or before.
TEST_F(PlayerTest, TheGateEndsADriveAndAFingerDownWhenItOpensDrivesAgain) {
  StartVehicle();
  HoldDrag({0.f, 100.f}, 0.3f);
  // Checked with no frame in between, so SetCtrl itself must end the drive and not the next
  // update.
  PlayerMgr::Instance().SetCtrl(false);
  EXPECT_FALSE(PlayerMgr::Instance().isMove) << "the drive ends with the gate";
  Lift(0.5f);
  HoldDrag({100.f, 0.f}, 0.3f);
  EXPECT_NEAR(std::remainder(Yaw(Vehicle()), 360.f), 0.f, 2.f) << "a drag behind the gate does not steer";
  EXPECT_FALSE(PlayerMgr::Instance().isMove);
  // Opened with that finger (pressed behind the gate at 375, 400, now held at 475, 400) still
  // down: the drag from where it came down steers, east.
  PlayerMgr::Instance().SetCtrl(true);
  // A single frame with the gate open is enough to start driving, with no new press.
  Pointer(true, glm::vec2(475.f, 400.f));
  EXPECT_TRUE(PlayerMgr::Instance().isMove);
  EXPECT_EQ(PlayerMgr::Instance().firstPos, glm::vec2(375.f, 400.f));
  for (int i = 0; i < 30; ++i) Pointer(true, glm::vec2(475.f, 400.f));
  EXPECT_NEAR(std::abs(std::remainder(Yaw(Vehicle()), 360.f)), 90.f, 5.f) << "driving along the held drag";
  // Measured from the first touch at (375, 400), the finger is now at (0, -100), which is a
  // heading of 180. The absolute value accepts 180 and -180, which are the same direction.
  for (int i = 0; i < 30; ++i) Pointer(true, glm::vec2(375.f, 300.f));
  EXPECT_NEAR(std::abs(std::remainder(Yaw(Vehicle()), 360.f)), 180.f, 5.f) << "and on along the finger";
  Lift(0.1f);
  EXPECT_FALSE(PlayerMgr::Instance().isMove);

  // A drive cut off by the gate, the finger held all along: it goes on from its first touch.
  HoldDrag({100.f, 0.f}, 0.3f);
  PlayerMgr::Instance().SetCtrl(false);
  // The finger stays down through the closed gate, so there is no release to clear its first touch
  // at (375, 400).
  for (int i = 0; i < 10; ++i) Pointer(true, glm::vec2(475.f, 400.f));
  PlayerMgr::Instance().SetCtrl(true);
  Pointer(true, glm::vec2(475.f, 400.f));
  EXPECT_TRUE(PlayerMgr::Instance().isMove);
  EXPECT_EQ(PlayerMgr::Instance().firstPos, glm::vec2(375.f, 400.f));
  Lift(0.1f);
  EXPECT_FALSE(PlayerMgr::Instance().isMove);
}

TEST_F(PlayerTest, APressThatBeginsOnAButtonDoesNotDrive) {
  StartVehicle();
  ll::GameObject* canvas = ll::Scene::Main().CreateObject("HudCanvas");
  canvas->AddComponent<ll::Canvas>();
  ll::GameObject* btn = ll::Scene::Main().CreateObject("btn", canvas);
  auto* rt = btn->AddComponent<ll::RectTransform>();
  // The button is placed on the point where HoldDrag presses. Its anchors sit in the lower left
  // corner, so the position is counted from there like the pointer's.
  rt->anchoredPosition = {375.f, 400.f};
  rt->sizeDelta = {200.f, 200.f};
  rt->SetAnchors({0.f, 0.f}, {0.f, 0.f});
  btn->AddComponent<ll::Image>();
  btn->AddComponent<ll::Button>();
  HoldDrag({0.f, 100.f}, 0.5f);
  EXPECT_FALSE(PlayerMgr::Instance().isMove);
  EXPECT_NEAR(Proxy()->offsetMoveSpeed, 0.f, 1e-5f);
  // Ends the press that began on the button; without it the next hold would continue that press
  // instead of starting a new one.
  Lift(0.1f);
  ll::Scene::Main().Destroy(canvas);
  // Gives the destruction a frame to take effect before the same point is pressed again.
  Frames(1);
  HoldDrag({0.f, 100.f}, 0.5f);
  EXPECT_TRUE(PlayerMgr::Instance().isMove) << "a press elsewhere drives again";
}

TEST_F(PlayerTest, CageShowsAtMostItsSlotsAndPopsAndShrinks) {
  StartVehicle({{"Rabbit_OffsetCount", 9}, {"Fox_OffsetCount", 6}});
  ll::GameObject* cage = Proxy()->cageRoot.get();
  ASSERT_EQ(cage->ChildCount(), 12);
  auto shown = [&] {
    int n = 0;
    for (const auto& c : cage->Children()) n += c->ActiveSelf();
    return n;
  };
  EXPECT_EQ(shown(), 12) << "15 animals, 12 slots";
  PlayerMgr::Instance().ResetCage();
  EXPECT_EQ(shown(), 12) << "slots shrink before they hide";
  // Slots stay active while they shrink and are switched off at the end, which is why the count is
  // still 12 right after the reset and 0 only now.
  Seconds(0.25f);
  EXPECT_EQ(shown(), 0);
  // The counts are changed directly and the display follows at RefreshCage: 0 rabbits and 3 foxes
  // fill slots 0 to 2.
  CapacityMgr::Instance().GetAnimal(AnimalType::Rabbit)->SetOffsetCount(0);
  CapacityMgr::Instance().GetAnimal(AnimalType::Fox)->SetOffsetCount(3);
  PlayerMgr::Instance().RefreshCage();
  EXPECT_EQ(shown(), 3);
  // A shown slot starts from scale 0 and grows to 1, so it is active before it can be seen.
  EXPECT_NEAR(cage->GetChild(0)->GetTransform().LocalScale().x, 0.f, 1e-5f);
  Seconds(0.25f);
  EXPECT_NEAR(cage->GetChild(2)->GetTransform().LocalScale().x, 1.f, 1e-4f);
  EXPECT_FALSE(cage->GetChild(3)->ActiveSelf());
}

TEST_F(PlayerTest, TheCatchShakeSuspendsTheIdleBob) {
  StartVehicle();
  ll::GameObject* body = Proxy()->carBody.get();
  Seconds(0.5f);
  EXPECT_LE(std::abs(body->GetTransform().LocalPosition().y), 0.03f + 1.f / 60.f) << "idle bob stays small";
  PlayerMgr::Instance().ShakeCar();
  EXPECT_FALSE(Proxy()->canAutoShake);
  // The shake is sampled at its turning points: down 0.1 at 0.25 s, up 0.1 at 0.5 s. It ends at
  // about 0.75 s, so the idle bob is still off at 0.74 s and back on at 0.79 s.
  Seconds(0.25f);
  EXPECT_NEAR(body->GetTransform().LocalPosition().y, -0.1f, 1e-3f);
  Seconds(0.25f);
  EXPECT_NEAR(body->GetTransform().LocalPosition().y, 0.1f, 1e-3f);
  Seconds(0.24f);
  EXPECT_FALSE(Proxy()->canAutoShake);
  Seconds(0.05f);
  EXPECT_TRUE(Proxy()->canAutoShake);
}

TEST_F(PlayerTest, EscapeNeedsADrivenVehicleWithinTheSafeRange) {
  StartVehicle();
  ll::GameObject* thing = ll::Scene::Main().CreateObject("thing");
  thing->GetTransform().SetPosition({2.5f, 0.f, 0.f});
  EXPECT_FALSE(PlayerMgr::Instance().CheckEscape(*thing)) << "standing still";
  // Set by hand so that the vehicle counts as driven but stays where it is, which keeps the
  // distances at 2.5 and 3.5.
  PlayerMgr::Instance().isMove = true;
  EXPECT_TRUE(PlayerMgr::Instance().CheckEscape(*thing));
  thing->GetTransform().SetPosition({3.5f, 0.f, 0.f});
  EXPECT_FALSE(PlayerMgr::Instance().CheckEscape(*thing));
  // Called many times because the test holds the result to its bounds and not to one value.
  for (int i = 0; i < 200; ++i) {
    const float r = PlayerMgr::Instance().GetSafeRange();
    ASSERT_GE(r, 3.f);
    ASSERT_LE(r, 6.f);
  }
}

}  // namespace
}  // namespace worldtest
