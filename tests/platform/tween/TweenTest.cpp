/*
 * Checks tweens from the ease curves up: each kind of animated value, delays, time scale, kills,
 * destroyed targets, callbacks that start or kill tweens during an advance, and bad input. Fixture
 * tests start tweens on fresh objects, step frames of 0.1 s and read the result from the transform
 * or from captured variables. Tweens, clock and scene are process-wide, so fixture tests that loop
 * over cases reset everything at the head of each pass. Handles may outlive their tweens and then
 * have to report inactive and do nothing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/scene/Frame.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Tween.h"
#include "tests/platform/SceneFixture.h"

using namespace ll;

namespace {
constexpr float kDt = 0.1f;

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

// Shortest distance between two angles in degrees.
float AngleGap(float a, float b) {
  // For 350 and 10 the difference is 340, which is over 180, so the gap is 360 - 340 = 20.
  float d = std::fmod(std::fabs(a - b), 360.f);
  return d > 180.f ? 360.f - d : d;
}

class TweenTest : public test::SceneFixture {
 protected:
  static void Frames(int n, float dt = kDt) { RunFrames(n, dt); }
  GameObject* Make(const char* name, GameObject* parent = nullptr) { return Scene::Main().CreateObject(name, parent); }
};
}  // namespace

// ---- eases ----------------------------------------------------------------------------------

TEST(EaseTest, CurvesStartAtZeroEndAtOneAndPassTheirMidpoint) {
  struct Case {
    Ease ease;
    float mid;
  };
  // Mid values from the closed forms: t^2, 1-(1-t)^2, 1-cos(pi t/2), back overshoot 1.70158, bounce.
  const Case cases[] = {
      {Ease::Linear, 0.5f},         {Ease::InQuad, 0.25f},    {Ease::OutQuad, 0.75f},      {Ease::InOutQuad, 0.5f},
      {Ease::InCubic, 0.125f},      {Ease::OutCubic, 0.875f}, {Ease::InOutCubic, 0.5f},    {Ease::InSine, 0.29289322f},
      {Ease::OutSine, 0.70710678f}, {Ease::InOutSine, 0.5f},  {Ease::InBack, -0.0876975f}, {Ease::OutBack, 1.0876975f},
      {Ease::OutBounce, 0.765625f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(EaseName(c.ease));
    EXPECT_NEAR(EaseValue(c.ease, 0.f), 0.f, 1e-6f);
    // The back eases leave the range 0 to 1: InBack at 0.5 is 0.25 * (2.70158 * 0.5 - 1.70158) =
    // -0.0876975, and OutBack mirrors it at 1.0876975. Code that uses an eased value must not take
    // it for a fraction.
    EXPECT_NEAR(EaseValue(c.ease, 0.5f), c.mid, 1e-5f);
    EXPECT_NEAR(EaseValue(c.ease, 1.f), 1.f, 1e-6f);
  }
}

TEST(EaseTest, InputIsClampedAndUnknownEaseFallsBackToTheDefault) {
  // Compared exactly, not within a tolerance: a step that overshoots the duration has to land on
  // the end value itself.
  EXPECT_EQ(EaseValue(Ease::OutQuad, -3.f), 0.f);
  EXPECT_EQ(EaseValue(Ease::OutQuad, 7.f), 1.f);
  // A NaN fails every ordered comparison, so a plain clamp may let it through; here it has to
  // count as 0.
  EXPECT_EQ(EaseValue(Ease::Linear, std::nanf("")), 0.f);
  EXPECT_EQ(EaseFunction(static_cast<Ease>(200)), EaseFunction(kDefaultEase));
  EXPECT_EQ(kDefaultEase, Ease::OutQuad);
}

// ---- one tween ------------------------------------------------------------------------------

TEST_F(TweenTest, DefaultEaseIsQuadraticOutAndEndIsExactWithOneCompletion) {
  GameObject* go = Make("A");
  int completions = 0;
  TweenHandle h = Tween::Move(go, {10.f, 0.f, -4.f}, 0.4f).OnComplete([&] { ++completions; });
  EXPECT_TRUE(h.IsActive());
  Frames(2);  // t = 0.5: OutQuad gives 0.75
  ExpectNear(go->GetTransform().Position(), {7.5f, 0.f, -3.f});
  Frames(1);
  EXPECT_TRUE(h.IsActive());
  // Three frames make 0.3 of 0.4 s, so the completion must not come early.
  EXPECT_EQ(completions, 0);
  Frames(1);  // 4 x 0.1 reaches 0.4 although float sums fall short of it
  EXPECT_EQ(go->GetTransform().Position(), glm::vec3(10.f, 0.f, -4.f));
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(h.IsActive());
  // Moves the object away after the end, so that a tween still writing would pull it back to 10.
  go->GetTransform().SetPosition({1.f, 1.f, 1.f});
  Frames(3);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(go->GetTransform().Position(), glm::vec3(1.f, 1.f, 1.f));  // an ended tween writes nothing
}

// Every kind, linear, under a moved and scaled parent: half-way value and end value.
TEST_F(TweenTest, EachKindMovesItsOwnValue) {
  // Plain fields for the kinds that reach their value through a getter and a setter. Those receive
  // an Object and cast it back to Probe, so the target passed in has to be a Probe.
  struct Probe : Component {
    glm::vec2 v2{2.f, 4.f};
    float f{1.f};
  };
  struct Case {
    const char* name;
    // Every case gets all three possible targets and uses the one it needs. The float pointer is
    // for Tween::Float, which hands its value to a step function and leaves nothing on the object
    // to read.
    std::function<TweenHandle(GameObject*, Probe*, float*)> start;
    std::function<float(GameObject*, Probe*, float)> read;  // the animated number
    float from;
    float to;
  };
  // The start values come from the set-up in the loop: the parent at z 4 and the child at local z
  // 1 give world z 5. Move therefore passes 7 half-way to 9, while LocalMove passes 2 on its way
  // from 1 to 3; mixing up the two spaces fails one of them.
  const Case cases[] = {
      {"Move",
       [](GameObject* g, Probe*, float*) {
         return Tween::Move(g, {0.f, 0.f, 9.f}, 1.f);
       },
       [](GameObject* g, Probe*, float) { return g->GetTransform().Position().z; }, 5.f, 9.f},
      {"LocalMove",
       [](GameObject* g, Probe*, float*) {
         return Tween::LocalMove(g, {0.f, 0.f, 3.f}, 1.f);
       },
       [](GameObject* g, Probe*, float) { return g->GetTransform().LocalPosition().z; }, 1.f, 3.f},
      {"MoveY", [](GameObject* g, Probe*, float*) { return Tween::MoveY(g, 2.f, 1.f); },
       [](GameObject* g, Probe*, float) { return g->GetTransform().Position().y; }, 0.f, 2.f},
      {"LocalMoveY", [](GameObject* g, Probe*, float*) { return Tween::LocalMoveY(g, -1.f, 1.f); },
       [](GameObject* g, Probe*, float) { return g->GetTransform().LocalPosition().y; }, 0.f, -1.f},
      {"Scale", [](GameObject* g, Probe*, float*) { return Tween::Scale(g, 3.f, 1.f); },
       [](GameObject* g, Probe*, float) { return g->GetTransform().LocalScale().y; }, 1.f, 3.f},
      {"Vec2To",
       [](GameObject*, Probe* p, float*) {
         return Tween::Vec2To(
             p, [](Object& o) { return static_cast<Probe&>(o).v2; },
             [](Object& o, const glm::vec2& v) { static_cast<Probe&>(o).v2 = v; }, {6.f, 0.f}, 1.f);
       },
       [](GameObject*, Probe* p, float) { return p->v2.x; }, 2.f, 6.f},
      {"FloatTo",
       [](GameObject*, Probe* p, float*) {
         return Tween::FloatTo(
             p, [](Object& o) { return static_cast<Probe&>(o).f; },
             [](Object& o, float v) { static_cast<Probe&>(o).f = v; }, 0.f, 1.f);
       },
       [](GameObject*, Probe* p, float) { return p->f; }, 1.f, 0.f},
      {"Float",
       [](GameObject* g, Probe*, float* out) { return Tween::Float(g, 10.f, 20.f, 1.f, [out](float v) { *out = v; }); },
       [](GameObject*, Probe*, float v) { return v; }, 10.f, 20.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetEverything();
    GameObject* parent = Make("P");
    parent->GetTransform().SetPosition({0.f, 0.f, 4.f});
    GameObject* go = Make("G", parent);
    go->GetTransform().SetLocalPosition({0.f, 0.f, 1.f});  // world z 5
    Probe* probe = go->AddComponent<Probe>();
    float stepped = 0.f;
    // The linear ease makes the half-way value the plain mean of both ends, so one formula serves
    // every kind.
    TweenHandle h = c.start(go, probe, &stepped).SetEase(Ease::Linear);
    ASSERT_TRUE(h.IsActive());
    Frames(5);
    EXPECT_NEAR(c.read(go, probe, stepped), (c.from + c.to) * 0.5f, 1e-4f);
    Frames(5);
    EXPECT_FLOAT_EQ(c.read(go, probe, stepped), c.to);
    EXPECT_FALSE(h.IsActive());
  }
}

TEST_F(TweenTest, MoveYLeavesTheOtherAxesToOthers) {
  GameObject* go = Make("A");
  Tween::MoveY(go, 4.f, 1.f).SetEase(Ease::Linear);
  Frames(5);
  // Another writer changes x and z half-way and keeps y. A MoveY that wrote back the whole
  // position it started from would return them to 0.
  go->GetTransform().SetPosition({3.f, go->GetTransform().Position().y, -2.f});
  Frames(5);
  ExpectNear(go->GetTransform().Position(), {3.f, 4.f, -2.f});
}

TEST_F(TweenTest, RotationTakesTheShortestPath) {
  struct Case {
    const char* name;
    bool local;
  };
  for (const Case c : {Case{"Rotate", false}, Case{"LocalRotate", true}}) {
    SCOPED_TRACE(c.name);
    ResetEverything();
    GameObject* parent = Make("P");
    // The turned parent keeps the two spaces apart: a world yaw of 350 is a local yaw of 320, so a
    // tween working in the wrong one misses its angles.
    parent->GetTransform().SetEulerAngles({0.f, 30.f, 0.f});
    GameObject* go = Make("G", parent);
    // Reads the yaw in the same space that the tween of this case works in.
    auto yaw = [&] { return c.local ? go->GetTransform().LocalEulerAngles().y : go->GetTransform().EulerAngles().y; };
    if (c.local)
      go->GetTransform().SetLocalEulerAngles({0.f, 350.f, 0.f});
    else
      go->GetTransform().SetEulerAngles({0.f, 350.f, 0.f});
    TweenHandle h = (c.local ? Tween::LocalRotate(go, {0.f, 10.f, 0.f}, 1.f) : Tween::Rotate(go, {0.f, 10.f, 0.f}, 1.f))
                        .SetEase(Ease::Linear);
    Frames(3);
    // The short way is 20 degrees, so 0.3 of it adds 6. The long way, 340 degrees back, would be
    // at 248 by now. Comparing by gap also accepts -4 for 356.
    EXPECT_LT(AngleGap(yaw(), 356.f), 0.05f);  // 350 -> 356, not towards 180
    Frames(2);
    EXPECT_LT(AngleGap(yaw(), 0.f), 0.05f);  // passes 0
    Frames(5);
    EXPECT_LT(AngleGap(yaw(), 10.f), 0.01f);
    EXPECT_FALSE(h.IsActive());
  }
}

TEST_F(TweenTest, DelayWaitsAndReadsTheStartValueWhenItStarts) {
  GameObject* go = Make("A");
  Tween::Move(go, {10.f, 0.f, 0.f}, 0.4f).SetDelay(0.3f).SetEase(Ease::Linear);
  Frames(2);
  EXPECT_EQ(go->GetTransform().Position(), glm::vec3(0.f));
  go->GetTransform().SetPosition({5.f, 0.f, 0.f});  // moved by someone during the delay
  Frames(1);                                        // 0.3: starts here, from 5
  Frames(2);                                        // half-way
  // From 5 to 10, half-way is 7.5. A start value read at creation would have been 0 and would give
  // 5 here.
  ExpectNear(go->GetTransform().Position(), {7.5f, 0.f, 0.f});
}

TEST_F(TweenTest, ZeroDurationCompletesAtTheFirstAdvanceNotAtCreation) {
  GameObject* go = Make("A");
  int completions = 0;
  TweenHandle h = Tween::Scale(go, 0.f, 0.f);
  h.OnComplete([&] { ++completions; });  // set after creation: still called
  // Nothing fires inside the creating call, which leaves time to attach a completion even to a
  // tween without length.
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(go->GetTransform().LocalScale(), glm::vec3(1.f));
  Frames(1);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(go->GetTransform().LocalScale(), glm::vec3(0.f));
  EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenTest, UnscaledTweenRunsAtTimeScaleZeroAndScaledOneWaits) {
  GameObject* a = Make("A");
  GameObject* b = Make("B");
  Clock::Main().SetTimeScale(0.f);
  int done = 0;
  Tween::Scale(a, 0.f, 0.3f).SetUpdate(true).OnComplete([&] { ++done; });
  TweenHandle scaled = Tween::Scale(b, 0.f, 0.3f);
  // Three frames bring 0.3 s of unscaled time and no game time, so only the tween on `a` moves.
  Frames(3);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(a->GetTransform().LocalScale(), glm::vec3(0.f));
  EXPECT_EQ(b->GetTransform().LocalScale(), glm::vec3(1.f));
  EXPECT_TRUE(scaled.IsActive());
  Clock::Main().SetTimeScale(2.f);  // game time runs double: 0.3 s in two frames
  // The first frame brings 0.2 s of game time and the second 0.4 s in total, past the 0.3 s
  // needed.
  Frames(2);
  EXPECT_EQ(b->GetTransform().LocalScale(), glm::vec3(0.f));
  EXPECT_FALSE(scaled.IsActive());
}

TEST_F(TweenTest, NewerTweenOnTheSameValueWritesLast) {
  GameObject* go = Make("A");
  Tween::Move(go, {-10.f, 0.f, 0.f}, 1.f);
  Tween::Move(go, {10.f, 0.f, 0.f}, 0.2f);
  // Both tweens write x in every frame. At 0.2 s the older one would set about -3.6, so reading 10
  // shows that the newer one had the last word.
  Frames(2);
  EXPECT_FLOAT_EQ(go->GetTransform().Position().x, 10.f);
}

// ---- kill -----------------------------------------------------------------------------------

TEST_F(TweenTest, KillWithAndWithoutComplete) {
  struct Case {
    const char* name;
    bool complete;
    int advanceFrames;  // 0: killed while still in its delay
  };
  const Case cases[] = {{"plain", false, 2}, {"complete", true, 2}, {"complete in delay", true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetEverything();
    GameObject* go = Make("A");
    int completions = 0;
    // A case with 0 frames gets a delay of 0.5 s and a single frame, so the kill meets a tween
    // that has not started; completing it still has to reach 4.
    TweenHandle h = Tween::Move(go, {4.f, 0.f, 0.f}, 1.f).SetDelay(c.advanceFrames ? 0.f : 0.5f).SetEase(Ease::Linear);
    h.OnComplete([&] { ++completions; });
    Frames(c.advanceFrames ? c.advanceFrames : 1);
    const float before = go->GetTransform().Position().x;
    h.Kill(c.complete);
    EXPECT_FALSE(h.IsActive());
    // Passes true, so a handle that still reached the tween would raise the count to 2.
    h.Kill(true);  // a second kill does nothing
    // Longer than the full second of the move, so a tween that survived the kill would show in the
    // position.
    Frames(12);
    EXPECT_EQ(completions, c.complete ? 1 : 0);
    EXPECT_FLOAT_EQ(go->GetTransform().Position().x, c.complete ? 4.f : before);
  }
}

TEST_F(TweenTest, KillTweensOfKillsOnlyThatTargetsTweensIncludingSequencesHoldingIt) {
  GameObject* a = Make("A");
  GameObject* b = Make("B");
  std::vector<std::string> done;
  TweenHandle a1 = Tween::Move(a, {1.f, 0.f, 0.f}, 1.f).OnComplete([&] { done.push_back("a1"); });
  TweenHandle b1 = Tween::Move(b, {1.f, 0.f, 0.f}, 1.f).OnComplete([&] { done.push_back("b1"); });
  // Holds b in its first child and a in its second, which has not begun when `a` is killed below.
  TweenHandle seq =
      Tween::Sequence().Append(Tween::Scale(b, 2.f, 0.2f)).Append(Tween::Scale(a, 2.f, 0.2f)).OnComplete([&] {
        done.push_back("seq");
      });
  Frames(1);
  // The two are a1 and the sequence, found through a child still waiting its turn. Its running
  // child on b goes with it, which is why b has one tween left below.
  EXPECT_EQ(Tween::KillTweensOf(a), 2);
  EXPECT_FALSE(a1.IsActive());
  EXPECT_FALSE(seq.IsActive());
  EXPECT_TRUE(b1.IsActive());
  // Completing puts b at its end within the call, so its position is checked without running
  // another frame.
  EXPECT_EQ(Tween::KillTweensOf(b, true), 1);
  EXPECT_EQ(done, (std::vector<std::string>{"b1"}));
  EXPECT_EQ(b->GetTransform().Position().x, 1.f);
  EXPECT_EQ(Tween::ActiveCount(), 0);
  EXPECT_EQ(Tween::KillTweensOf(nullptr), 0);
}

TEST_F(TweenTest, DestroyedTargetEndsSilently) {
  LogCapture log;  // silently: no line, no assert (debug builds check every Ref dereference)
  GameObject* go = Make("A");
  int completions = 0;
  int steps = 0;
  TweenHandle move = Tween::Move(go, {1.f, 0.f, 0.f}, 1.f).OnComplete([&] { ++completions; });
  TweenHandle step = Tween::Float(go, 0.f, 1.f, 1.f, [&](float) { ++steps; }).OnComplete([&] { ++completions; });
  // Still in its delay when the target goes, so it covers a tween that has not yet begun to
  // advance.
  TweenHandle delayed = Tween::Scale(go, 0.f, 0.1f).SetDelay(5.f).OnComplete([&] { ++completions; });
  Frames(2);
  EXPECT_EQ(steps, 2);
  Scene::Main().Destroy(go);  // freed at the end of this frame
  // Even the frame in which the object is freed adds no step: the count stays at the 2 from
  // before.
  Frames(1);
  Frames(20);
  EXPECT_EQ(steps, 2);
  EXPECT_EQ(completions, 0);
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(step.IsActive());
  EXPECT_FALSE(delayed.IsActive());
  move.Kill(true);  // completing a tween whose target is gone does nothing either
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(Tween::ActiveCount(), 0);
  // The streamed part is evaluated only if the check fails, so reading entry 0 is no problem when
  // the log is empty.
  EXPECT_TRUE(log.Entries().empty()) << log.Entries()[0].text;
}

TEST_F(TweenTest, TargetDestroyedBeforeAKillWithCompleteCallsNothing) {
  GameObject* go = Make("A");
  int completions = 0;
  TweenHandle h = Tween::Move(go, {1.f, 0.f, 0.f}, 1.f).OnComplete([&] { ++completions; });
  Scene::Main().Destroy(go);  // marked, not yet freed
  // No frame runs between the two calls, so the kill itself has to notice that the target is
  // marked as destroyed.
  h.Kill(true);
  EXPECT_EQ(completions, 0);
  EXPECT_FALSE(h.IsActive());
}

// ---- callbacks that start and kill tweens ---------------------------------------------------

TEST_F(TweenTest, CompletionChainStartsTheNextStepAtTheNextFrame) {
  // The catch shake: down, up, back, each 0.2 s, chained by completions.
  GameObject* go = Make("Pickup");
  std::vector<float> ys;
  bool canShake = false;
  int shakeFrame = -1;
  // Each completion starts the next tween, whose first advance comes in the following frame. The
  // steps thus end at frames 2, 4 and 6; advancing a new tween in the frame that created it would
  // end the second at frame 3.
  Tween::LocalMoveY(go, -0.1f, 0.2f).OnComplete([&] {
    Tween::LocalMoveY(go, 0.1f, 0.2f).OnComplete([&] {
      Tween::LocalMoveY(go, 0.f, 0.2f).OnComplete([&] { canShake = true; });
    });
  });
  for (int i = 0; i < 8; ++i) {
    RunFrame(kDt);
    // Index i holds the value after frame i + 1, so ys[1] belongs to frame 2.
    ys.push_back(go->GetTransform().LocalPosition().y);
    if (canShake && shakeFrame < 0) shakeFrame = i;
  }
  EXPECT_FLOAT_EQ(ys[1], -0.1f);  // first step ends at frame 2
  EXPECT_LT(ys[2], 0.1f);         // second starts at frame 3 ...
  EXPECT_GT(ys[2], -0.1f);
  EXPECT_FLOAT_EQ(ys[3], 0.1f);  // ... and ends at frame 4
  EXPECT_FLOAT_EQ(ys[5], 0.f);
  // Index 5 is the sixth frame: three steps of two frames each, with none lost between them.
  EXPECT_EQ(shakeFrame, 5);
  EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, CallbacksMayKillThemselvesAndOthersDuringTheAdvance) {
  GameObject* go = Make("A");
  GameObject* other = Make("B");
  int selfDone = 0;
  int otherDone = 0;
  int steps = 0;
  float last = -1.f;
  // Declared first because the step function captures it by reference and runs only once frames
  // do, after the assignment.
  TweenHandle self;
  self = Tween::Float(go, 0.f, 1.f, 1.f, [&](float v) {
           ++steps;
           last = v;
           self.Kill(true);  // jumps to the end (one more step, with 1) and completes once
           self.Kill(true);
         }).OnComplete([&] { ++selfDone; });
  // The killer completes at the first advance, before the newer victim has had its turn.
  Tween::Float(nullptr, 0.f, 1.f, 0.f, [&](float) {}).OnComplete([&] { Tween::KillTweensOf(other); });
  // Created after the killer, so it is advanced after it. The killer itself shows that Float,
  // unlike Move, accepts a null target.
  TweenHandle victim = Tween::Scale(other, 5.f, 1.f).OnComplete([&] { ++otherDone; });
  Frames(3);
  // The first step counts 1 and calls Kill(true), which steps again with the value 1 and counts 2.
  // The Kill calls inside that second step do nothing, since the tween is already ending, so the
  // nesting stops there and the completion runs once.
  EXPECT_EQ(steps, 2);
  EXPECT_EQ(last, 1.f);
  EXPECT_EQ(selfDone, 1);
  EXPECT_EQ(otherDone, 0);
  EXPECT_FALSE(victim.IsActive());
  EXPECT_EQ(other->GetTransform().LocalScale(), glm::vec3(1.f));  // never stepped
}

TEST_F(TweenTest, ManyTweensCreatedInCallbacksKeepStableStorage) {
  // Completions that each start several tweens force the storage to grow while callbacks run.
  GameObject* go = Make("A");
  int finished = 0;
  // The depth is captured by value because the parameter is gone when the completion runs; `spawn`
  // and `finished` are captured by reference and outlive the frames below.
  std::function<void(int)> spawn = [&](int depth) {
    for (int i = 0; i < 3; ++i)
      Tween::Float(go, 0.f, 1.f, 0.f, [](float) {}).OnComplete([&, depth] {
        ++finished;
        if (depth < 6) spawn(depth + 1);
      });
  };
  spawn(0);
  // Depths 0 to 6 make seven generations; the eighth frame shows that none is left over.
  Frames(8);
  // 3 + 9 + ... + 3^7 completions, one generation per frame.
  EXPECT_EQ(finished, 3 + 9 + 27 + 81 + 243 + 729 + 2187);
  EXPECT_EQ(Tween::ActiveCount(), 0);
}

// ---- handles, reset, bad input --------------------------------------------------------------

TEST_F(TweenTest, ResetDropsEveryTweenAndOldHandlesStayDead) {
  GameObject* go = Make("A");
  int completions = 0;
  TweenHandle old = Tween::Move(go, {1.f, 0.f, 0.f}, 1.f).OnComplete([&] { ++completions; });
  // The reset drops the tween without completing it, so its callback must not run now or later.
  ResetEverything();
  EXPECT_EQ(Tween::ActiveCount(), 0);
  EXPECT_FALSE(old.IsActive());
  GameObject* fresh = Make("B");
  TweenHandle now = Tween::Move(fresh, {1.f, 0.f, 0.f}, 1.f);
  // Handles must differ even when the new tween takes over the old one's storage; otherwise the
  // old handle could kill a tween it never started.
  EXPECT_FALSE(old == now);
  EXPECT_FALSE(old.IsActive());
  old.Kill();  // must not touch the new tween in the reused slot
  EXPECT_TRUE(now.IsActive());
  Frames(12);
  EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, BadInputIsLoggedAndHarmless) {
  LogCapture log;
  TweenHandle none = Tween::Move(nullptr, {1.f, 1.f, 1.f}, 1.f);
  EXPECT_TRUE(none.Empty());
  // Calls chained on an empty handle pass through without effect, so callers need no check after a
  // refused start.
  EXPECT_FALSE(none.SetEase(Ease::Linear).OnComplete([] {}).IsActive());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Move without a target object"));

  GameObject* go = Make("A");
  int completions = 0;
  Tween::Scale(go, 2.f, -1.f).OnComplete([&] { ++completions; });
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Scale duration is not a valid number of seconds"));
  // Without a getter and a setter there is nothing to animate, so the result is an empty handle.
  EXPECT_TRUE(Tween::Vec2To(go, nullptr, nullptr, {1.f, 1.f}, 1.f).Empty());
  GameObject* b = Make("B");
  Tween::Move(b, {1.f, 0.f, 0.f}, 1.f).Append(Tween::Scale(b, 1.f, 1.f));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Append on a tween that is not a sequence"));
  // One frame is enough for a tween of length 0 to reach its end and complete.
  Frames(1);
  EXPECT_EQ(completions, 1);  // the negative duration became 0
  EXPECT_EQ(go->GetTransform().LocalScale(), glm::vec3(2.f));
}
