// Tasks on the fixture table: progress by TaskType, permanent completion announced once,
// completion at start-up, unknown ids.
#include "tests/economy/EconomyTestUtil.h"

namespace {
using econtest::Msg;
using econtest::Recorder;

class TaskMgrTest : public econtest::EconomyTest {
 protected:
  TaskMgr& Mgr() { return TaskMgr::Instance(); }
  // ScoreMgr and SignMgr are started as well because their changes drive the task progress in
  // these tests.
  void Start() {
    econtest::LoadFixtureSignAndTask();
    CurrencyMgr::Instance().Init();
    ScoreMgr::Instance().Init();
    Mgr().Init();
    SignMgr::Instance().Init();
  }
};

TEST_F(TaskMgrTest, FreshStartAllTasksDoing) {
  Start();
  ASSERT_EQ(Mgr().taskInfoList.size(), 5u);
  for (const TaskInfo& info : Mgr().taskInfoList) EXPECT_EQ(info.taskState, TaskState::Doing);
  EXPECT_EQ(Mgr().taskInfoList[0].CompleteKey(), "TaskComplete1");
  EXPECT_FALSE(Mgr().TaskHasComplete(1));
}

// The task needs three sign-ins. The fourth still raises its value to 4, but the message is sent
// only on the step from 2 to 3.
TEST_F(TaskMgrTest, SignInTaskCompletesOnTheThirdSignInOnce) {
  Start();
  Recorder rec({SendType::TaskComplete});
  for (int day = 1; day <= 4; ++day) {
    // Each round moves to a new date, from 4 to 7 March, because a second sign-in on the same day
    // would be refused.
    ll::SetNowOverride(ll::DateTime{2026, 3, 3 + day, 10, 0, 0});
    SignMgr::Instance().RefreshList();
    SignMgr::Instance().TrySign(day);
    EXPECT_EQ(Mgr().TaskHasComplete(1), day >= 3) << day;
  }
  EXPECT_EQ(rec.Msgs(), (std::vector<Msg>{{SendType::TaskComplete, {"1"}}}));
  EXPECT_EQ(LocalSave::GetInt("TaskComplete1", -1), 1);
  EXPECT_EQ(Mgr().GetTaskInfo(1)->CurValue(), 4);
}

// One new best is checked against both tasks of this type: 45 meets 40 but not 50. The messages
// follow the order of completion and not the ids, so task 5 comes before task 2.
TEST_F(TaskMgrTest, BestScoreFeedsEveryTaskOfItsType) {
  Start();
  Recorder rec({SendType::TaskComplete});
  ScoreMgr::Instance().SetScore(45);
  EXPECT_TRUE(Mgr().TaskHasComplete(5));   // condition 40
  EXPECT_FALSE(Mgr().TaskHasComplete(2));  // condition 50
  ScoreMgr::Instance().SetScore(50);
  EXPECT_TRUE(Mgr().TaskHasComplete(2));
  EXPECT_EQ(rec.Msgs(), (std::vector<Msg>{{SendType::TaskComplete, {"5"}}, {SendType::TaskComplete, {"2"}}}));
}

// The value passed in replaces the stored one and is not added to it. Once 10 has completed the
// task, a later 3 lowers CurValue but leaves the completion in place.
TEST_F(TaskMgrTest, TaskValueChangeWritesTheTypeKeyAndRefreshes) {
  Start();
  Mgr().TaskValueChange(TaskType::GameTimes, 9);
  EXPECT_EQ(LocalSave::GetInt("GameTimes", -1), 9);
  EXPECT_EQ(Mgr().GetTaskInfo(4)->CurValue(), 9);
  EXPECT_FALSE(Mgr().TaskHasComplete(4));
  Mgr().TaskValueChange(TaskType::GameTimes, 10);
  EXPECT_TRUE(Mgr().TaskHasComplete(4));
  Mgr().TaskValueChange(TaskType::GameTimes, 3);  // completion is permanent
  EXPECT_TRUE(Mgr().TaskHasComplete(4));
  EXPECT_EQ(Mgr().GetTaskInfo(4)->CurValue(), 3);
}

// Init compares stored values with the conditions right away, so the recorder must exist before it
// runs. The second InitList finds the completion already recorded and sends nothing.
TEST_F(TaskMgrTest, StoredProgressCompletesDuringInit) {
  LocalSave::SetInt("GradeNum", 7);
  econtest::LoadFixtureSignAndTask();
  Recorder rec({SendType::TaskComplete});
  Mgr().Init();
  EXPECT_TRUE(Mgr().TaskHasComplete(3));
  EXPECT_EQ(rec.Msgs(), (std::vector<Msg>{{SendType::TaskComplete, {"3"}}}));
  rec.Clear();
  Mgr().InitList();  // already complete: not announced again
  EXPECT_TRUE(rec.Msgs().empty());
}

// An unknown id counts as not complete and is logged, while GetTaskInfo gives null.
TEST_F(TaskMgrTest, UnknownTaskIsReported) {
  Start();
  EXPECT_FALSE(Mgr().TaskHasComplete(12));
  EXPECT_TRUE(log.Contains(ll::LogLevel::Error, "taskinfo is null:12"));
  EXPECT_EQ(Mgr().GetTaskInfo(12), nullptr);
}

// After Clear the manager no longer reacts to score changes, so a best of 100 does not complete
// the task that needs 50.
TEST_F(TaskMgrTest, ClearStopsRefreshing) {
  Start();
  Mgr().Clear();
  ScoreMgr::Instance().SetScore(100);
  EXPECT_FALSE(Mgr().TaskHasComplete(2));
}

}  // namespace
