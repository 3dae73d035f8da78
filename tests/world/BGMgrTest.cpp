// The real world template: sites and their panels, the farm figures, the level doors with the
// camera flight, and two grades in quick succession.
#include <algorithm>
#include <cmath>
#include <functional>

#include "WorldTestEnv.h"
#include "frame/Send.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/visual/Camera.h"
#include "platform/visual/ParticleEmitter.h"
#include "windows/BlackmarketWindow.h"
#include "windows/ExchangerWindow.h"
#include "windows/FarmWindow.h"
#include "windows/MainWindow.h"
#include "windows/WindowList.h"
#include "windows/WindowMgr.h"
#include "world/BGMgr.h"
#include "world/CameraMgr.h"
#include "world/DoorProxy.h"

namespace worldtest {
namespace {

// Builds the whole world from its template and plays through it by stepping player, scene and
// camera together. Experience is sent as a message; the resulting grade hides a door, which takes
// the camera and the steering for a while and then returns them. The site tests move the vehicle
// onto triggers and follow the panels and windows that result. StartWorld must come first in each
// test, because the helpers read the singletons it fills. Timings are cumulative: each StepSeconds
// continues from the one before.
class BGMgrTest : public WorldTest {
 protected:
  // The world, the vehicle and the follow camera as the start-up builds them.
  void StartWorld(const std::vector<std::pair<std::string, int>>& ints = {}) {
    // The order matters: the camera comes last and is placed before its Init, which takes the
    // follow offset from the positions of camera and vehicle at that moment.
    StartEconomy(ints);
    BGMgr::Instance().Init();
    PlayerMgr::Instance().InitPlayer();
    PlayerMgr::Instance().InitMsg();
    ll::GameObject* cam = ll::Scene::Main().CreateObject("Main Camera");
    cam->GetTransform().SetPosition({0.f, 27.f, -20.5f});
    cam->GetTransform().SetEulerAngles({53.f, 0.f, 0.f});
    cam->AddComponent<ll::Camera>();
    cam->AddComponent<CameraMgr>();
    CameraMgr::Instance()->Init();
    Step(10);
  }
  void Step(int n) {
    for (int i = 0; i < n; ++i) {
      // Player first, then the scene, then the camera, so the camera follows the position the
      // vehicle has reached in this frame and not the previous one.
      PlayerMgr::Instance().OnUpdate();
      ll::RunFrame(kDt);
      CameraMgr::Instance()->m_LateUpdate();
    }
  }
  // Adding 0.5 rounds to the nearest frame; plain truncation could drop one when the division
  // lands just below a whole number.
  void StepSeconds(float s) { Step(static_cast<int>(s / kDt + 0.5f)); }
  static ll::GameObject* Door(int i) { return BGMgr::Instance().GetDoor(i); }
  static DoorProxy& DoorOf(int i) { return *Door(i)->GetComponent<DoorProxy>(); }
  static glm::vec3 CameraPos() { return CameraMgr::Instance()->GetTransform().Position(); }
  // Goes through the message system, so the grade and the doors react through their own handlers.
  static void GainExp(int exp) { Send::SendMsg<SendType::ExpAdd>({exp}); }
};

TEST_F(BGMgrTest, DoorsAtStartFollowTheGradeAndTellTheirLevel) {
  struct Case {
    int grade;
    std::vector<bool> shown;
  };
  // Door i needs grade i + 2. At grade 3, doors 0 and 1 (levels 2 and 3) are gone and doors 2 and
  // 3 still stand; grade 9 is past the last level, 5.
  const Case cases[] = {
      {1, {true, true, true, true}}, {3, {false, false, true, true}}, {9, {false, false, false, false}}};
  for (const Case& c : cases) {
    // Every case needs a fresh fixture, since the world and the managers of the previous grade
    // would otherwise still be there.
    SetUp();
    StartWorld({{"Grade", c.grade}});
    ASSERT_EQ(BGMgr::Instance().DoorCount(), 4);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(Door(i)->ActiveSelf(), c.shown[i]) << "grade " << c.grade << " door " << i;
      EXPECT_EQ(DoorOf(i).unlockLevel, i + 2);
      EXPECT_EQ(DoorOf(i).txtDesc.get()->GetText(), "Level " + std::to_string(i + 2) + "\nrequired!");
      EXPECT_FALSE(DoorOf(i).doorWindow.get()->ActiveSelf());
    }
  }
}

TEST_F(BGMgrTest, ReachingGradeTwoFliesToDoorZeroSinksItAndComesBack) {
  // 95 points are still grade 1; the 10 added below reach grade 2.
  StartWorld({{"Exp", 95}});
  const glm::vec3 offset = CameraMgr::Instance()->offset;
  GainExp(10);
  ASSERT_EQ(GradeMgr::Instance().CurGrade(), 2);
  EXPECT_FALSE(PlayerMgr::Instance().canCtrl);
  EXPECT_FALSE(CameraMgr::Instance()->canFollow);
  StepSeconds(0.5f);
  // The camera flies to the spot from which it would follow the door, using the same offset as for
  // the vehicle.
  const glm::vec3 doorTop = Door(0)->GetTransform().Position() + offset;
  const glm::vec3 start = PlayerMgr::Instance().GetPos() + offset;
  EXPECT_NEAR(glm::distance(CameraPos(), (start + doorTop) * 0.5f), 0.f, 0.6f) << "linear, half-way";
  // Together 1.05 s, just past the end of the one second flight.
  StepSeconds(0.55f);
  EXPECT_NEAR(glm::distance(CameraPos(), doorTop), 0.f, 1e-3f);
  EXPECT_TRUE(PlayerMgr::Instance().canCtrl) << "control returns when the camera arrives";
  EXPECT_TRUE(PlayerMgr::Instance().canBack);
  EXPECT_TRUE(DoorOf(0).dust.get()->IsPlaying());
  // The sink has now run for about 1.55 of its 3 s, slightly past half-way, which the tolerance of
  // 0.1 covers.
  StepSeconds(1.5f);
  EXPECT_NEAR(Door(0)->GetTransform().Position().y, -1.25f, 0.1f) << "sinks linearly for 3 s";
  // Now at 4.15 s: the flight took 1 s and the sink 3 s, so the door is hidden and the camera has
  // started back.
  StepSeconds(1.6f);
  EXPECT_FALSE(Door(0)->ActiveSelf());
  EXPECT_TRUE(CameraMgr::Instance()->isBack);
  // The way back takes one second as well; after it the camera follows the vehicle again.
  StepSeconds(1.1f);
  EXPECT_TRUE(CameraMgr::Instance()->canFollow);
  EXPECT_NEAR(glm::distance(CameraPos(), PlayerMgr::Instance().GetPos() + offset), 0.f, 0.05f);
  EXPECT_TRUE(Door(1)->ActiveSelf());
  EXPECT_FALSE(DoorOf(1).isUnlocked);
}

TEST_F(BGMgrTest, TwoGradesInQuickSuccessionOpenBothDoorsAndGiveControlBack) {
  StartWorld({{"Exp", 95}});
  GainExp(10);        // grade 2: door 0
  StepSeconds(3.5f);  // the camera is at door 0, which has half a second left to sink
  // Door 0 finishes sinking while the camera is on its way to door 1. Its end must not call the
  // camera back, or the second flight would be cut short.
  GainExp(200);       // grade 3: the camera flies to door 1 while door 0 finishes
  ASSERT_EQ(GradeMgr::Instance().CurGrade(), 3);
  StepSeconds(1.05f);
  EXPECT_TRUE(PlayerMgr::Instance().canCtrl);
  // The second arrival is at about 4.5 s; 3 s of sinking and 1 s of return end at 8.5 s, just
  // before the 8.55 s reached here.
  StepSeconds(4.f);
  EXPECT_FALSE(Door(0)->ActiveSelf());
  EXPECT_FALSE(Door(1)->ActiveSelf()) << "door 1 sank as well";
  EXPECT_TRUE(PlayerMgr::Instance().canCtrl);
  EXPECT_TRUE(CameraMgr::Instance()->canFollow);
  EXPECT_TRUE(Door(2)->ActiveSelf());
}

TEST_F(BGMgrTest, ATouchDuringTheSinkBringsTheCameraBackOnce) {
  StartWorld({{"Exp", 95}});
  GainExp(10);
  // The camera has arrived and the steering is back, while the door still has most of its sink
  // ahead.
  StepSeconds(1.2f);
  PlayerMgr::Instance().CtrlDown({375.f, 400.f});
  PlayerMgr::Instance().CtrlUp();
  EXPECT_TRUE(CameraMgr::Instance()->isBack);
  StepSeconds(1.1f);
  EXPECT_TRUE(CameraMgr::Instance()->canFollow);
  // Carries the clock to 5.3 s, past the end of the sink at about 4 s, when an untouched camera
  // would have started back.
  StepSeconds(3.f);
  EXPECT_FALSE(Door(0)->ActiveSelf());
  EXPECT_TRUE(CameraMgr::Instance()->canFollow) << "the sunk door did not call the camera again";
}

TEST_F(BGMgrTest, AGradeBeyondTheDoorsOpensNothing) {
  // The four doors need grades 2 to 5, so grade 6 would be door index 4, one past the end. It must
  // leave camera and steering alone.
  StartWorld({{"Grade", 5}, {"Exp", 495}});
  const glm::vec3 cam = CameraPos();
  GainExp(10);
  ASSERT_EQ(GradeMgr::Instance().CurGrade(), 6);
  StepSeconds(1.f);
  EXPECT_TRUE(PlayerMgr::Instance().canCtrl);
  EXPECT_TRUE(CameraMgr::Instance()->canFollow);
  EXPECT_NEAR(glm::distance(CameraPos(), cam), 0.f, 1e-3f);
}

TEST_F(BGMgrTest, ADoorNoticeGrowsShrinksAndNeverReturnsOnceTheDoorOpens) {
  StartWorld();
  DoorProxy& d = DoorOf(1);
  ll::GameObject* notice = d.doorWindow.get();
  d.EnableDoorWindow(true);
  // The notice needs this time to reach its full scale of 1.5, and it is turned to the camera's
  // angles so that it faces the viewer.
  StepSeconds(0.3f);
  EXPECT_TRUE(notice->ActiveSelf());
  EXPECT_NEAR(notice->GetTransform().LocalScale().x, 1.5f, 1e-4f);
  EXPECT_NEAR(glm::distance(notice->GetTransform().EulerAngles(), CameraMgr::Instance()->GetCameraEuler()), 0.f, 0.01f);
  d.EnableDoorWindow(false);
  StepSeconds(0.3f);
  EXPECT_FALSE(notice->ActiveSelf());
  // Set by hand, without a sink; from here on a request to show the notice is ignored.
  d.isUnlocked = true;
  d.EnableDoorWindow(true);
  StepSeconds(0.3f);
  EXPECT_FALSE(notice->ActiveSelf());
}

TEST_F(BGMgrTest, FarmGroupsShowTheAnimalsSoldSoFar) {
  // Seven cows are sold but the group has four figures, so the count shown stops at four.
  StartWorld({{"Rabbit_Count", 3}, {"Cow_Count", 7}, {"Cow02_Count", 1}});
  ll::GameObject* farm = BGMgr::Instance().farmRoot.get();
  ASSERT_EQ(farm->ChildCount(), 15);
  auto shown = [&](const char* group) {
    int n = 0;
    // ActiveSelf adds 1 for each visible figure and 0 for each hidden one.
    for (const auto& c : farm->Find(group)->Children()) n += c->ActiveSelf();
    return n;
  };
  EXPECT_EQ(shown("rabbit"), 3);
  EXPECT_EQ(shown("cow"), 4) << "all of its figures";
  EXPECT_EQ(shown("cow02"), 1);
  EXPECT_EQ(shown("fox"), 0);
}

TEST_F(BGMgrTest, SitePanelsFollowTheVehicleInAndOutAndTheirButtonsOpenWindows) {
  StartWorld();
  BGMgr& bg = BGMgr::Instance();
  for (ll::GameObject* panel : {bg.exchangeGO.get(), bg.farmGO.get(), bg.blackMarketGO.get(), bg.extraShopGO.get()}) {
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->ActiveSelf());
  }
  struct Site {
    const char* trigger;
    ll::GameObject* panel;
    ShopButtonType type;
    ll::Button* button;  // the panel's button, and the window it opens
    std::string_view window;
  };
  // The house has neither a button nor a window; its empty window name makes the second loop skip
  // it.
  const Site sites[] = {
      {"ExchangeShop/Trigger", bg.exchangeGO.get(), ShopButtonType::Exchange, bg.btnExchange.get(),
       WindowNameOf<ExchangerWindow>()},
      {"farm/Trigger", bg.farmGO.get(), ShopButtonType::Farm, bg.btnFarm.get(), WindowNameOf<FarmWindow>()},
      {"BlackMarket/Trigger", bg.blackMarketGO.get(), ShopButtonType::BlackMarket, bg.btnBlackMarket.get(),
       WindowNameOf<BlackmarketWindow>()},
      {"house/Trigger", bg.extraShopGO.get(), ShopButtonType::ExtraUpgrade, nullptr, {}}};
  for (const Site& s : sites) {
    ll::GameObject* t = bg.bgGO.get()->Find(s.trigger);
    ASSERT_NE(t, nullptr) << s.trigger;
    // The vehicle is placed straight on the trigger; a few steps let the scene notice the contact.
    // The origin, used below to leave, lies in none of these triggers.
    PlayerMgr::Instance().playerGO.get()->GetTransform().SetPosition(t->GetTransform().Position());
    Step(3);
    EXPECT_TRUE(s.panel->ActiveSelf()) << s.trigger;
    PlayerMgr::Instance().playerGO.get()->GetTransform().SetPosition({0.f, 0.f, 0.f});
    Step(3);
    EXPECT_FALSE(s.panel->ActiveSelf()) << s.trigger;
  }
  // Each site's button opens its window and takes the steering away while it is open.
  for (const Site& s : sites) {
    if (s.window.empty()) continue;
    ASSERT_NE(s.button, nullptr) << s.trigger;
    // The previous window switched both flags off. Setting them again makes the checks below prove
    // that this window did it.
    PlayerMgr::Instance().SetCtrl(true);
    MainWindow::Instance()->canCtrl = true;
    // Shows the panel directly, without driving to the site, so that its button can be clicked.
    bg.EnableShopUI(s.type, true);
    s.button->Click();
    EXPECT_TRUE(WindowMgr::Instance().IsOpen(std::string(s.window))) << s.trigger;
    EXPECT_FALSE(PlayerMgr::Instance().canCtrl) << s.trigger;
    EXPECT_FALSE(MainWindow::Instance()->canCtrl) << s.trigger;
    WindowMgr::Instance().CloseWindow(std::string(s.window));
    // Gives the window time to close before the next site opens its own.
    Step(30);
  }
  EXPECT_NEAR(glm::distance(bg.GetSellShopPos(), bg.sellShop.get()->GetTransform().Position()), 0.f, 1e-5f);
}

