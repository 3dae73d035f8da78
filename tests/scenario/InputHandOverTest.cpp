// Steering and the things that take the screen from it: a window that closes and a level
// door's camera flight. A press right after a close drives at once; during a flight the
// vehicle waits where it is, and a finger held through the flight drives again when the
// input comes back. The whole game in process, driven like a finger.
#include "GameRun.h"
#include "economy/GradeMgr.h"
#include "frame/Send.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiLayout.h"
#include "windows/MainWindow.h"
#include "windows/UpgradeWindow.h"
#include "world/CameraMgr.h"
#include "world/PlayerProxy.h"

namespace ll::test {
namespace {

class InputHandOver : public GameRun {
 protected:
  // Presses and releases on `button` (two frames), as a finger would.
  void Tap(Button* button) {
    ASSERT_NE(button, nullptr);
    glm::vec2 at(0.f);
    ASSERT_TRUE(ui::ScreenCenterOf(button->GetGameObject(), at)) << button->GetGameObject().GetName();
    m_pressed = true;
    m_pointer = at;
    Step();
    m_pressed = false;
    Step();
  }
  static glm::vec3 Pos() { return PlayerMgr::Instance().GetPos(); }
};

TEST_F(InputHandOver, APressOneFrameAfterAWindowClosesDrivesAtOnce) {
  Boot();
  Tap(MainWindow::Instance()->btnUpgrade);
  UpgradeWindow* win = UpgradeWindow::Instance();
  ASSERT_TRUE(win && win->hasOpen);
  EXPECT_FALSE(PlayerMgr::Instance().canCtrl);
  Frames(30);
  // Close, then press on the world in the very next frame, while the window still shrinks.
  Tap(win->btnClose);
  EXPECT_FALSE(win->hasOpen);
  EXPECT_GT(win->GetGameObject().GetTransform().LocalScale().x, 0.5f) << "the close animation is still playing";
  const glm::vec3 before = Pos();
  Press();
  DragToward({0.f, 1.f});
  Frames(20);
  EXPECT_TRUE(PlayerMgr::Instance().isMove);
  EXPECT_GT(Pos().z - before.z, 0.5f) << "the press after the close was swallowed";
  Release();
  Step();
}

// A drag under way when a door opens: the vehicle stands still through the camera's flight,
// however the finger moves, and the finger still down drives again once the flight ends,
// from where it first touched.
TEST_F(InputHandOver, AFingerHeldThroughADoorFlightWaitsThenDrivesAgain) {
  Boot({{"Exp", "95"}});
  Press();
  DragToward({0.f, 1.f});
  Frames(40);  // up to speed, driving north
  ASSERT_GT(PlayerMgr::Instance().proxy.get()->offsetMoveSpeed, 1.f);
  Send::SendMsg<SendType::ExpAdd>({int32_t{10}});
  ASSERT_EQ(GradeMgr::Instance().CurGrade(), 2);
  ASSERT_FALSE(PlayerMgr::Instance().canCtrl);
  const glm::vec3 stop = Pos();
  // The finger swings about during the flight: nothing moves the vehicle.
  for (int i = 0; i < 50; ++i) {
    DragToward(i % 2 ? glm::vec2(1.f, 0.f) : glm::vec2(-1.f, -1.f));
    Step();
    EXPECT_LT(glm::distance(Pos(), stop), 0.15f) << "frame " << i << " of the flight";
  }
  EXPECT_FALSE(PlayerMgr::Instance().isMove) << "a vehicle that waits scares no animal";
  // Back to the drag it had (west now), and the input comes back with the finger still down.
  DragToward({-1.f, 0.f});
  ASSERT_TRUE(RunUntil([] { return PlayerMgr::Instance().canCtrl; }, 2.f));
  EXPECT_LT(glm::distance(Pos(), stop), 0.15f);
  Frames(40);
  EXPECT_TRUE(PlayerMgr::Instance().isMove);
  EXPECT_LT(Pos().x - stop.x, -0.5f) << "driving along the held drag";
  EXPECT_LT(std::abs(Pos().z - stop.z), 0.6f);
  EXPECT_TRUE(CameraMgr::Instance()->isBack) << "the camera heads back to the vehicle";
  Release();
  Step();
  EXPECT_FALSE(PlayerMgr::Instance().isMove);
}

// A press made during the flight (the finger came down while the camera was away, then
// dragged and held still) drives the way it was dragged once the input is back, counted from
// where it came down: it neither stays dead until lifted nor stands at full speed with a drag
// of nothing. The drive before the flight was let go, as after stopping to catch.
TEST_F(InputHandOver, APressMadeDuringADoorFlightDrivesTheWayItWasDraggedWhenTheFlightEnds) {
  struct Case {
    const char* name;
    glm::vec2 drag;
  };
  const Case cases[] = {{"east", {1.f, 0.f}}, {"west", {-1.f, 0.f}}, {"south-east", {1.f, -1.f}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Boot({{"Exp", "95"}}, 1);
    Press();
    DragToward({0.f, 1.f});
    Frames(40);  // north, then let go
    Release();
    Frames(60);
    Send::SendMsg<SendType::ExpAdd>({int32_t{10}});
    ASSERT_EQ(GradeMgr::Instance().CurGrade(), 2);
    ASSERT_FALSE(PlayerMgr::Instance().canCtrl);
    Frames(20);
    Press();
    DragToward(c.drag);
    const glm::vec3 stop = Pos();
    ASSERT_TRUE(RunUntil([] { return PlayerMgr::Instance().canCtrl; }, 2.f));
    Step();
    EXPECT_LT(glm::distance(Pos(), stop), 0.15f) << "nothing moved during the flight";
    // The finger stays where it is: the drag from where it came down steers.
    Frames(60);
    EXPECT_TRUE(PlayerMgr::Instance().isMove);
    EXPECT_GT(PlayerMgr::Instance().proxy.get()->offsetMoveSpeed, 5.f);
    const glm::vec2 moved(Pos().x - stop.x, Pos().z - stop.z);
    EXPECT_GT(glm::length(moved), 2.f) << "at full speed, the vehicle drives";
    EXPECT_GT(glm::dot(glm::normalize(moved), glm::normalize(c.drag)), 0.95f) << "moved " << moved.x << ", " << moved.y;
    Release();
    Step();
    m_session->Finish();
    m_session.reset();
  }
}

}  // namespace
}  // namespace ll::test
