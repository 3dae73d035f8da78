// The bot player's parts on their own: the finger's click and drag, what the observer learns
// from two looks in a row, the route planner's way round a fence and the obstacles it learns,
// and the watchdog's verdicts and recovery plan.
#include <gtest/gtest.h>

#include <cmath>

#include "bot/BotContext.h"
#include "bot/Finger.h"
#include "bot/Observer.h"
#include "bot/RoutePlanner.h"
#include "bot/Watchdog.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Scene.h"
#include "tests/GameTest.h"

using namespace ll;
using namespace ll::bot;

namespace {
// The fixture keeps no state of its own. Its helpers make up what the bot would have seen, so a
// test can walk one part through looks and times picked by hand.
class BotParts : public test::GameTest {
 protected:
  // A look with the vehicle at (x, z), facing +Z, and the HUD shown.
  static View LookAt(float x, float z) {
    // Fields not set here keep their defaults, so a test that needs cargo, gold, doors or animals
    // sets them after this call, and taking a new look drops whatever the last one held.
    View v;
    v.vehicleSeen = true;
    v.vehicle = {x, 0.f, z};
    v.heading = {0.f, 0.f, 1.f};
    v.hud.shown = true;
    return v;
  }
  // The displayed price is left out. A test that needs one sets shownGold on the entry afterwards.
  static SeenAnimal Roped(GameObject* go, const char* species) {
    SeenAnimal a;
    a.go = Ref<GameObject>(go);
    a.species = species;
    a.roped = true;
    return a;
  }
};
}  // namespace

TEST_F(BotParts, AClickIsLiftPressReleaseOnOnePointThenACooldown) {
  Finger f;
  // The finger is already down, so the click cannot start with a press: it needs a frame with the
  // finger up first, or the game would see one long drag.
  f.Drive({1.f, 0.f});  // finger down
  ASSERT_TRUE(f.Down());
  // The fractions tell rounding down from rounding to nearest: 100.7 has to become 100, not 101.
  f.Click({100.7f, 200.2f}, 1.0);
  // Both outputs start with values that the first frame must overwrite, so a step that leaves them
  // alone fails.
  bool pressed = true;
  glm::vec2 at{0.f};
  struct Frame {
    bool pressed, ended;
  };
  // One StepClick call is one frame. The time passed in stays at 1.0 throughout, so the click
  // moves on by calls and not by elapsed time, and only the release frame reports the end.
  for (const Frame& want : {Frame{false, false}, Frame{true, false}, Frame{false, true}}) {
    const bool ended = f.StepClick(1.0, pressed, at);
    EXPECT_EQ(pressed, want.pressed);
    EXPECT_EQ(ended, want.ended);
    EXPECT_EQ(at, glm::vec2(100.f, 200.f)) << "every frame of the click is on the whole pixel";
  }
  EXPECT_FALSE(f.Down()) << "the drive finger was lifted for the click";
  EXPECT_EQ(f.Position(), glm::vec2(100.f, 200.f));
  // The cooldown is still on 0.1 s after the release and over at 0.2 s. A click refused in between
  // is not kept for later, so the caller has to ask again.
  EXPECT_TRUE(f.Busy(1.1)) << "a short cooldown after the release";
  f.Click({5.f, 5.f}, 1.1);
  EXPECT_FALSE(f.Clicking()) << "a click in the cooldown is refused";
  EXPECT_FALSE(f.Busy(1.2));
  f.Click({5.f, 5.f}, 1.2);
  EXPECT_TRUE(f.Clicking());
}