// No two site triggers lie so close that one vehicle could touch both: the gap between any
// two of them (ground plan) is larger than the vehicle's diagonal. So no site's panel pops up
// under the thumb while the vehicle stands in another site (the farm's at the sell site).
TEST_F(BGMgrTest, SiteTriggersLieFartherApartThanTheVehicleIsLong) {
  StartWorld();
  // Ground plan only: the x of min and max is world x, their y is world z.
  struct Box {
    std::string tag;
    glm::vec2 min, max;
  };
  std::vector<Box> boxes;
  // A std::function, because the lambda calls itself. It returns nothing, as the ASSERT macros
  // require.
  std::function<void(ll::GameObject&)> walk = [&](ll::GameObject& g) {
    for (const auto& child : g.Children()) walk(*child);
    const std::string& tag = g.Tag();
    if (tag != "Sell" && tag != "Exchange" && tag != "Farm" && tag != "BlackMarket" && tag != "ExtraShop") return;
    auto* box = g.GetComponent<ll::BoxCollider>();
    ASSERT_NE(box, nullptr) << tag;
    ASSERT_TRUE(box->IsTrigger()) << tag;
    // The centre goes through the full transform, while the half extents take only the scale, so
    // the box is meant for triggers aligned with the world axes.
    const glm::vec3 c = g.GetTransform().TransformPoint(box->Center());
    const glm::vec3 half = box->BoxSize() * g.GetTransform().LossyScale() * 0.5f;
    boxes.push_back({tag, {c.x - half.x, c.z - half.z}, {c.x + half.x, c.z + half.z}});
  };
  walk(*BGMgr::Instance().bgGO.get());
  // Guards the loops below: with a tag missing from the world they would compare fewer pairs and
  // still pass.
  ASSERT_EQ(boxes.size(), 5u);
  ll::GameObject* vehicle = PlayerMgr::Instance().playerGO.get();
  const glm::vec3 body = vehicle->GetComponent<ll::BoxCollider>()->BoxSize();
  // The longest distance between two points of the vehicle's ground rectangle, whatever its
  // heading.
  const float diagonal = std::hypot(body.x, body.z);
  for (size_t i = 0; i < boxes.size(); ++i) {
    for (size_t j = i + 1; j < boxes.size(); ++j) {
      // Per axis the free space between the boxes, or 0 where they overlap. For x ranges 0 to 2
      // and 5 to 7 with overlapping z it is (3, 0), length 3; with 4 free in z as well it is (3,
      // 4), length 5.
      const glm::vec2 gap =
          glm::max(glm::vec2(0.f), glm::max(boxes[j].min - boxes[i].max, boxes[i].min - boxes[j].max));
      EXPECT_GT(glm::length(gap), diagonal) << boxes[i].tag << " and " << boxes[j].tag;
    }
  }

  // The sale's worst case: the vehicle at the sell trigger's edge nearest the farm, nose
  // towards the farm, still selling; the farm's panel stays hidden.
  const Box& sell = *std::find_if(boxes.begin(), boxes.end(), [](const Box& b) { return b.tag == "Sell"; });
  // min.y is the trigger's lowest z; the vehicle's centre stands 0.5 inside that edge, and the
  // half turn points its nose towards negative z.
  vehicle->GetTransform().SetPosition({(sell.min.x + sell.max.x) * 0.5f, 0.f, sell.min.y + 0.5f});
  vehicle->GetTransform().SetEulerAngles({0.f, 180.f, 0.f});
  Step(3);
  EXPECT_FALSE(BGMgr::Instance().farmGO.get()->ActiveSelf());
}

}  // namespace
}  // namespace worldtest
