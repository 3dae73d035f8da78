// Real stepping of the physics world through the frame driver: blocking, triggers, teleports,
// disabled and destroyed colliders, ray casts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics/Physics.h"
#include "platform/scene/Frame.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "tests/platform/SceneFixture.h"

namespace ll {
namespace {

// Steps the physics world through RunFrame in slices of 1/60 s and checks where bodies end up,
// which trigger callbacks arrive and what rays hit. The tests place objects in the main scene with
// the fixture's helpers, add colliders and bodies, run frames, then compare transforms or recorded
// events. Scene and physics world are reached through shared Main() instances, so a test that
// loops over cases resets everything at the start of each pass. Distances follow from speed times
// frame count, which is why the expected positions can be worked out by hand.
constexpr float kDt = 1.f / 60.f;

// Records the trigger callbacks its object receives.
class TriggerLog : public Component {
 public:
  LL_COMPONENT(TriggerLog)
  void OnTriggerEnter(GameObject& other) override { events.push_back("enter " + other.GetName() + " " + other.Tag()); }
  void OnTriggerExit(GameObject& other) override { events.push_back("exit " + other.GetName() + " " + other.Tag()); }
  // Entries stay in arrival order and are never cleared, so a later check has to repeat the
  // earlier ones. Comparing the whole vector catches a missing, a doubled and a misplaced callback
  // alike.
  std::vector<std::string> events;
};

class PhysicsTest : public ll::test::SceneFixture {
 protected:
  // Name and tag both matter to the trigger tests, because TriggerLog writes them into its
  // strings: a "rabbit" tagged "Animal" is logged as "enter rabbit Animal".
  GameObject* Make(const char* name, glm::vec3 pos, const char* tag = "Untagged") {
    GameObject* g = Scene::Main().CreateObject(name);
    g->GetTransform().SetPosition(pos);
    g->SetTag(tag);
    return g;
  }
  // Each zone gets the same name and tag, so whatever meets it logs "Zone Sell". Sizes are full
  // edge lengths: {2, 2, 2} around the origin reaches 1 unit to each side.
  GameObject* TriggerBox(glm::vec3 pos, glm::vec3 size) {
    GameObject* g = Make("Zone", pos, "Sell");
    auto* box = g->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetTrigger(true);
    return g;
  }
  // Runs frames without touching any velocity. Tests that drive a body write their own loop, since
  // they set the velocity again before each frame.
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) RunFrame(kDt);
  }
};