TEST_F(BotParts, DrivingPressesFirstThenDragsTheWayToGo) {
  Finger f;
  // The first Drive only puts the finger down at the anchor, whatever its direction. The drag
  // starts with the second call.
  f.Drive({0.f, 1.f});
  ASSERT_TRUE(f.Down());
  const glm::vec2 anchor = f.Position();
  // In numbers: 0.5 * 750 = 375 and 0.34 * 1334 = 453.56, so the anchor is pixel (375, 453).
  EXPECT_EQ(anchor, glm::floor(glm::vec2(0.5f, 0.34f) * glm::vec2(750.f, 1334.f))) << "the free lower middle";
  const float r = 0.12f * 750.f;
  struct Case {
    glm::vec2 dir, offset;
  };
  // The lengths 1, 3 and 2 all move the finger by the same 90 pixels, so only the direction
  // counts, while DriveDir gives back the vector as passed. The offset is taken from the anchor
  // and not from the last position: the third case ends at x = 285, although the finger was at x =
  // 375 before it.
  for (const Case& c : {Case{{1.f, 0.f}, {r, 0.f}}, Case{{0.f, 3.f}, {0.f, r}}, Case{{-2.f, 0.f}, {-r, 0.f}}}) {
    f.Drive(c.dir);
    EXPECT_EQ(f.Position(), glm::floor(anchor + c.offset)) << c.dir.x << "," << c.dir.y;
    EXPECT_EQ(f.DriveDir(), c.dir);
  }
  // A zero vector cannot be normalised, so the last direction has to survive it.
  f.Drive({0.f, 0.f});
  EXPECT_EQ(f.DriveDir(), glm::vec2(-2.f, 0.f)) << "no direction: the finger stays where it is";
  f.Lift();
  EXPECT_FALSE(f.Down());
}

TEST_F(BotParts, TheObserverCountsCatchesLearnsUnitsAndSeesSales) {
  BotContext c(1);
  Observer o;
  GameObject* rabbit = Scene::Main().CreateObject("rabbit");
  GameObject* fox = Scene::Main().CreateObject("fox");
  c.mode = Mode::WaitRopes;
  c.stats.time = 10.0;
  c.view = LookAt(0.f, 0.f);
  c.view.animals = {Roped(rabbit, "rabbit"), Roped(fox, "fox")};
  c.view.animals[0].shownGold = 10;
  c.view.animals[1].shownGold = 30;
  // The first look has nothing to be compared with. It only sets the baseline: two roped animals,
  // an empty cage and the prices on display.
  o.Update(c);

  // The rabbit is gone and the cage took 2 units: a catch, and the rabbit's size learnt.
  Scene::Main().Destroy(rabbit);
  c.stats.time = 11.0;
  c.view = LookAt(0.f, 0.f);
  c.view.hud.cargo = 2;
  // The fox's new entry sets no shownGold, so the 30 expected below has to be remembered from the
  // first look.
  c.view.animals = {Roped(fox, "fox")};
  Observer::Changes seen = o.Update(c);
  EXPECT_EQ(c.stats.catches, 1);
  EXPECT_EQ(c.stats.firstCatch, 11.0);
  EXPECT_EQ(c.lastProgress, 11.0);
  EXPECT_FALSE(seen.sold);
  EXPECT_FLOAT_EQ(o.Value("rabbit"), 5.f) << "10 Gold for 2 units of cage";
  EXPECT_FLOAT_EQ(o.Value("fox"), 30.f) << "the value its display showed, one unit a fox so far";
  // A species without any record is rated at 1.6 times the best known value, here 30 against the
  // rabbit's 5, which gives 48.
  EXPECT_FLOAT_EQ(o.Value("bear"), 30.f * 1.6f) << "never caught: above the best known";

  // Gold arrives in a window (a purchase refund, the gift): not earned by selling.
  c.mode = Mode::Window;
  // The 500 is not counted as earned, but it must still become the new baseline for gold.
  c.view.hud.gold = 500;
  o.Update(c);
  EXPECT_EQ(c.stats.goldEarned, 0);
  // The cage empties: a sale, and the gold that came with it.
  c.mode = Mode::Selling;
  c.stats.time = 20.0;
  c.view.hud.cargo = 0;
  // Earned is 800 - 500 = 300. Had the baseline stayed at 0 during the window, the sale would be
  // credited with 800.
  c.view.hud.gold = 800;
  seen = o.Update(c);
  EXPECT_TRUE(seen.sold);
  EXPECT_EQ(c.stats.sales, 1);
  EXPECT_EQ(c.stats.goldEarned, 300);
  EXPECT_EQ(c.stats.catches, 1) << "a sale is no catch";
  EXPECT_EQ(o.LastGoldChange(), 20.0);
}

