// TaskMgr: one TaskInfo per task table row. A producer of progress writes the stored number of
// a TaskType and sends TaskValueChange; every task of that type re-reads it. Main thread only.
#pragma once
#include <cstdint>
#include <vector>

#include "economy/TaskInfo.h"
#include "frame/EconomyTypes.h"
#include "frame/LocalSave.h"
#include "frame/Send.h"
#include "frame/Singleton.h"

class TaskMgr : public Singleton<TaskMgr> {
 public:
  // The progress of the tasks of each TaskType, under the type's name ("GameTimes").
  static constexpr ll::StoredKey TASK_PROGRESS{"{}", ll::StoredType::Integer, 0,
                                               0,    ll::kStoredMax,          kEnumNameTexts<TaskType>};
  // InitList, then registers OnTaskValueChange for TaskValueChange. Called by Launch.
  void Init();
  // Removes the OnTaskValueChange listener.
  void Clear();
  // Rebuilds the list from RefTask::cacheMap in table order (each record refreshes itself).
  void InitList();
  // The listener: refreshes every record whose row has the TaskType of item 0.
  void OnTaskValueChange(const msg::TaskValueChange& data);
  // Writes `value` under the name of `taskType`, then sends TaskValueChange (taskType).
  void TaskValueChange(TaskType taskType, int32_t value);
  // The first record whose row has TaskId `taskId`, or nullptr.
  TaskInfo* GetTaskInfo(int32_t taskId);
  // Whether that task is Complete; for an unknown id the error "taskinfo is null:" + id, false.
  bool TaskHasComplete(int32_t taskId);

  std::vector<TaskInfo> taskInfoList;
};
