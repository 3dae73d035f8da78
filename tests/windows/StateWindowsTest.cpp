// The windows of the game states, the 3D label turner and the link to the driving side.
#include <gtest/gtest.h>

#include "WindowTestEnv.h"
#include "frame/Send.h"
#include "platform/core/Log.h"
#include "tests/GameTest.h"
#include "windows/BattleWindow.h"
#include "windows/GameOverWindow.h"
#include "windows/GoldUI.h"
#include "windows/LoadingWindow.h"
#include "windows/PauseWindow.h"
#include "windows/UIRootTwoD.h"
#include "windows/WindowMgr.h"
#include "windows/WorldLink.h"
#include "world/CameraMgr.h"
#include "world/PlayerMgr.h"

namespace {

class StateWindowsTest : public ll::test::GameTest {};

TEST_F(StateWindowsTest, StateWindowsOpenFromTheirTemplatesAndClose) {
  ll::LogCapture cap;
  WindowMgr& m = WindowMgr::Instance();
  m.OpenWindow<LoadingWindow>();
  m.OpenWindow<BattleWindow>();  // same group as the loading window: closes it
  EXPECT_FALSE(m.IsOpen("LoadingWindow"));
  EXPECT_TRUE(m.IsOpen("BattleWindow"));
  m.OpenWindow<GameOverWindow>();
  m.OpenWindow<PauseWindow>();
  // Battle has left the list because opening the game-over window closed it, while the pause
  // screen leaves the game-over window open. The names come in opening order.
  EXPECT_EQ(m.OpenList(), (std::vector<std::string>{"GameOverWindow", "PauseWindow"}));
  // Closes by group number instead of by name, so the groups of the two windows still open must
  // lie in 0 to 4 for the list to end up empty.
  for (int g = 0; g < 5; ++g) m.CloseGroupWindow(g);
  ll::test::RunFor(0.35f);  // the game-over and pause screens fade out
  EXPECT_TRUE(m.OpenList().empty());
  // Closing hides a window but keeps its object, so Instance() must still return all four here.
  for (BaseWindow* w :
       {static_cast<BaseWindow*>(LoadingWindow::Instance()), static_cast<BaseWindow*>(BattleWindow::Instance()),
        static_cast<BaseWindow*>(GameOverWindow::Instance()), static_cast<BaseWindow*>(PauseWindow::Instance())}) {
    ASSERT_TRUE(w);
    EXPECT_FALSE(w->GetGameObject().ActiveSelf()) << w->TypeName();
  }
  // The capture began before the first open, so an error or warning from any of the steps above
  // fails the test.
  EXPECT_EQ(cap.Count(ll::LogLevel::Error) + cap.Count(ll::LogLevel::Warning), 0);
  EXPECT_EQ(LoadingWindow::Instance()->GetGameObject().Parent(), UIRootTwoD::Instance()->systemCanvas.get());
}

TEST_F(StateWindowsTest, LoadingWindowListensToProgressOnlyWhileOpen) {
  WindowMgr::Instance().OpenWindow<LoadingWindow>();
  Send::SendMsg<SendType::LoadingProgress>({0.4f});
  EXPECT_FLOAT_EQ(LoadingWindow::Instance()->lastProgress, 0.4f);
  WindowMgr::Instance().CloseWindow<LoadingWindow>();
  Send::SendMsg<SendType::LoadingProgress>({0.9f});
  // Still 0.4: the 0.9 was sent after the close and must not arrive. The listener count below also
  // fails if the window left its registration behind.
  EXPECT_FLOAT_EQ(LoadingWindow::Instance()->lastProgress, 0.4f);
  EXPECT_EQ(Send::Instance().ListenerCount(SendType::LoadingProgress), 0u);
}

TEST_F(StateWindowsTest, GoldUIFacesTheCameraOnceItIsSetUp) {
  ll::GameObject* label = ll::Scene::Main().CreateObject("label");
  label->AddComponent<GoldUI>();
  ll::GameObject* cameraGO = ll::Scene::Main().CreateObject("Main Camera");
  CameraMgr* camera = cameraGO->AddComponent<CameraMgr>();
  cameraGO->GetTransform().SetEulerAngles({30.f, 45.f, 0.f});
  ll::RunFrame(1.f / 60.f);
  // A length near zero means all three angles are near zero, so the label has not copied the 30
  // and 45 degrees before Init().
  EXPECT_NEAR(glm::length(label->GetTransform().EulerAngles()), 0.f, 1e-3f);  // no camera set up yet
  camera->Init();
  ll::RunFrame(1.f / 60.f);
  glm::vec3 e = label->GetTransform().EulerAngles();
  EXPECT_NEAR(e.x, 30.f, 1e-3f);
  EXPECT_NEAR(e.y, 45.f, 1e-3f);
  // The second turn shows that the label keeps following instead of copying the camera once. 200
  // degrees must also read back as 200, not as -160.
  cameraGO->GetTransform().SetEulerAngles({10.f, 200.f, 0.f});
  ll::RunFrame(1.f / 60.f);
  EXPECT_NEAR(label->GetTransform().EulerAngles().y, 200.f, 1e-3f);
}

TEST_F(StateWindowsTest, WorldLinkReachesTheSteeringGate) {
  WorldLink::setPlayerCanCtrl(false);
  EXPECT_FALSE(PlayerMgr::Instance().canCtrl);
  EXPECT_FALSE(WorldLink::playerCanCtrl());
  // Written on the PlayerMgr side and read through the link, which shows that both sides use one
  // flag and the link holds no copy.
  PlayerMgr::Instance().canCtrl = true;
  EXPECT_TRUE(WorldLink::playerCanCtrl());
}

}  // namespace