TEST_F(BotParts, TheObserverTimesADoorOnceAndMeasuresSpeed) {
  BotContext c(1);
  // Speed is the distance between two looks divided by this tick: 0.5 / 0.1 = 5. The stats time
  // below moves a whole second per look, and dividing by that would give 0.5.
  c.tick = 0.1f;
  Observer o;
  c.view = LookAt(0.f, 0.f);
  o.Update(c);
  SeenDoor sinking;
  sinking.closed = false;
  sinking.sinking = true;
  // The doorSinking flag is raised on each look that shows the door going down, but the opening
  // time is stored only on the first of them.
  for (int i = 1; i <= 3; ++i) {
    c.stats.time = i;
    c.view = LookAt(0.5f * i, 0.f);
    c.view.doors = {sinking};
    EXPECT_TRUE(o.Update(c).doorSinking);
    EXPECT_NEAR(c.speed, 5.f, 1e-4f) << "half a unit a tenth of a second";
  }
  ASSERT_EQ(c.stats.doorTimes.size(), 1u) << "one door opening, however many looks it takes";
  EXPECT_EQ(c.stats.doorTimes[0], 1.0);
}

TEST_F(BotParts, TheWatchdogsVerdicts) {
  struct Case {
    const char* what;
    Mode mode;
    bool fingerDown;
    glm::vec2 moveTo;     // where the vehicle is at the check
    double at;            // game time of the check
    double lastProgress;  // last catch, sale or purchase
    Watchdog::Verdict want;
  };
  using V = Watchdog::Verdict;
  // Each case starts at the origin at time 0. Moving 0.2 units does not count as moving: that is
  // still fine after 1.5 s and stuck at 2.0 s, and only with the finger down in a driving mode.
  // The waits of 60 s show that the limit for no progress is longer than that; the last case
  // exceeds it with 91 - 0.5 = 90.5 s.
  const Case cases[] = {
      {"driving and moving", Mode::Approach, true, {5.f, 0.f}, 5.0, 0.0, V::Fine},
      {"driving, not moving, briefly", Mode::Approach, true, {0.2f, 0.f}, 1.5, 0.0, V::Fine},
      {"driving, not moving", Mode::ToSell, true, {0.2f, 0.f}, 2.0, 0.0, V::Stuck},
      {"to a site, not moving", Mode::ToSite, true, {0.f, 0.f}, 2.0, 0.0, V::Stuck},
      {"standing still on purpose", Mode::WaitRopes, false, {0.f, 0.f}, 60.0, 0.0, V::Fine},
      {"finger up while approaching", Mode::Approach, false, {0.f, 0.f}, 60.0, 0.0, V::Fine},
      {"a window open a while", Mode::Window, false, {0.f, 0.f}, 19.0, 0.0, V::Fine},
      {"a window open too long", Mode::Window, false, {0.f, 0.f}, 21.0, 0.0, V::WindowStuck},
      {"nothing done for long", Mode::Hunt, false, {0.f, 0.f}, 91.0, 0.5, V::NoProgress},
  };
  for (const Case& k : cases) {
    BotContext c(1);
    Watchdog w;
    c.mode = k.mode;
    c.view = LookAt(0.f, 0.f);
    // The look at the origin is set first, because Restart is given c.Here() as the place from
    // which movement is measured.
    w.Restart(c.Here(), 0.0);
    if (k.fingerDown) c.finger.Drive({0.f, 1.f});
    c.lastProgress = k.lastProgress;
    c.view = LookAt(k.moveTo.x, k.moveTo.y);
    c.stats.time = k.at;
    EXPECT_EQ(w.Check(c), k.want) << k.what;
    if (k.want == V::WindowStuck) {
      // The mode's start is moved to 21 - 17 = 4, so 17 s count as already spent and the verdict
      // does not come back on the very next check.
      EXPECT_EQ(c.modeSince, k.at - 17.0) << "three more seconds before the next try";
    }
    if (k.want == V::NoProgress) {
      // Check itself restarts the progress clock and counts the recovery. Without the restart the
      // same verdict would return at each later check.
      EXPECT_EQ(c.lastProgress, k.at) << k.what;
      EXPECT_EQ(c.stats.recoveries, 1) << k.what;
    }
  }
}

