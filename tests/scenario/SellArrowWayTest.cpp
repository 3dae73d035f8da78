// The sell arrow points in a straight line; the world is laid out so that a player who only
// follows it arrives. From the awkward places (the corners of the areas against a fence, beside
// a door pillar, behind the barn and the tent, the far end of the last area), every door open,
// the finger drags along the arrow's direction on screen (the last one shown once it hides)
// and the vehicle enters the sell trigger within a minute.
#include "GameRun.h"
#include "economy/CapacityMgr.h"
#include "platform/ui/RectTransform.h"
#include "windows/MainWindow.h"

namespace ll::test {
namespace {

class SellArrowWay : public GameRun {};

TEST_F(SellArrowWay, FollowingTheArrowArrivesFromTheAwkwardPlaces) {
  struct Case {
    const char* where;
    glm::vec2 at;
    float heading;
  };
  const Case cases[] = {
      {"area 1, west corner by the town's fence", {-13.5f, 16.5f}, 90.f},
      {"area 1, east corner by the town's fence", {13.5f, 16.5f}, 270.f},
      {"area 2, beside the west pillar of its door", {-5.8f, 41.5f}, 0.f},
      {"area 3, east corner by its fence", {13.5f, 66.6f}, 180.f},
      {"area 4, beside the east pillar of its door", {5.8f, 91.6f}, 90.f},
      {"area 5, far north-west corner", {-13.5f, 136.5f}, 45.f},
      {"area 5, far north-east corner", {13.5f, 136.5f}, 315.f},
      {"behind the barn", {-10.5f, -14.f}, 0.f},
      {"behind the black market's tent", {10.5f, -13.f}, 0.f},
  };
  Boot({{"Grade", "9"}, {"HintDrive", "1"}});
  MainWindow* hud = MainWindow::Instance();
  ASSERT_TRUE(hud && hud->imgArrow);
  PlayerMgr& player = PlayerMgr::Instance();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    player.Halt();
    GameObject& car = *player.playerGO.get();
    car.GetTransform().SetPosition({c.at.x, car.GetTransform().Position().y, c.at.y});
    car.GetTransform().SetEulerAngles({0.f, c.heading, 0.f});
    CapacityMgr::Instance().SetCurCapacity(1);
    Frames(20);
    EXPECT_TRUE(hud->imgArrow->GetGameObject().ActiveSelf()) << "the site is far: the arrow shows";
    Press();
    glm::vec2 onScreen(0.f, 1.f);
    const bool arrived = RunUntil(
        [&] {
          if (GameObject& arrow = hud->imgArrow->GetGameObject(); arrow.ActiveSelf()) {
            const float a = glm::radians(arrow.GetTransform().EulerAngles().z);
            onScreen = {-std::sin(a), std::cos(a)};
          }
          m_pointer = m_press + onScreen * 150.f;
          return CapacityMgr::Instance().CurCapacity() == 0;  // the sell trigger unloads
        },
        60.f);
    const glm::vec3 end = player.GetPos();
    EXPECT_TRUE(arrived) << "stopped at " << end.x << ", " << end.z;
    Release();
    Step();
  }
}

}  // namespace
}  // namespace ll::test
