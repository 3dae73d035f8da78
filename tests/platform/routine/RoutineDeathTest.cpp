#include <gtest/gtest.h>

#include "platform/core/Assert.h"
#include "platform/routine/Routine.h"
#include "platform/routine/RoutineRunner.h"
#include "platform/scene/Frame.h"
#include "platform/scene/Scene.h"
#include "tests/platform/SceneFixture.h"

using namespace ll;

namespace {

// A faulty awaitable: it files its routine's frame for the next frame twice, once under its
// own routine and once under another one's, so the runner would resume that frame twice.
struct FileTwice {
  RoutineHandle other;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle frame) const noexcept {
    detail::SuspendNextFrame(frame.promise().slot, frame);
    detail::SuspendNextFrame(other, frame);
  }
  void await_resume() const noexcept {}
};

Routine Forever(int* steps) {
  for (;;) {
    ++*steps;
    co_await NextFrame{};
  }
}

Routine FilesTwiceThenRuns(RoutineHandle other, int* steps) {
  co_await FileTwice{other};
  for (;;) {
    ++*steps;
    co_await NextFrame{};
  }
}

class RoutineDeathTest : public ll::test::SceneFixture {
 protected:
  void SetUp() override {
    if (!LL_ASSERTS_ON) GTEST_SKIP() << "asserts are compiled out in this build";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    SceneFixture::SetUp();
  }
};

// Starts a routine and one that files its frame also under the first one's entry, then runs
// frames until the runner would resume that frame a second time.
void RunTheFaultyPair() {
  int victimSteps = 0, faultySteps = 0;
  RoutineHandle victim = RoutineRunner::Main().Start(Forever(&victimSteps));
  RoutineRunner::Main().Start(FilesTwiceThenRuns(victim, &faultySteps));
  for (int i = 0; i < 3; ++i) RunFrame(0.1f);
}

TEST_F(RoutineDeathTest, AFrameResumedTwiceAborts) {
  EXPECT_DEATH(RunTheFaultyPair(), "assertion failed: .*a routine frame resumed through another routine's entry");
}

// The same two routines without the faulty awaitable run side by side: the check fires on the
// fault, not on two routines resumed in one frame.
TEST_F(RoutineDeathTest, TwoRoutinesDueInOneFrameAreFine) {
  int a = 0, b = 0;
  RoutineRunner::Main().Start(Forever(&a));
  RoutineRunner::Main().Start(Forever(&b));
  for (int i = 0; i < 3; ++i) RunFrame(0.1f);
  EXPECT_EQ(a, 4);
  EXPECT_EQ(b, 4);
}

}  // namespace
