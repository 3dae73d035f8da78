// Real mesh builds and crowd runs: paths around a carved wall, staying on walkable ground,
// stop / resume, warp, moves made by the game, stopping distance, removal, point queries.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Log.h"
#include "platform/nav/Navigation.h"
#include "platform/scene/Frame.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "tests/platform/SceneFixture.h"

namespace ll {
namespace {

constexpr float kDt = 1.f / 60.f;
constexpr float kWallHalfX = 10.f;  // the wall across the middle: x in [-10, 10], z in [-0.5, 0.5]
constexpr float kWallHalfZ = 0.5f;

class NavigationTest : public ll::test::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    NavWorld& nav = NavWorld::Main();
    nav.AddWalkableBox({0, -0.05f, 0}, {40, 0.1f, 40});
    nav.AddObstacleBox({0, 0.75f, 0}, {2 * kWallHalfX, 1.5f, 2 * kWallHalfZ});
    ASSERT_TRUE(nav.Build());
  }

  NavMeshAgent* Agent(glm::vec3 pos, float speed = 4.f) {
    GameObject* g = Scene::Main().CreateObject("rabbit");
    g->GetTransform().SetPosition(pos);
    auto* a = g->AddComponent<NavMeshAgent>();
    a->SetSpeed(speed);
    a->SetRadius(0.4f);
    return a;
  }
  // Walkable: on the ground, outside the wall grown by the agent clearance (minus voxel slack).
  static bool OnWalkable(const glm::vec3& p) {
    const float r = NavWorld::Main().GetSettings().agentRadius - 0.15f;
    const bool inWall = std::abs(p.x) < kWallHalfX + r && std::abs(p.z) < kWallHalfZ + r;
    return !inWall && std::abs(p.x) <= 20.f && std::abs(p.z) <= 20.f && std::abs(p.y) <= 0.1f;
  }
};

TEST_F(NavigationTest, ReachesDestinationAroundObstacleWithoutLeavingWalkableGround) {
  NavMeshAgent* a = Agent({0, 0, -6});
  ASSERT_TRUE(a->IsOnNavMesh());
  ASSERT_TRUE(a->SetDestination({0, 0, 6}));
  float maxAbsX = 0.f;
  int frames = 0;
  for (; frames < 60 * 30 && (a->RemainingDistance() > 0.06f || frames == 0); ++frames) {
    RunFrame(kDt);
    const glm::vec3 p = a->GetTransform().Position();
    ASSERT_TRUE(OnWalkable(p)) << "frame " << frames << " at " << p.x << "," << p.y << "," << p.z;
    maxAbsX = std::max(maxAbsX, std::abs(p.x));
    if (glm::length(a->Velocity()) > 1.f) {  // the object faces where it walks
      const glm::vec3 f = a->GetTransform().Forward();
      EXPECT_GT(
          glm::dot(glm::normalize(glm::vec2(f.x, f.z)), glm::normalize(glm::vec2(a->Velocity().x, a->Velocity().z))),
          0.5f);
    }
  }
  RunFrame(kDt);
  const glm::vec3 p = a->GetTransform().Position();
  EXPECT_LT(glm::length(glm::vec2(p.x, p.z - 6.f)), 0.1f);
  EXPECT_GT(maxAbsX, kWallHalfX);  // it went round the wall, not through it
  EXPECT_TRUE(a->HasPath());
  EXPECT_TRUE(a->HasArrived());
  EXPECT_EQ(glm::length(a->Velocity()), 0.f);
  EXPECT_EQ(NavWorld::Main().WalkingAgentCount(), 0);
  // ~ 2 x sqrt(10.4^2 + 6^2) = 24 units at 4 units/s: well under 30 s of game time.
  EXPECT_LT(frames, 60 * 12);
}

