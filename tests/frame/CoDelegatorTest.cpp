/*
 * Checks that routines can be started and stopped through static calls that run them on one shared
 * scene object. The first start creates that object if the scene has none, and the routines live
 * as long as it does. Each test starts endless loops that record a step per frame, and a counter
 * shows when a loop has been destroyed. Stopping by handle, name or routine object, scene changes
 * and a second component are judged by these two records.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "frame/CoDelegator.h"
#include "frame/Registration.h"
#include "platform/core/Log.h"
#include "platform/routine/RoutineRunner.h"
#include "platform/scene/Frame.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "tests/platform/SceneFixture.h"

namespace {
using Steps = std::vector<std::string>;

// Lives inside the coroutine, so its destructor runs when the coroutine is destroyed. As the loops
// never end on their own, the count rises only for routines that were stopped or lost their
// object.
struct Guard {
  int* count;
  ~Guard() { ++*count; }
};

// The id is taken by value because the coroutine outlives the calling expression and keeps its own
// copy. The two pointers must stay valid for as long as the loop exists, which is why they point
// to fixture members.
ll::Routine Loop(Steps* steps, std::string id, int* destroyed) {
  Guard g{destroyed};
  for (;;) {
    steps->push_back(id);
    co_await ll::NextFrame{};
  }
}

class CoDelegatorTest : public ll::test::SceneFixture {
 protected:
  int Count(const std::string& id) const { return static_cast<int>(std::count(steps.begin(), steps.end(), id)); }
  Steps steps;
  int destroyed{0};
};
}  // namespace

// The first step is recorded inside StartRoutine, before any frame runs. Two frames then bring the
// count to 3.
TEST_F(CoDelegatorTest, StartCreatesTheRunnerObjectAndRunsTheFirstStepAtOnce) {
  ll::RoutineHandle h = CoDelegator::StartRoutine(Loop(&steps, "a", &destroyed));
  EXPECT_EQ(steps, (Steps{"a"}));
  ASSERT_NE(ll::Scene::Main().FindRoot("CoDelegator"), nullptr);
  EXPECT_NE(ll::Scene::Main().FindRoot("CoDelegator")->GetComponent<CoDelegator>(), nullptr);
  ll::RunFrame(0.1f);
  ll::RunFrame(0.1f);
  EXPECT_EQ(Count("a"), 3);
  EXPECT_TRUE(ll::RoutineRunner::Main().IsRunning(h));
}

// Stopping by name ends both routines called LoadSceneAsyn, which with the one stopped by handle
// makes 3 destroyed. The loop started directly on the runner has the same name but keeps going.
TEST_F(CoDelegatorTest, StopsByHandleByNameAndByRoutineObject) {
  ll::RoutineHandle byHandle = CoDelegator::StartRoutine(Loop(&steps, "h", &destroyed));
  CoDelegator::StartRoutine(Loop(&steps, "n1", &destroyed), "LoadSceneAsyn");
  CoDelegator::StartRoutine(Loop(&steps, "n2", &destroyed), "LoadSceneAsyn");
  ll::Routine kept = Loop(&steps, "r", &destroyed);
  CoDelegator::StartRoutine(kept, "other");
  // A routine of the same name that does not run on the CoDelegator is not its to stop.
  ll::RoutineHandle foreign = ll::RoutineRunner::Main().Start(Loop(&steps, "f", &destroyed), "LoadSceneAsyn");

  CoDelegator::StopRoutineEx(byHandle);
  CoDelegator::StopRoutineEx(std::string("LoadSceneAsyn"));
  EXPECT_EQ(destroyed, 3);
  // The test still holds this routine object, so the count of 4 shows that stopping destroys the
  // coroutine even while someone refers to it.
  CoDelegator::StopRoutineEx(kept);
  EXPECT_EQ(destroyed, 4);
  CoDelegator::StopRoutineEx(kept);  // again: nothing
  CoDelegator::StopRoutineEx(ll::RoutineHandle{});
  // Clearing the record leaves only the steps of the next frame, so any routine still running
  // would show beside f.
  steps.clear();
  ll::RunFrame(0.1f);
  EXPECT_EQ(steps, (Steps{"f"}));
  EXPECT_TRUE(ll::RoutineRunner::Main().IsRunning(foreign));
}

// The routine steps once at the start and once after the scene change, hence 2. Destroy takes
// effect only at the end of a frame, so one more frame has to run before the counts are checked.
TEST_F(CoDelegatorTest, RoutinesEndWithTheObjectAndSurviveASceneChange) {
  ll::GameObject* launch = ll::Scene::Main().CreateObject("Launch");
  launch->AddComponent<CoDelegator>();
  launch->DontDestroyOnLoad();
  ll::RoutineHandle h = CoDelegator::StartRoutine(Loop(&steps, "a", &destroyed));
  ll::Scene::Main().UnloadSceneObjects();  // a scene change keeps the start-up object
  ll::RunFrame(0.1f);
  EXPECT_EQ(Count("a"), 2);
  ll::Scene::Main().Destroy(launch);
  ll::RunFrame(0.1f);  // removed at the end of this frame: its routines go with it
  EXPECT_EQ(destroyed, 1);
  EXPECT_FALSE(ll::RoutineRunner::Main().IsRunning(h));
  EXPECT_EQ(ll::RoutineRunner::Main().Count(), 0);
}

// The newcomer gives way and takes only itself down. A destroyed count of 0 and three steps show
// that cleaning up the duplicate does not stop routines owned by the first.
TEST_F(CoDelegatorTest, ASecondComponentDestroysItselfAndLeavesTheRoutinesOfTheFirst) {
  CoDelegator::StartRoutine(Loop(&steps, "a", &destroyed));
  ll::LogCapture log;
  ll::GameObject* dup = ll::Scene::Main().CreateObject("Dup");
  // The returned pointer is not kept, because the component destroys itself as a duplicate.
  dup->AddComponent<CoDelegator>();
  EXPECT_TRUE(log.Contains(ll::LogLevel::Warning, "has instance destory CoDelegator"));
  ll::RunFrame(0.1f);
  ll::RunFrame(0.1f);
  EXPECT_EQ(destroyed, 0);
  EXPECT_EQ(Count("a"), 3);
}

// The type has to be registered before the registry can create it by name, which is how a template
// builds its components.
TEST_F(CoDelegatorTest, TemplatesCanNameIt) {
  RegisterFrameComponents();
  ASSERT_TRUE(ll::ComponentRegistry::Has("CoDelegator"));
  std::unique_ptr<ll::Component> c = ll::ComponentRegistry::Create("CoDelegator");
  EXPECT_NE(dynamic_cast<CoDelegator*>(c.get()), nullptr);
  EXPECT_STREQ(c->TypeName(), "CoDelegator");
}
