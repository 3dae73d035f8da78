// The bot's road map: distances round walls and through gaps, unreachable places, where to
// steer, and the grid built from what the world shows (solid colliders, not the ground, not
// triggers, not closed-off subtrees).
#include <gtest/gtest.h>

#include "bot/NavGrid.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Scene.h"

using namespace ll;
using namespace ll::bot;

namespace {
// 20 x 20 cells of 1 unit from (0, 0); a wall along z = 10 with a gap at x 14..15.
NavGrid WallWithGap() {
  NavGrid g;
  g.Reset({0.f, 0.f}, 20, 20, 1.f);
  for (int x = 0; x < 20; ++x)
    if (x < 14 || x > 15) g.Block(x, 10);
  return g;
}
}  // namespace

TEST(NavGrid, RoadGoesRoundTheWallThroughTheGap) {
  NavGrid g = WallWithGap();
  NavGrid::Field f = g.FieldFrom({2.5f, 15.5f});
  ASSERT_TRUE(f.ok);
  const glm::vec2 start{2.5f, 5.5f};
  const float road = g.DistanceTo(f, start);
  EXPECT_GT(road, 20.f) << "straight is 10 units, the road goes to the gap and back";
  EXPECT_LT(road, 30.f);
  EXPECT_FALSE(g.LineClear(start, {2.5f, 15.5f}));
  // Steering heads for the gap's side of the wall, never into it.
  glm::vec2 p = start;
  for (int i = 0; i < 60 && glm::length(p - glm::vec2(2.5f, 15.5f)) > 1.5f; ++i) {
    glm::vec2 aim = g.SteerPoint(f, p);
    ASSERT_FALSE(g.Blocked(aim));
    glm::vec2 d = aim - p;
    if (glm::length(d) < 1e-3f) break;
    p += d / glm::length(d) * std::min(1.f, glm::length(d));
    ASSERT_FALSE(g.Blocked(p)) << p.x << "," << p.y;
  }
  EXPECT_LT(glm::length(p - glm::vec2(2.5f, 15.5f)), 1.6f) << "reached the goal by the road";
}

TEST(NavGrid, AClosedRoomIsUnreachable) {
  NavGrid g;
  g.Reset({0.f, 0.f}, 12, 12, 1.f);
  for (int i = 2; i <= 8; ++i) {
    g.Block(i, 2);
    g.Block(i, 8);
    g.Block(2, i);
    g.Block(8, i);
  }
  NavGrid::Field f = g.FieldFrom({5.5f, 5.5f});
  ASSERT_TRUE(f.ok);
  EXPECT_GE(g.DistanceTo(f, {0.5f, 0.5f}), NavGrid::kUnreachable);
  EXPECT_NEAR(g.DistanceTo(f, {6.5f, 5.5f}), 1.f, 1e-4f);
  // Outside the grid nothing is free.
  EXPECT_TRUE(g.Blocked({-1.f, 3.f}));
}

TEST(NavGrid, BuiltFromSolidCollidersOnly) {
  Scene::Main().Clear();
  GameObject* world = Scene::Main().CreateObject("Level");
  auto add = [&](const char* name, glm::vec3 pos, glm::vec3 size, bool trigger, GameObject* parent) {
    GameObject* g = Scene::Main().CreateObject(name, parent);
    g->GetTransform().SetLocalPosition(pos);
    auto* c = g->AddComponent<BoxCollider>();
    c->SetSize(size);
    c->SetCenter({0.f, size.y / 2.f, 0.f});
    c->SetTrigger(trigger);
    return g;
  };
  add("Fence", {0.f, 0.f, 10.f}, {12.f, 2.f, 0.5f}, false, world);
  add("PostSW", {-15.f, 0.f, -15.f}, {0.5f, 2.f, 0.5f}, false, world);  // the grid spans the posts
  add("PostNE", {15.f, 0.f, 15.f}, {0.5f, 2.f, 0.5f}, false, world);
  add("Ground", {0.f, -0.2f, 0.f}, {60.f, 0.2f, 60.f}, false, world);  // driven on
  add("SellArea", {5.f, 0.f, 0.f}, {4.f, 3.f, 4.f}, true, world);      // driven into
  GameObject* herds = Scene::Main().CreateObject("Areas", world);
  add("Cow", {-5.f, 0.f, 0.f}, {1.f, 1.f, 2.f}, false, herds);  // animals move
  GameObject* gone = add("OpenDoor", {0.f, 0.f, -6.f}, {8.f, 3.f, 0.8f}, false, world);
  gone->SetActive(false);  // a door that has opened

  NavGrid g;
  g.Build(*world, "Areas", 1.f);
  ASSERT_FALSE(g.Empty());
  EXPECT_TRUE(g.Blocked({0.f, 10.f}));
  EXPECT_TRUE(g.Blocked({6.4f, 10.f})) << "grown by the clearance";
  EXPECT_FALSE(g.Blocked({0.f, 12.f}));
  EXPECT_FALSE(g.Blocked({5.f, 0.f})) << "a trigger is no obstacle";
  EXPECT_FALSE(g.Blocked({-5.f, 0.f})) << "the skipped subtree is no obstacle";
  EXPECT_FALSE(g.Blocked({0.f, -6.f})) << "a hidden door is no obstacle";
  EXPECT_FALSE(g.Blocked({-10.f, -3.f})) << "the ground is no obstacle";
  Scene::Main().Clear();
}