// Far agents are stepped a quarter of the frames; agents crossing the focus edge change crowd.
TEST_F(NavigationTest, AgentsArriveWhateverTheFocus) {
  struct Case {
    bool focus;
    glm::vec3 center;
    const char* what;
  };
  const Case cases[] = {{false, {}, "no focus"},
                        {true, {100, 0, 100}, "far from the focus"},
                        {true, {0, 0, 10}, "walking into the focus"}};
  for (const Case& c : cases) {
    ResetEverything();
    SetUp();
    if (c.focus) NavWorld::Main().SetFocus(c.center, 5.f);
    NavMeshAgent* a = Agent({-15, 0, 10});
    NavMeshAgent* b = Agent({-15, 0, 12});
    ASSERT_TRUE(a->SetDestination({15, 0, 10}));
    ASSERT_TRUE(b->SetDestination({15, 0, 12}));
    int frames = 0;
    for (; frames < 60 * 20 && (frames == 0 || NavWorld::Main().WalkingAgentCount() > 0); ++frames) {
      RunFrame(kDt);
      ASSERT_TRUE(OnWalkable(a->GetTransform().Position())) << c.what;
    }
    EXPECT_LT(
        glm::distance(glm::vec2(a->GetTransform().Position().x, a->GetTransform().Position().z), glm::vec2(15, 10)),
        0.1f)
        << c.what;
    EXPECT_LT(
        glm::distance(glm::vec2(b->GetTransform().Position().x, b->GetTransform().Position().z), glm::vec2(15, 12)),
        0.1f)
        << c.what;
    EXPECT_LT(frames, 60 * 10) << c.what;  // 30 units at 4 units per second
  }
}

// The crowd starts with room for the agents that exist when the mesh is built and grows while
// more walk at once; walkers present when it grows keep walking to their goals. Past the
// settings' limit an agent waits (one warning) and walks once there is room.
TEST_F(NavigationTest, CrowdGrowsWithTheWalkersAndTheLimitMakesAgentsWait) {
  struct Case {
    int maxAgents;
    int first;  // walking before the rest join
    int later;  // join 30 frames later
    const char* what;
  };
  const Case cases[] = {{6000, 20, 70, "grows twice while walkers walk"}, {12, 8, 10, "waits at the limit"}};
  for (const Case& c : cases) {
    ResetEverything();
    NavWorld& nav = NavWorld::Main();
    nav.AddWalkableBox({0, -0.05f, 0}, {40, 0.1f, 40});
    NavBuildSettings s;
    s.maxAgents = c.maxAgents;
    ASSERT_TRUE(nav.Build(s));
    LogCapture log;
    std::vector<NavMeshAgent*> agents;
    std::vector<glm::vec3> goals;
    auto launch = [&](int n) {
      for (int i = 0; i < n; ++i) {
        const int k = static_cast<int>(agents.size());
        const int column = k % 19, row = k / 19;  // a grid of 19 columns, 2 m apart
        const float x = -18.f + static_cast<float>(column) * 2.f;
        const float z = -18.f + static_cast<float>(row) * 2.f;
        agents.push_back(Agent({x, 0, z}, 6.f));
        goals.push_back({x, 0, z + 12.f});
        ASSERT_TRUE(agents.back()->SetDestination(goals.back())) << c.what;
      }
    };
    launch(c.first);
    for (int f = 0; f < 30; ++f) RunFrame(kDt);
    EXPECT_EQ(nav.WalkingAgentCount(), std::min(c.first, c.maxAgents)) << c.what;
    launch(c.later);
    int most = 0;
    for (int f = 0; f < 60 * 12 && (f < 2 || nav.WalkingAgentCount() > 0); ++f) {
      RunFrame(kDt);
      most = std::max(most, nav.WalkingAgentCount());
    }
    EXPECT_EQ(most, std::min(c.first + c.later, c.maxAgents)) << c.what;
    EXPECT_EQ(nav.WalkingAgentCount(), 0) << c.what;
    // Walkers jostle: each ends its walk at its goal or held off it by a neighbour.
    for (size_t i = 0; i < agents.size(); ++i) {
      EXPECT_TRUE(agents[i]->HasArrived()) << c.what << " agent " << i;
      EXPECT_LT(glm::distance(agents[i]->GetTransform().Position(), goals[i]), 2.f * 0.4f + 0.2f)
          << c.what << " agent " << i;
    }
    EXPECT_EQ(log.Contains(LogLevel::Warning, "agents walk at once"), c.first + c.later > c.maxAgents) << c.what;
  }
}

