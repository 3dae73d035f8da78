/*
 * Drives coroutine routines through the main runner one simulated frame at a time and compares
 * what their bodies logged with the expected order. Small coroutine factories append to a step
 * log, write a frame number or hold a guard that counts frame destructions. A test calls Start,
 * which runs the body up to its first wait, then advances frames and checks the log, the handles
 * and the number of live routines. Routines receive raw pointers to the test's log, counters and
 * flags, so those objects have to outlive the routine's last step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/routine/Routine.h"
#include "platform/routine/RoutineRunner.h"
#include "platform/scene/Frame.h"
#include "platform/scene/Scene.h"
#include "tests/platform/SceneFixture.h"

using namespace ll;

namespace {
// Expected frame numbers follow from this step: at time scale 1, a wait of 0.5 seconds ends in
// frame 5. A different step means recalculating the timing tables below.
constexpr float kDt = 0.1f;
using Steps = std::vector<std::string>;

// Counts destructions, to see that stopping a routine destroys its frame.
struct Guard {
  // Not owned; the counter must still exist when the coroutine frame holding this guard is
  // destroyed.
  int* count;
  ~Guard() { ++*count; }
};

// The id is taken by value because the coroutine frame keeps its own copy across the wait; a
// reference to the caller's temporary string would dangle after Start returns.
Routine TwoSteps(Steps* log, std::string id) {
  log->push_back(id + "1");
  co_await NextFrame{};
  log->push_back(id + "2");
}

// Logs before each wait, so the last entry is followed by one more wait. With steps = 3 the
// entries fall at the start, in frame 1 and in frame 2, and the routine ends in frame 3.
Routine Ticker(Steps* log, std::string id, int steps) {
  for (int i = 0; i < steps; ++i) {
    log->push_back(id);
    co_await NextFrame{};
  }
}

Routine AfterSeconds(int* frameOut, float seconds) {
  co_await WaitSeconds{seconds};
  *frameOut = static_cast<int>(Clock::Main().FrameCount());
}

// The awaited routine is a by-value parameter, so it lives in this coroutine's frame for as long
// as the wait lasts. The id is logged only when that routine has finished, which makes the log
// show the moment of resumption.
Routine Marker(Steps* log, std::string id, Routine wait) {
  co_await wait;
  log->push_back(id);
}

// A wait of 100 seconds is 1000 frames at the usual step, more than the tests here run. The guard
// therefore fires only when the routine is stopped or the runner is reset.
Routine Guarded(int* destroyed, Steps* log) {
  Guard g{destroyed};
  log->push_back("in");
  co_await WaitSeconds{100.f};
  log->push_back("never");
}

Routine Leaf(Steps* log, int* destroyed) {
  Guard g{destroyed};
  log->push_back("leaf1");
  co_await NextFrame{};
  log->push_back("leaf2");
}
// Holds a guard of its own besides the leaf's, so a full run adds two to the counter: one when the
// leaf finishes and one when this body ends after its 0.2 second wait.
Routine Middle(Steps* log, int* destroyed) {
  Guard g{destroyed};
  log->push_back("mid1");
  co_await Leaf(log, destroyed);
  log->push_back("mid2");
  co_await WaitSeconds{0.2f};
  log->push_back("mid3");
}
Routine Outer(Steps* log, int* destroyed) {
  log->push_back("out1");
  co_await Middle(log, destroyed);
  log->push_back("out2");
}
// The co_return is what makes this function a coroutine although it never waits; without it the
// function would not return a Routine at all.
Routine Instant(Steps* log) {
  log->push_back("instant");
  co_return;
}
Routine CallsInstant(Steps* log) {
  log->push_back("before");
  co_await Instant(log);
  log->push_back("after");
}

// Starts a routine from its Update, like game components do.
class Starter : public Component {
 public:
  LL_COMPONENT(Starter)
  Steps* log{nullptr};
  // Limits the start to the first Update; otherwise each frame would add another routine and the
  // log would not stay at one pair of steps.
  bool done{false};
  void Update() override {
    if (done) return;
    done = true;
    RoutineRunner::Main().Start(TwoSteps(log, "u"));
  }
};

// The log is a member, so its address stays valid through all frames of a test, and since gtest
// builds a new fixture for each test, each one begins with an empty log.
class RoutineTest : public test::SceneFixture {
 protected:
  static void Frames(int n, float dt = kDt) { RunFrames(n, dt); }
  static RoutineRunner& Runner() { return RoutineRunner::Main(); }
  Steps log;
};
}  // namespace

// ---- timing ---------------------------------------------------------------------------------

TEST_F(RoutineTest, FirstStepRunsAtStartAndTheRestAtTheNextFrame) {
  RoutineHandle h = Runner().Start(TwoSteps(&log, "a"));
  EXPECT_EQ(log, (Steps{"a1"}));
  EXPECT_TRUE(Runner().IsRunning(h));
  Frames(1);
  EXPECT_EQ(log, (Steps{"a1", "a2"}));
  EXPECT_FALSE(Runner().IsRunning(h));
  // The entry is gone as soon as the body returns, with no extra frame for cleanup.
  EXPECT_EQ(Runner().Count(), 0);
}

TEST_F(RoutineTest, StartedDuringUpdateDoesNotResumeInTheSameFrame) {
  GameObject* go = Scene::Main().CreateObject("S");
  go->AddComponent<Starter>()->log = &log;
  Frames(1);  // Update starts it; the Routines stage of this frame must not resume it
  EXPECT_EQ(log, (Steps{"u1"}));
  Frames(1);
  EXPECT_EQ(log, (Steps{"u1", "u2"}));
}

TEST_F(RoutineTest, DueRoutinesResumeInTheOrderTheyBeganWaiting) {
  Runner().Start(Ticker(&log, "A", 3));
  Runner().Start(Ticker(&log, "B", 3));
  Runner().Start(Ticker(&log, "C", 3));
  // The starts log one round and the two frames log two more, nine entries in all. The tickers are
  // still in their last wait afterwards, and they end silently during the single frame of the next
  // part.
  Frames(2);
  EXPECT_EQ(log, (Steps{"A", "B", "C", "A", "B", "C", "A", "B", "C"}));

  // Different kinds of wait, all due in the same frame: still the order of waiting.
  log.clear();
  // False at the start, so that WaitUntil really suspends and takes its place in the waiting order
  // ahead of the other two.
  bool flag = false;
  // The outer lambda captures nothing and gets the flag as a parameter. A coroutine's parameters
  // are copied into its frame, whereas captures stay in the lambda object, which dies at the end
  // of this statement, before the routine resumes.
  Runner().Start(Marker(&log, "until", [](bool* f) -> Routine { co_await WaitUntil{[f] { return *f; }}; }(&flag)));
  Runner().Start(Marker(&log, "seconds", []() -> Routine { co_await WaitSeconds{0.1f}; }()));
  Runner().Start(Marker(&log, "next", []() -> Routine { co_await NextFrame{}; }()));
  flag = true;
  Frames(1);
  EXPECT_EQ(log, (Steps{"until", "seconds", "next"}));
}

TEST_F(RoutineTest, WaitSecondsCountsGameTime) {
  struct Case {
    float timeScale;
    float seconds;
    int frame;  // frame of resumption after the start frame; -1: not within 30 frames
  };
  // The scaled step decides the frame. At scale 0.5 a frame adds 0.05 seconds, so 0.5 seconds need
  // 10 frames; at scale 2 it adds 0.2, so the third frame, at 0.6, is the first past 0.5. Waits of
  // 0 and 0.05 seconds both take one frame, and at scale 0 game time stands still.
  const Case cases[] = {{1.f, 0.5f, 5},   {1.f, 0.f, 1},  {1.f, 0.05f, 1},
                        {0.5f, 0.5f, 10}, {2.f, 0.5f, 3}, {0.f, 0.1f, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "scale " << c.timeScale << " seconds " << c.seconds);
    // Ends routines left over from the case before, which hold a pointer to that iteration's local
    // result.
    ResetEverything();
    Clock::Main().SetTimeScale(c.timeScale);
    const int64_t start = Clock::Main().FrameCount();
    int resumed = -1;
    Runner().Start(AfterSeconds(&resumed, c.seconds));
    EXPECT_EQ(resumed, -1);
    Frames(30);
    // The routine stores an absolute frame number, so the start frame is subtracted; a value still
    // at -1 passes through as "did not resume".
    EXPECT_EQ(resumed < 0 ? -1 : resumed - static_cast<int>(start), c.frame);
  }
}

TEST_F(RoutineTest, ManyTimedWaitsResumeEachAtItsOwnFrame) {
  constexpr int kCount = 500;
  // Sized once and never grown, because each routine holds a pointer to its own element and a
  // reallocation would invalidate them.
  std::vector<int> resumed(kCount, -1);
  const int start = static_cast<int>(Clock::Main().FrameCount());
  // Multiplying by 7 modulo 23 mixes the deadlines, so waits are not filed in the order they fall
  // due: the first five routines wait 0, 0.7, 1.4, 2.1 and 0.5 seconds. The longest wait is 22
  // frames, which the 25 frames below cover.
  for (int i = 0; i < kCount; ++i) Runner().Start(AfterSeconds(&resumed[i], 0.1f * static_cast<float>((i * 7) % 23)));
  Frames(25);
  for (int i = 0; i < kCount; ++i) {
    const int expected = std::max(1, (i * 7) % 23);  // a zero wait still takes one frame
    ASSERT_EQ(resumed[i] - start, expected) << "routine " << i;
  }
}

TEST_F(RoutineTest, WaitUntilContinuesAtOnceWhenTrueElseAtTheFirstTrueFrame) {
  int value = 5;
  Runner().Start(Marker(&log, "now", [](int* v) -> Routine { co_await WaitUntil{[v] { return *v >= 5; }}; }(&value)));
  EXPECT_EQ(log, (Steps{"now"}));
  Runner().Start(Marker(&log, "later", [](int* v) -> Routine { co_await WaitUntil{[v] { return *v >= 8; }}; }(&value)));
  // The value becomes 6, 7 and then 8, so the condition first holds in the third pass (i = 2). The
  // two passes after that show that the routine does not log a second time.
  for (int i = 0; i < 5; ++i) {
    ++value;
    Frames(1);
    if (i < 2) {
      EXPECT_EQ(log.size(), 1u);
    }
  }
  EXPECT_EQ(log, (Steps{"now", "later"}));
}

// ---- awaiting routines ----------------------------------------------------------------------

TEST_F(RoutineTest, NestedAwaitsRunChildrenInsideAndContinueWhenTheyFinish) {
  int destroyed = 0;
  RoutineHandle h = Runner().Start(Outer(&log, &destroyed));
  // One Start call goes down through all three bodies until the leaf suspends.
  EXPECT_EQ(log, (Steps{"out1", "mid1", "leaf1"}));
  Frames(1);  // the leaf ends and the middle goes on in the same frame, up to its timed wait
  EXPECT_EQ(log, (Steps{"out1", "mid1", "leaf1", "leaf2", "mid2"}));
  EXPECT_EQ(destroyed, 1);
  Frames(1);
  // The middle's 0.2 second wait began in the frame before, so this frame is only half of it; the
  // next one completes it and the outer routine finishes along with it.
  EXPECT_EQ(log.size(), 5u);
  Frames(1);
  EXPECT_EQ(log, (Steps{"out1", "mid1", "leaf1", "leaf2", "mid2", "mid3", "out2"}));
  EXPECT_EQ(destroyed, 2);
  EXPECT_FALSE(Runner().IsRunning(h));

  log.clear();
  Runner().Start(CallsInstant(&log));  // a child that never waits costs no frame
  EXPECT_EQ(log, (Steps{"before", "instant", "after"}));
}

TEST_F(RoutineTest, StoppingAParentDestroysTheNestedChildFrames) {
  int destroyed = 0;
  RoutineHandle h = Runner().Start(Outer(&log, &destroyed));
  EXPECT_TRUE(Runner().Stop(h));
  EXPECT_EQ(destroyed, 2);  // leaf and middle locals
  // A handle whose routine is gone is accepted and answered with false, so stopping twice is
  // harmless.
  EXPECT_FALSE(Runner().Stop(h));
  Frames(3);
  EXPECT_EQ(log, (Steps{"out1", "mid1", "leaf1"}));
}

TEST_F(RoutineTest, AwaitingAStartedRoutineWaitsUntilItEnds) {
  RoutineHandle a = Runner().Start(Ticker(&log, "a", 3));
  Runner().Start(Marker(&log, "after-a", [](RoutineHandle t) -> Routine { co_await t; }(a)));
  // Kept as a named local because its waiter awaits it through a pointer, and because the test
  // needs the handle that Start recorded in it.
  Routine b = Ticker(&log, "b", 10);
  Runner().Start(b);
  Runner().Start(Marker(&log, "after-b", [](Routine* r) -> Routine { co_await *r; }(&b)));
  // An empty handle counts as a routine that has already ended, so this marker logs within Start
  // and does not wait for a frame.
  Runner().Start(Marker(&log, "ended", [](RoutineHandle t) -> Routine { co_await t; }(RoutineHandle{})));
  EXPECT_EQ(log, (Steps{"a", "b", "ended"}));
  Frames(3);  // a ends in frame 3; its waiter resumes at frame 4
  EXPECT_EQ(std::count(log.begin(), log.end(), "after-a"), 0);
  Frames(1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "after-a"), 1);
  // With 10 steps this routine is still running after four frames, so only the stop can release
  // its waiter.
  Runner().Stop(b.StartedHandle());  // a stopped routine releases its waiters as well
  Frames(1);
  EXPECT_EQ(log.back(), "after-b");
}

// ---- stopping -------------------------------------------------------------------------------

TEST_F(RoutineTest, StopByHandleNameAndOwner) {
  int destroyed = 0;
  GameObject* owner = Scene::Main().CreateObject("Owner");
  GameObject* other = Scene::Main().CreateObject("Other");
  RoutineHandle byHandle = Runner().Start(Guarded(&destroyed, &log));
  Runner().Start(Guarded(&destroyed, &log), "load");
  Runner().Start(Guarded(&destroyed, &log), "load", owner);
  RoutineHandle keep = Runner().Start(Guarded(&destroyed, &log), "load", other);
  RoutineHandle owned = Runner().Start(Guarded(&destroyed, &log), "", owner);
  EXPECT_EQ(Runner().Count(), 5);

  EXPECT_TRUE(Runner().Stop(byHandle));
  EXPECT_EQ(destroyed, 1);
  // Both name and owner have to match: the unowned "load" and the one belonging to the other
  // object keep running.
  EXPECT_EQ(Runner().StopByName("load", owner), 1);
  EXPECT_EQ(destroyed, 2);
  EXPECT_EQ(Runner().StopByName("nothing"), 0);
  // Finds just the unnamed routine, since the owner's "load" was stopped two steps earlier.
  EXPECT_EQ(Runner().StopAllOf(owner), 1);
  EXPECT_FALSE(Runner().IsRunning(owned));
  EXPECT_EQ(Runner().StopByName("load"), 2);  // the unowned one and the one of `other`
  EXPECT_FALSE(Runner().IsRunning(keep));
  EXPECT_EQ(destroyed, 5);
  EXPECT_EQ(Runner().Count(), 0);
}

TEST_F(RoutineTest, DestroyedOwnerStopsTheRoutineAndFreesItsFrame) {
  int destroyed = 0;
  GameObject* owner = Scene::Main().CreateObject("Owner");
  RoutineHandle h = Runner().Start(Ticker(&log, "t", 100), "tick", owner);
  RoutineHandle g = Runner().Start(Guarded(&destroyed, &log), "guard", owner);
  Frames(2);
  Scene::Main().Destroy(owner);
  EXPECT_FALSE(Runner().IsRunning(h));  // at once, although the object is freed at frame end
  Frames(3);
  // One entry from the start and one from each of the two frames before the destruction; the three
  // later frames add none.
  EXPECT_EQ(std::count(log.begin(), log.end(), "t"), 3);
  EXPECT_FALSE(Runner().IsRunning(g));
  EXPECT_EQ(destroyed, 1);  // the sweep freed the far-off timed wait too
  EXPECT_EQ(Runner().Count(), 0);
}

TEST_F(RoutineTest, StartingWithAGoneOwnerRunsNothing) {
  GameObject* owner = Scene::Main().CreateObject("Owner");
  // Destroy leaves the memory in place until the frame ends, so the pointer can still be passed to
  // Start, which already treats the owner as gone and does not run even the first step.
  Scene::Main().Destroy(owner);
  RoutineHandle h = Runner().Start(TwoSteps(&log, "x"), "", owner);
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(Runner().IsRunning(h));
}

TEST_F(RoutineTest, StopsAndStartsDuringResumptionAreSafe) {
  // Declared ahead of both routines and passed by address: the killer has to begin waiting first
  // to be resumed first, which is before the victim's handle exists.
  RoutineHandle victim;
  // The killer resumes first and stops the victim, due later in the same frame.
  Runner().Start([](Steps* l, RoutineHandle* v) -> Routine {
    co_await NextFrame{};
    RoutineRunner::Main().Stop(*v);
    l->push_back("killer");
    RoutineRunner::Main().Start(TwoSteps(l, "spawn"));  // first step now, second next frame
    l->push_back("killer-end");
  }(&log, &victim));
  victim = Runner().Start(Ticker(&log, "victim", 5));
  log.clear();
  Frames(1);
  // No "victim" entry appears although its wait was due in this frame, and "spawn1" sits between
  // the killer's entries because the nested Start runs the first step before it returns.
  EXPECT_EQ(log, (Steps{"killer", "spawn1", "killer-end"}));
  Frames(1);
  EXPECT_EQ(log, (Steps{"killer", "spawn1", "killer-end", "spawn2"}));

  // A routine that stops itself runs on to its next wait and ends there.
  log.clear();
  // Filled when Start returns; the body reads it only after its first wait, by which time the
  // assignment has been made.
  RoutineHandle self;
  self = Runner().Start([](Steps* l, RoutineHandle* s) -> Routine {
    co_await NextFrame{};
    // The handle reads as stopped at once, yet the body goes on: a coroutine that is executing
    // cannot be destroyed, so its frame has to last until it suspends again.
    EXPECT_TRUE(RoutineRunner::Main().Stop(*s));
    EXPECT_FALSE(RoutineRunner::Main().IsRunning(*s));
    l->push_back("self");
    co_await NextFrame{};
    l->push_back("self-never");
  }(&log, &self));
  Frames(3);
  EXPECT_EQ(log, (Steps{"self"}));
  EXPECT_EQ(Runner().Count(), 0);
}

TEST_F(RoutineTest, RoutineStopsItselfByNameWhileRunning) {
  Runner().Start(
      [](Steps* l) -> Routine {
        l->push_back("a");
        co_await NextFrame{};
        // Stopping by name can hit the routine that is making the call; as with a stop by handle,
        // the body continues to its next wait, so "b" is still logged.
        RoutineRunner::Main().StopByName("me");
        l->push_back("b");
        co_await NextFrame{};
        l->push_back("never");
      }(&log),
      "me");
  Frames(3);
  EXPECT_EQ(log, (Steps{"a", "b"}));
  EXPECT_EQ(Runner().Count(), 0);
}

TEST_F(RoutineTest, ResetStopsEverything) {
  int destroyed = 0;
  RoutineHandle h = Runner().Start(Guarded(&destroyed, &log));
  Runner().Start(Ticker(&log, "t", 50));
  ResetEverything();
  // Only the guarded routine carries a guard, so one destruction is expected although two routines
  // were running.
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(Runner().Count(), 0);
  EXPECT_FALSE(Runner().IsRunning(h));
  log.clear();
  Frames(2);
  EXPECT_TRUE(log.empty());
}

TEST_F(RoutineTest, StartRefusesWhatCannotRunAndSaysSo) {
  LogCapture capture;
  Routine r = TwoSteps(&log, "r");
  RoutineHandle h = Runner().Start(r, "twice");
  // Starting from a named Routine records the handle in it, which is how the second Start can
  // recognise it and return the same handle.
  EXPECT_EQ(r.StartedHandle(), h);
  EXPECT_EQ(Runner().Start(r, "twice"), h);  // same routine again: same handle, no second run
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "twice was started already"));
  EXPECT_EQ(log, (Steps{"r1"}));
  Routine empty;
  EXPECT_TRUE(Runner().Start(std::move(empty), "empty").Empty());
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "empty holds nothing to run"));
  Routine never = TwoSteps(&log, "n");  // never started: destroyed unrun
}