TEST_F(BotParts, ARecoveryBacksOutToASideAndRemembersTheBump) {
  for (const bool nearSell : {false, true}) {
    BotContext c(7);
    Watchdog w;
    RoutePlanner planner;
    c.view = LookAt(0.f, 0.f);
    // The first site is about 70 units away, the second only 2, close enough for the stop to be
    // put down to the site and not to an unseen obstacle.
    c.view.sell = nearSell ? glm::vec3(0.f, 0.f, 2.f) : glm::vec3(50.f, 0.f, 50.f);
    c.finger.Drive({0.f, 1.f});
    // The second call matters: the first one only presses, and the recovery needs a drag direction
    // to turn back from.
    c.finger.Drive({0.f, 1.f});  // dragging toward +Z
    w.Recover(c, planner);
    EXPECT_EQ(c.stats.recoveries, 1);
    EXPECT_EQ(planner.BumpCount(), nearSell ? 0u : 1u) << "no obstacle is learnt on the sell site";
    // Back (-Z) turned by 10 to 110 degrees either way.
    const glm::vec2 d = w.RecoverDir();
    // The arc cosine has no sign, so one range covers a turn to either side.
    const float degrees = glm::degrees(std::acos(glm::dot(glm::normalize(d), glm::vec2(0.f, -1.f))));
    EXPECT_GE(degrees, 10.f - 1e-3f);
    EXPECT_LE(degrees, 110.f + 1e-3f);
    c.stats.time = 0.5;
    EXPECT_FALSE(w.RecoveryOver(c));
    c.stats.time = 1.5;
    EXPECT_TRUE(w.RecoveryOver(c));
  }
  Watchdog w;
  BotContext c(7);
  RoutePlanner planner;
  for (int i = 0; i < 3; ++i) w.Recover(c, planner);
  EXPECT_TRUE(w.OftenStuck()) << "three stops in a row";
  // The direction is taken as given, without the random turn that Recover adds.
  w.BackOut({1.f, 0.f}, 1.8);
  EXPECT_FALSE(w.OftenStuck()) << "backing out of the sell site starts the count again";
  EXPECT_EQ(w.RecoverDir(), glm::vec2(1.f, 0.f));
}

TEST_F(BotParts, ThePlannerSteersRoundAFenceAndBlocksWhatItBumpedInto) {
  GameObject* level = Scene::Main().CreateObject("Level");
  // The box centre is raised by half its height so that the obstacle stands on the ground.
  auto solid = [&](const char* name, glm::vec3 pos, glm::vec3 size) {
    GameObject* g = Scene::Main().CreateObject(name, level);
    g->GetTransform().SetLocalPosition(pos);
    auto* box = g->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetCenter({0.f, size.y / 2.f, 0.f});
  };
  solid("Fence", {0.f, 0.f, 10.f}, {12.f, 2.f, 0.5f});
  solid("PostSW", {-20.f, 0.f, -20.f}, {0.5f, 2.f, 0.5f});  // the grid spans the posts
  solid("PostNE", {20.f, 0.f, 20.f}, {0.5f, 2.f, 0.5f});
  RoutePlanner planner;
  View v = LookAt(0.f, 0.f);
  // Nothing in the view tells of the fence: the planner has to find it in the scene.
  planner.Update(v, 0.0, false);
  ASSERT_FALSE(planner.Grid().Empty());

  const glm::vec2 here{0.f, 0.f};
  const glm::vec2 beside = planner.SteerToSite(here, {0.f, 5.f});
  EXPECT_EQ(beside, glm::vec2(0.f, 5.f)) << "a clear line: straight at it";
  const glm::vec2 behind = planner.SteerToSite(here, {0.f, 20.f});
  // The fence reaches from x = -6 to 6 at z = 10, so passing an end means a sideways part of at
  // least 0.6 of the forward part, more than the half asked for here.
  EXPECT_GT(std::abs(behind.x), 0.5f * std::abs(behind.y)) << "the fence is in the way: round one of its ends";
  EXPECT_FALSE(planner.Grid().Blocked(here + glm::normalize(behind) * 2.f));

  const glm::vec2 bump{-10.f, 0.f};
  // The spot is open ground at first, so a block found later can only come from the bump.
  EXPECT_FALSE(planner.Grid().Blocked(bump));
  // The second argument is the time at which the bump expires, not how long it lasts.
  planner.AddBump(bump, 240.0);
  planner.Update(v, 1.0, false);
  EXPECT_TRUE(planner.Grid().Blocked(bump)) << "learnt: the grid is built again with it";
  planner.Update(v, 241.0, false);
  EXPECT_FALSE(planner.Grid().Blocked(bump)) << "forgotten after its time";
  // This bump would last until 1000, so when it is gone at 243 that is the work of ForgetBumps and
  // not of its age.
  planner.AddBump(bump, 1000.0);
  planner.Update(v, 242.0, false);
  planner.ForgetBumps();
  planner.Update(v, 243.0, false);
  EXPECT_FALSE(planner.Grid().Blocked(bump));
  EXPECT_EQ(planner.BumpCount(), 0u);
}