// Two agents sent to one point cannot both stand on it: both still end their walk next to it.
TEST_F(NavigationTest, AgentsSharingAGoalBothArrive) {
  NavMeshAgent* a = Agent({-10, 0, 10});
  NavMeshAgent* b = Agent({10, 0, 10});
  ASSERT_TRUE(a->SetDestination({0, 0, 10}));
  ASSERT_TRUE(b->SetDestination({0, 0, 10}));
  for (int i = 0; i < 60 * 6; ++i) RunFrame(kDt);
  EXPECT_EQ(NavWorld::Main().WalkingAgentCount(), 0);
  for (NavMeshAgent* x : {a, b}) {
    EXPECT_LT(glm::distance(x->GetTransform().Position(), glm::vec3(0, 0, 10)), 2.f * 0.4f + 0.2f);
    EXPECT_EQ(glm::length(x->Velocity()), 0.f);
    EXPECT_TRUE(x->HasArrived());
  }
}

TEST_F(NavigationTest, StopHoldsStillAndResumeWalksOn) {
  NavMeshAgent* a = Agent({-15, 0, -10});
  ASSERT_TRUE(a->SetDestination({15, 0, -10}));
  for (int i = 0; i < 60; ++i) RunFrame(kDt);
  a->Stop();
  EXPECT_TRUE(a->IsStopped());
  EXPECT_FALSE(a->HasArrived());
  EXPECT_EQ(glm::length(a->Velocity()), 0.f);
  const glm::vec3 held = a->GetTransform().Position();
  for (int i = 0; i < 60; ++i) RunFrame(kDt);
  EXPECT_EQ(a->GetTransform().Position(), held);
  a->SetSpeed(8.f);  // speed changed at run time
  a->Resume();
  for (int i = 0; i < 60 * 6 && a->RemainingDistance() > 0.06f; ++i) RunFrame(kDt);
  EXPECT_NEAR(a->GetTransform().Position().x, 15.f, 0.1f);
}

TEST_F(NavigationTest, StoppingDistanceEndsTheWalkThatFarFromTheTarget) {
  NavMeshAgent* a = Agent({-15, 0, 10});
  a->SetStoppingDistance(2.f);
  ASSERT_TRUE(a->SetDestination({5, 0, 10}));
  for (int i = 0; i < 60 * 10; ++i) RunFrame(kDt);
  const float d = glm::distance(a->GetTransform().Position(), glm::vec3(5, 0, 10));
  EXPECT_LE(d, 2.05f);
  EXPECT_GT(d, 1.5f);
  EXPECT_EQ(NavWorld::Main().WalkingAgentCount(), 0);
}

TEST_F(NavigationTest, WarpTeleportsOntoTheMeshAndKeepsTheDestination) {
  NavMeshAgent* a = Agent({-15, 0, -15});
  ASSERT_TRUE(a->SetDestination({15, 0, -15}));
  RunFrame(kDt);
  ASSERT_TRUE(a->Warp({12, 3, -12}));  // above the ground: lands on it
  glm::vec3 p = a->GetTransform().Position();
  EXPECT_NEAR(p.x, 12.f, 0.05f);
  EXPECT_NEAR(p.y, 0.f, 0.25f);
  for (int i = 0; i < 60 * 3; ++i) RunFrame(kDt);
  EXPECT_LT(glm::length(glm::vec2(a->GetTransform().Position().x - 15.f, a->GetTransform().Position().z + 15.f)), 0.1f);
  ASSERT_TRUE(a->Warp({0, 0, 0.2f}));  // inside the wall: the nearest walkable point
  EXPECT_TRUE(OnWalkable(a->GetTransform().Position()));
  const glm::vec3 before = a->GetTransform().Position();
  EXPECT_FALSE(a->Warp({300, 0, 300}));  // no ground near: nothing changes
  EXPECT_EQ(a->GetTransform().Position(), before);
}

