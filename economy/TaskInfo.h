// TaskInfo: the live record of one task row. Its progress is the stored number of its
// TaskType; it completes, permanently and once, when that number reaches the row's Condition.
// Main thread only.
#pragma once
#include <cstdint>
#include <string>

#include "frame/EconomyTypes.h"
#include "frame/LocalSave.h"

class RefTask;

class TaskInfo {
 public:
  // One bool per task, by TaskId in decimal ("TaskComplete12").
  static constexpr ll::StoredKey TASK_COMPLETE{"TaskComplete{}", ll::StoredType::Bool, 0, 0, 1};

  // Binds the row and refreshes at once (which may complete the task).
  explicit TaskInfo(const RefTask* _refTask);

  // taskState from the stored "TaskComplete<id>", then CurValue from the stored progress of
  // the row's TaskType.
  void Refresh();
  int32_t CurValue() const { return m_curValue; }
  // Stores the value; a task still Doing whose Condition is reached completes.
  void SetCurValue(int32_t value);
  // Stores "TaskComplete<id>" = true, refreshes, then sends TaskComplete (TaskId).
  void CompleteTask();
  // "TaskComplete" + TaskId in decimal.
  std::string CompleteKey() const;

  const RefTask* refTask{nullptr};
  TaskState taskState{TaskState::Doing};

 private:
  int32_t m_curValue{0};
  Persisted<bool> m_complete;
};