TEST_F(PhysicsTest, DrivenBodyIsStoppedByStaticWall) {
  struct Case {
    bool gravity;
    const char* what;
  };
  // The ground is there in both cases and only gravity differs. Its top lies at -0.5 + 0.5 = 0, so
  // a truck 1 unit high, centred at 0.5, starts exactly on it.
  for (Case c : {Case{false, "no gravity"}, Case{true, "gravity on a ground box"}}) {
    ResetEverything();
    GameObject* ground = Make("Ground", {0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({40, 1, 40});
    GameObject* wall = Make("Wall", {0, 1, 5});
    wall->AddComponent<BoxCollider>()->SetSize({10, 2, 0.5f});
    GameObject* truck = Make("Truck", {0, 0.5f, 0}, "Player");
    truck->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
    auto* rb = truck->AddComponent<Rigidbody>();
    rb->SetUseGravity(c.gravity);
    float maxZ = 0.f;
    for (int i = 0; i < 180; ++i) {
      // Set anew each frame, so the truck keeps pressing on the wall after contact. The zero in y
      // also replaces any fall speed gathered so far. 180 frames at 5 units per second ask for 15
      // units of travel, far more than the 4.25 up to the wall.
      rb->SetVelocity({0, 0, 5});
      RunFrame(kDt);
      // Keeps the deepest point of the whole run, so a truck that sank into the wall and was
      // pushed out again does not pass on its final position alone. The limit is 4.25 + 0.083 +
      // 0.01, about 4.34.
      maxZ = std::max(maxZ, truck->GetTransform().Position().z);
    }
    const glm::vec3 p = truck->GetTransform().Position();
    // Wall face at z 4.75, truck half depth 0.5: it rests at 4.25 and never gets through.
    EXPECT_NEAR(p.z, 4.25f, 0.06f) << c.what;
    EXPECT_LT(maxZ, 4.25f + 5.f * kDt + 0.01f) << c.what;  // at most one step deep
    EXPECT_NEAR(p.y, 0.5f, 0.06f) << c.what;
    EXPECT_NEAR(p.x, 0.f, 1e-3f) << c.what;
    // The rotation is locked: contacts never turn the body.
    EXPECT_NEAR(glm::angle(truck->GetTransform().Rotation()), 0.f, 1e-4f) << c.what;
  }
}

TEST_F(PhysicsTest, SetVelocityMovesExactlyAndDragStopsAnUndrivenBody) {
  GameObject* truck = Make("Truck", {0, 0, 0});
  truck->AddComponent<SphereCollider>();
  auto* rb = truck->AddComponent<Rigidbody>();
  rb->SetUseGravity(false);
  // 60 frames of 1/60 s at 3 units per second make 3 units. The tight tolerance means drag may not
  // shorten a step whose velocity was just set.
  for (int i = 0; i < 60; ++i) {
    rb->SetVelocity({3, 0, 0});
    RunFrame(kDt);
  }
  EXPECT_NEAR(truck->GetTransform().Position().x, 3.f, 1e-3f);
  Frames(240);  // nobody drives: drag brings it to rest
  EXPECT_LT(glm::length(rb->GetVelocity()), 0.01f);
  // With a slowdown proportional to speed, the coasting distance is speed divided by drag, so
  // staying under 1.6 from 3 units per second takes a drag of about 1.9 or more.
  EXPECT_LT(truck->GetTransform().Position().x, 3.f + 1.6f);
}

TEST_F(PhysicsTest, TeleportedBodyFollowsItsTransform) {
  GameObject* truck = Make("Truck", {0, 0, 0});
  truck->AddComponent<SphereCollider>();
  auto* rb = truck->AddComponent<Rigidbody>();
  rb->SetUseGravity(false);
  rb->SetVelocity({0, 0, 1});
  // One frame first, so the body has already been stepped at its old place when the transform is
  // written.
  Frames(1);
  truck->GetTransform().SetPosition({20, 0, 20});
  truck->GetTransform().SetEulerAngles({0, 90, 0});
  // The velocity is in world axes: after the 90 degree turn the body still moves along Z, by 1/60
  // in one frame, and x stays at 20.
  rb->SetVelocity({0, 0, 1});
  Frames(1);
  EXPECT_NEAR(truck->GetTransform().Position().x, 20.f, 1e-4f);
  EXPECT_NEAR(truck->GetTransform().Position().z, 20.f + kDt, 1e-4f);
  EXPECT_NEAR(truck->GetTransform().EulerAngles().y, 90.f, 1e-3f);  // the game's turn is kept
}

// One pass through a box trigger: exactly one enter and one exit on both sides, naming the other,
// whether the mover is a driven body or a collider moved through its transform (an animal).
TEST_F(PhysicsTest, PassingThroughTriggerReportsOneEnterAndOneExit) {
  for (bool movedByTransform : {false, true}) {
    ResetEverything();
    GameObject* zone = TriggerBox({0, 0, 0}, {2, 2, 2});
    auto* zoneLog = zone->AddComponent<TriggerLog>();
    GameObject* mover = Make("rabbit", {-5, 0, 0}, "Animal");
    // Stays null for the mover without a body; the loop below uses that to choose between driving
    // and translating.
    Rigidbody* rb = nullptr;
    if (movedByTransform) {
      mover->AddComponent<CapsuleCollider>()->SetHeight(1.f);
    } else {
      mover->AddComponent<SphereCollider>()->SetRadius(0.3f);
      rb = mover->AddComponent<Rigidbody>();
      rb->SetUseGravity(false);
    }
    auto* moverLog = mover->AddComponent<TriggerLog>();
    // The mover goes from x -5 to 5 while the zone spans -1 to 1, so it starts and ends well
    // outside and both callbacks fall within the run.
    for (int i = 0; i < 120; ++i) {  // 10 units at 5 units per second
      if (rb)
        rb->SetVelocity({5, 0, 0});
      else
        mover->GetTransform().Translate({5 * kDt, 0, 0});
      RunFrame(kDt);
    }
    EXPECT_EQ(zoneLog->events, (std::vector<std::string>{"enter rabbit Animal", "exit rabbit Animal"}))
        << "moved by transform: " << movedByTransform;
    EXPECT_EQ(moverLog->events, (std::vector<std::string>{"enter Zone Sell", "exit Zone Sell"}))
        << "moved by transform: " << movedByTransform;
  }
}

// Bounding boxes overlap but the shapes do not: no report.
TEST_F(PhysicsTest, TriggerNeedsTrueOverlapNotBoundingBoxes) {
  GameObject* range = Make("CatchRange", {0, 0, 0});
  auto* sphere = range->AddComponent<SphereCollider>();
  sphere->SetRadius(2.f);
  sphere->SetTrigger(true);
  auto* log = range->AddComponent<TriggerLog>();
  // On each axis the fox's box starts at 1.4, inside the range's 2, so the boxes overlap. The
  // radii add up to only 2.3, less than the 2.40 between the centres.
  GameObject* animal = Make("fox", {1.7f, 0, 1.7f}, "Animal");  // 2.40 from the centre
  animal->AddComponent<SphereCollider>()->SetRadius(0.3f);
  Frames(5);
  EXPECT_TRUE(log->events.empty());
  animal->GetTransform().SetPosition({1.2f, 0, 1.2f});  // 1.70 from the centre: inside
  Frames(2);
  EXPECT_EQ(log->events, (std::vector<std::string>{"enter fox Animal"}));
}

TEST_F(PhysicsTest, ScaledTriggerGrowsWithItsObject) {
  GameObject* range = Make("CatchRange", {0, 0, 0});
  auto* sphere = range->AddComponent<SphereCollider>();
  sphere->SetTrigger(true);
  sphere->SetRadius(1.f);
  auto* log = range->AddComponent<TriggerLog>();
  // The cat's near side is at 1.5 - 0.2 = 1.3, outside a radius of 1.
  GameObject* animal = Make("cat", {1.5f, 0, 0}, "Animal");
  animal->AddComponent<SphereCollider>()->SetRadius(0.2f);
  Frames(3);
  EXPECT_TRUE(log->events.empty());
  // Scaled after frames have already run, so the change has to reach an existing shape: the radius
  // becomes 1.6 and passes the cat's near side at 1.3.
  range->GetTransform().SetLocalScale(glm::vec3(1.6f));
  Frames(2);
  EXPECT_EQ(log->events, (std::vector<std::string>{"enter cat Animal"}));
}

// A trigger under a body moves with it, meets others, and never meets its own hierarchy.
TEST_F(PhysicsTest, ChildTriggerOfBodyMovesWithItAndIgnoresItsOwner) {
  GameObject* truck = Make("Truck", {0, 0, 0}, "Player");
  truck->AddComponent<BoxCollider>();
  auto* rb = truck->AddComponent<Rigidbody>();
  rb->SetUseGravity(false);
  auto* truckLog = truck->AddComponent<TriggerLog>();
  GameObject* range = Scene::Main().CreateObject("CatchRange", truck);
  auto* sphere = range->AddComponent<SphereCollider>();
  sphere->SetRadius(3.f);
  sphere->SetTrigger(true);
  auto* rangeLog = range->AddComponent<TriggerLog>();
  GameObject* animal = Make("dog", {0, 0, 7}, "Animal");
  animal->AddComponent<CapsuleCollider>();
  // The truck covers 5 units, which brings the range's centre from 7 to 2 units from the dog,
  // inside its radius of 3.
  for (int i = 0; i < 60; ++i) {
    rb->SetVelocity({0, 0, 5});
    RunFrame(kDt);
  }
  EXPECT_EQ(rangeLog->events, (std::vector<std::string>{"enter dog Animal"}));
  // The child's trigger reports to its own object only; nothing is passed up to the body's object.
  EXPECT_TRUE(truckLog->events.empty());
}

// A collider whose own transform is never written still follows every move of its parents,
// also after frames of standing still (the step looks only at poses that changed).
TEST_F(PhysicsTest, ColliderFollowsMovesOfItsParentsAfterStandingStill) {
  struct Case {
    const char* what;
    // A plain function pointer, which lambdas without captures convert to. The set-up compares it
    // with cases[1].move to find the turning case, so that index has to follow if the cases are
    // reordered.
    void (*move)(GameObject& herd, GameObject& group);
  };
  const Case cases[] = {
      {"the herd moves",
       [](GameObject& herd, GameObject&) {
         herd.GetTransform().SetPosition({0, 0, 6});
       }},
      {"the herd turns",
       [](GameObject& herd, GameObject&) {
         herd.GetTransform().SetEulerAngles({0, 90, 0});
       }},
      {"the group is moved under another parent",
       [](GameObject&, GameObject& group) {
         GameObject* pen = Scene::Main().CreateObject("Pen");
         pen->GetTransform().SetPosition({0, 0, 6});
         // With false the group keeps its local pose and so lands at the pen's position, carrying
         // the animal to z 6.
         group.SetParent(pen, false);
       }},
  };
  for (const Case& c : cases) {
    ResetEverything();
    GameObject* zone = TriggerBox({0, 0, 6}, {2, 2, 2});
    auto* log = zone->AddComponent<TriggerLog>();
    GameObject* herd = Make("Herd", {0, 0, 0});
    GameObject* group = Scene::Main().CreateObject("Group", herd);
    GameObject* animal = Scene::Main().CreateObject("hyena", group);
    animal->SetTag("Animal");
    // Turning the herd by 90 degrees about its centre brings a point 6 to its -X onto +Z 6.
    animal->GetTransform().SetLocalPosition(c.move == cases[1].move ? glm::vec3(-6, 0, 0) : glm::vec3(0));
    animal->AddComponent<SphereCollider>()->SetRadius(0.3f);
    // Lets the poses go unchanged for a while before the parent moves. The zone spans z 5 to 7, so
    // the animal at its start is outside and the log must still be empty.
    Frames(30);
    ASSERT_TRUE(log->events.empty()) << c.what;
    c.move(*herd, *group);
    Frames(2);
    EXPECT_EQ(log->events, (std::vector<std::string>{"enter hyena Animal"})) << c.what;
    EXPECT_LT(glm::distance(animal->GetTransform().Position(), glm::vec3(0, 0, 6)), 1e-4f) << c.what;
  }
}

TEST_F(PhysicsTest, DisabledColliderReportsExitOnceAndStopsReporting) {
  GameObject* zone = TriggerBox({0, 0, 0}, {4, 4, 4});
  auto* zoneLog = zone->AddComponent<TriggerLog>();
  GameObject* animal = Make("cow", {0, 0, 0}, "Animal");
  auto* capsule = animal->AddComponent<CapsuleCollider>();
  Frames(2);
  ASSERT_EQ(zoneLog->events, (std::vector<std::string>{"enter cow Animal"}));
  capsule->SetEnabled(false);
  Frames(5);
  EXPECT_EQ(zoneLog->events, (std::vector<std::string>{"enter cow Animal", "exit cow Animal"}));
  // The cow has not moved, so enabling the collider again inside the zone must count as a new
  // enter.
  capsule->SetEnabled(true);
  Frames(2);
  animal->SetActive(false);  // deactivating the object works like disabling the collider
  Frames(2);
  EXPECT_EQ(zoneLog->events,
            (std::vector<std::string>{"enter cow Animal", "exit cow Animal", "enter cow Animal", "exit cow Animal"}));
}

// A destroyed collider leaves silently (the game counts caught animals out itself).
TEST_F(PhysicsTest, DestroyedColliderLeavesWithoutExit) {
  GameObject* zone = TriggerBox({0, 0, 0}, {4, 4, 4});
  auto* zoneLog = zone->AddComponent<TriggerLog>();
  GameObject* animal = Make("bear", {0, 0, 0}, "Animal");
  animal->AddComponent<SphereCollider>();
  Frames(2);
  Scene::Main().Destroy(animal);
  Frames(3);
  EXPECT_EQ(zoneLog->events, (std::vector<std::string>{"enter bear Animal"}));
  // No exit is reported, yet the pair itself must be gone, and of the two objects only the zone is
  // left.
  EXPECT_EQ(PhysicsWorld::Main().TriggerPairCount(), 0);
  EXPECT_EQ(PhysicsWorld::Main().ObjectCount(), 1);
}

TEST_F(PhysicsTest, RaycastHitsSolidsAndSkipsTriggersUnlessAsked) {
  TriggerBox({0, 0, 3}, {2, 2, 2});
  GameObject* wall = Make("Wall", {0, 0, 8});
  wall->AddComponent<BoxCollider>()->SetSize({4, 4, 1});
  // A frame runs before the casts, so the new colliders have been through a step. The zone spans z
  // 2 to 4 and the wall's near face is at 8 - 0.5 = 7.5.
  Frames(1);
  RaycastHit hit;
  ASSERT_TRUE(PhysicsWorld::Main().Raycast({0, 0, 0}, {0, 0, 1}, 20.f, &hit));
  EXPECT_EQ(hit.gameObject, wall);
  EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1.f, 1e-3f);
  // The last argument lets triggers count, so the nearer zone is hit instead of the wall.
  ASSERT_TRUE(PhysicsWorld::Main().Raycast({0, 0, 0}, {0, 0, 1}, 20.f, &hit, true));
  EXPECT_EQ(hit.gameObject->GetName(), "Zone");
  // Five units pass right through the zone but end short of the wall, so this also shows that
  // triggers are skipped by default; the hit argument may be left out.
  EXPECT_FALSE(PhysicsWorld::Main().Raycast({0, 0, 0}, {0, 0, 1}, 5.f));
}

TEST_F(PhysicsTest, TemplatesNameTheComponentsAndTheirFields) {
  // The template refers to components by type name, so they are registered before it is parsed and
  // instantiated.
  RegisterPhysicsComponents();
  auto t = ParseTemplate("Truck", R"({"name": "Truck", "components": [
      {"type": "Rigidbody", "mass": 3, "drag": 0.5, "useGravity": false, "freeYaw": true},
      {"type": "BoxCollider", "size": [2, 1, 4], "center": [0, 0.5, 0], "layer": 3},
      {"type": "SphereCollider", "radius": 2.5, "isTrigger": true},
      {"type": "CapsuleCollider", "radius": 0.3, "height": 1.2}]})");
  ASSERT_TRUE(t);
  GameObject* g = Instantiate(*t);
  ASSERT_NE(g, nullptr);
  auto* rb = g->GetComponent<Rigidbody>();
  ASSERT_NE(rb, nullptr);
  EXPECT_EQ(rb->Mass(), 3.f);
  EXPECT_EQ(rb->Drag(), 0.5f);
  EXPECT_FALSE(rb->UseGravity());
  EXPECT_TRUE(rb->FreeYaw());
  auto* box = g->GetComponent<BoxCollider>();
  EXPECT_EQ(box->BoxSize(), glm::vec3(2, 1, 4));
  EXPECT_EQ(box->Center(), glm::vec3(0, 0.5f, 0));
  EXPECT_EQ(box->Layer(), 3);
  // The box names no "isTrigger", so this checks the default, while the sphere sets it.
  EXPECT_FALSE(box->IsTrigger());
  auto* sphere = g->GetComponent<SphereCollider>();
  EXPECT_EQ(sphere->Radius(), 2.5f);
  EXPECT_TRUE(sphere->IsTrigger());
  auto* capsule = g->GetComponent<CapsuleCollider>();
  EXPECT_EQ(capsule->Radius(), 0.3f);
  EXPECT_EQ(capsule->Height(), 1.2f);
  // Attachment and object count are read after a frame has run on the new object.
  Frames(1);
  EXPECT_EQ(box->AttachedRigidbody(), rb);
  EXPECT_EQ(sphere->AttachedRigidbody(), nullptr);   // a trigger stays apart from the body
  EXPECT_EQ(PhysicsWorld::Main().ObjectCount(), 2);  // body (box + capsule) and the trigger
}

}  // namespace
}  // namespace ll