// The game moves an agent's object itself (fleeing): it slides along edges and never leaves the ground.
TEST_F(NavigationTest, DirectMovesAreProjectedOntoWalkableGround) {
  struct Case {
    glm::vec3 start, step;
    const char* what;
  };
  const Case cases[] = {
      {{0, 0, -3}, {0, 0, 0.1f}, "into the wall"},
      {{15, 0, 15}, {0.1f, 0, 0.1f}, "over the outer edge"},
  };
  for (const Case& c : cases) {
    ResetEverything();
    SetUp();
    NavMeshAgent* a = Agent(c.start);
    a->Stop();
    for (int i = 0; i < 120; ++i) {
      a->GetTransform().Translate(c.step);
      RunFrame(kDt);
      ASSERT_TRUE(OnWalkable(a->GetTransform().Position())) << c.what << " frame " << i;
    }
  }
}

TEST_F(NavigationTest, DisabledOrDestroyedAgentsLeaveTheCrowd) {
  NavMeshAgent* a = Agent({-15, 0, 15});
  NavMeshAgent* b = Agent({-15, 0, 12});
  a->SetDestination({15, 0, 15});
  b->SetDestination({15, 0, 12});
  RunFrame(kDt);
  EXPECT_EQ(NavWorld::Main().WalkingAgentCount(), 2);
  a->GetGameObject().SetActive(false);
  const glm::vec3 held = a->GetTransform().Position();
  Scene::Main().Destroy(&b->GetGameObject());
  RunFrame(kDt);
  RunFrame(kDt);
  EXPECT_EQ(NavWorld::Main().AgentCount(), 0);
  EXPECT_EQ(NavWorld::Main().WalkingAgentCount(), 0);
  EXPECT_EQ(a->GetTransform().Position(), held);
  a->GetGameObject().SetActive(true);  // back on: walks on towards its destination
  for (int i = 0; i < 60; ++i) RunFrame(kDt);
  EXPECT_GT(a->GetTransform().Position().x, held.x + 2.f);
}

TEST_F(NavigationTest, PointQueriesStayOnWalkableGround) {
  NavWorld& nav = NavWorld::Main();
  for (int i = 0; i < 200; ++i) {
    auto p = nav.RandomPointInCircle({0, 0, 0}, 6.f);
    ASSERT_TRUE(p.has_value());
    EXPECT_LE(glm::length(glm::vec2(p->x, p->z)), 6.f + 1e-3f);
    EXPECT_TRUE(OnWalkable(*p));
    auto q = nav.RandomPointInBox({18, 0, 0}, {4, 1, 4});  // half of it is off the ground
    ASSERT_TRUE(q.has_value());
    EXPECT_LE(q->x, 20.f);
    EXPECT_GE(q->x, 14.f);
  }
  EXPECT_FALSE(nav.SamplePosition({0, 0, 0}, 0.3f).has_value());  // inside the wall
  auto s = nav.SamplePosition({0, 0, 0}, 2.f);
  ASSERT_TRUE(s.has_value());
  EXPECT_NEAR(std::abs(s->z), kWallHalfZ + nav.GetSettings().agentRadius, 0.3f);
  EXPECT_FALSE(nav.RandomPointInCircle({100, 0, 100}, 3.f).has_value());
}

