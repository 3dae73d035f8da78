// Tasks on the fixture table: progress by TaskType, permanent completion announced once,
// completion at start-up, unknown ids.
#include "tests/economy/EconomyTestUtil.h"

namespace {
using econtest::Msg;
using econtest::Recorder;

// Checks how TaskMgr turns stored progress into completed tasks. ScoreMgr and SignMgr store a
// value and send TaskValueChange with its key; TaskMgr, listening since Init, compares the value
// with the condition of the tasks of that type and sends TaskComplete for those newly reached.
// Start loads the table before the Init calls, since the task and sign-in lists are built from it.
class TaskMgrTest : public econtest::EconomyTest {
 protected:
  TaskMgr& t() { return TaskMgr::Instance(); }
  void Start() {
    econtest::LoadFixtureSignAndTask();
    CurrencyMgr::Instance().Init();
    ScoreMgr::Instance().Init();
    t().Init();
    SignMgr::Instance().Init();
  }
};

TEST_F(TaskMgrTest, FreshStartAllTasksDoing) {
  Start();
  ASSERT_EQ(t().taskInfoList.size(), 5u);
  for (const TaskInfo& info : t().taskInfoList) EXPECT_EQ(info.taskState, TaskState::Doing);
  EXPECT_EQ(t().taskInfoList[0].CompleteKey(), "TaskComplete1");
  EXPECT_FALSE(t().TaskHasComplete(1));
}

TEST_F(TaskMgrTest, SignInTaskCompletesOnTheThirdSignInOnce) {
  Start();
  Recorder rec({SendType::TaskComplete});
  for (int day = 1; day <= 4; ++day) {
    // Days 1 to 4 fall on 4 to 7 March, because only one sign-in is accepted per date. The fourth
    // raises the progress to 4 without a second TaskComplete.
    ll::SetNowOverride(ll::DateTime{2026, 3, 3 + day, 10, 0, 0});
    SignMgr::Instance().RefreshList();
    SignMgr::Instance().TrySign(day);
    EXPECT_EQ(t().TaskHasComplete(1), day >= 3) << day;
  }
  EXPECT_EQ(rec.msgs(), (std::vector<Msg>{{SendType::TaskComplete, {"1"}}}));
  EXPECT_EQ(LocalSave::GetInt("TaskComplete1", -1), 1);
  EXPECT_EQ(t().GetTaskInfo(1)->CurValue(), 4);
}

TEST_F(TaskMgrTest, BestScoreFeedsEveryTaskOfItsType) {
  Start();
  Recorder rec({SendType::TaskComplete});
  // Two tasks share the BestScore type. 45 reaches 40 but not 50, so task 5 completes before task
  // 2, and the second score does not announce task 5 again.
  ScoreMgr::Instance().SetScore(45);
  EXPECT_TRUE(t().TaskHasComplete(5));   // condition 40
  EXPECT_FALSE(t().TaskHasComplete(2));  // condition 50
  ScoreMgr::Instance().SetScore(50);
  EXPECT_TRUE(t().TaskHasComplete(2));
  EXPECT_EQ(rec.msgs(), (std::vector<Msg>{{SendType::TaskComplete, {"5"}}, {SendType::TaskComplete, {"2"}}}));
}

TEST_F(TaskMgrTest, TaskValueChangeWritesTheTypeKeyAndRefreshes) {
  Start();
  t().TaskValueChange(TaskType::GameTimes, 9);
  EXPECT_EQ(LocalSave::GetInt("GameTimes", -1), 9);
  EXPECT_EQ(t().GetTaskInfo(4)->CurValue(), 9);
  EXPECT_FALSE(t().TaskHasComplete(4));
  t().TaskValueChange(TaskType::GameTimes, 10);
  EXPECT_TRUE(t().TaskHasComplete(4));
  t().TaskValueChange(TaskType::GameTimes, 3);  // completion is permanent
  EXPECT_TRUE(t().TaskHasComplete(4));
  // Progress and completion are kept apart: the value drops to 3, below the condition of 10, while
  // the task stays complete.
  EXPECT_EQ(t().GetTaskInfo(4)->CurValue(), 3);
}

TEST_F(TaskMgrTest, StoredProgressCompletesDuringInit) {
  LocalSave::SetInt("GradeNum", 7);
  econtest::LoadFixtureSignAndTask();
  // The Recorder has to exist before Init, since the completion is announced from within it.
  Recorder rec({SendType::TaskComplete});
  t().Init();
  EXPECT_TRUE(t().TaskHasComplete(3));
  EXPECT_EQ(rec.msgs(), (std::vector<Msg>{{SendType::TaskComplete, {"3"}}}));
  rec.Clear();
  t().InitList();  // already complete: not announced again
  EXPECT_TRUE(rec.msgs().empty());
}

TEST_F(TaskMgrTest, UnknownTaskIsReported) {
  Start();
  EXPECT_FALSE(t().TaskHasComplete(12));
  EXPECT_TRUE(log.Contains(ll::LogLevel::Error, "taskinfo is null:12"));
  EXPECT_EQ(t().GetTaskInfo(12), nullptr);
}

TEST_F(TaskMgrTest, ClearStopsRefreshing) {
  Start();
  t().Clear();
  // 100 would satisfy the condition of 50, so an unfinished task 2 shows that the message no
  // longer reaches TaskMgr.
  ScoreMgr::Instance().SetScore(100);
  EXPECT_FALSE(t().TaskHasComplete(2));
}

}  // namespace