TEST(NavigationSceneTest, BuildFromSceneCollectsSurfacesAndObstacles) {
  ResetEverything();
  Scene& s = Scene::Main();
  GameObject* ground = s.CreateObject("Ground");
  ground->GetTransform().SetLocalScale({2, 1, 2});
  ground->AddComponent<NavSurface>()->size = {10, 0.2f, 10};  // 20 x 20 after scaling
  GameObject* rock = s.CreateObject("Rock");
  rock->GetTransform().SetPosition({5, 0.5f, 5});
  rock->AddComponent<NavObstacle>()->size = {2, 1, 2};
  GameObject* hidden = s.CreateObject("Hidden");
  hidden->GetTransform().SetPosition({-5, 0.5f, -5});
  hidden->AddComponent<NavObstacle>()->size = {2, 1, 2};
  hidden->SetActive(false);
  ASSERT_TRUE(NavWorld::Main().BuildFromScene());
  NavWorld& nav = NavWorld::Main();
  EXPECT_TRUE(nav.SamplePosition({9, 0.1f, -9}, 0.2f).has_value());
  EXPECT_FALSE(nav.SamplePosition({5, 0.1f, 5}, 0.5f).has_value());
  EXPECT_TRUE(nav.SamplePosition({-5, 0.1f, -5}, 0.2f).has_value());  // inactive: not carved
  EXPECT_FALSE(nav.SamplePosition({11, 0.1f, 0}, 0.5f).has_value());
  ResetEverything();
}

TEST(NavigationSceneTest, NothingWalkableIsALogLineAndAgentsStayPut) {
  ResetEverything();
  LogCapture cap;
  SetLogStderrEnabled(false);
  EXPECT_FALSE(NavWorld::Main().Build());
  GameObject* g = Scene::Main().CreateObject("cat");
  g->GetTransform().SetPosition({1, 2, 3});
  auto* a = g->AddComponent<NavMeshAgent>();
  EXPECT_FALSE(a->SetDestination({4, 0, 4}));
  RunFrame(kDt);
  SetLogStderrEnabled(true);
  EXPECT_TRUE(cap.Contains(LogLevel::Warning, "no walkable ground"));
  EXPECT_TRUE(cap.Contains(LogLevel::Warning, "is not on a navigation mesh"));
  EXPECT_EQ(g->GetTransform().Position(), glm::vec3(1, 2, 3));
  ResetEverything();
}

TEST(NavigationSceneTest, TemplatesNameTheComponentsAndTheirFields) {
  ResetEverything();
  RegisterNavComponents();
  auto t = ParseTemplate("rabbit", R"({"name": "rabbit", "components": [
      {"type": "NavMeshAgent", "speed": 2.5, "radius": 0.3, "height": 1, "stoppingDistance": 0.5,
       "acceleration": 12, "angularSpeed": 360, "avoidance": false},
      {"type": "NavSurface", "size": [4, 0.2, 4], "center": [0, -0.1, 0]},
      {"type": "NavObstacle", "size": [1, 2, 1], "center": [1, 1, 1]}]})");
  ASSERT_TRUE(t);
  GameObject* g = Instantiate(*t);
  auto* a = g->GetComponent<NavMeshAgent>();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->Speed(), 2.5f);
  EXPECT_EQ(a->Radius(), 0.3f);
  EXPECT_EQ(a->Height(), 1.f);
  EXPECT_EQ(a->StoppingDistance(), 0.5f);
  EXPECT_EQ(a->Acceleration(), 12.f);
  EXPECT_EQ(a->AngularSpeed(), 360.f);
  EXPECT_FALSE(a->Avoidance());
  EXPECT_EQ(g->GetComponent<NavSurface>()->size, glm::vec3(4, 0.2f, 4));
  EXPECT_EQ(g->GetComponent<NavSurface>()->center, glm::vec3(0, -0.1f, 0));
  EXPECT_EQ(g->GetComponent<NavObstacle>()->size, glm::vec3(1, 2, 1));
  EXPECT_EQ(g->GetComponent<NavObstacle>()->center, glm::vec3(1, 1, 1));
  ResetEverything();
}

}  // namespace
}  // namespace ll
