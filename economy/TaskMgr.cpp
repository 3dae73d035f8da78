#include "economy/TaskMgr.h"

#include "frame/LocalSave.h"
#include "frame/RefTask.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"

LL_STORED_KEYS(TaskMgr::TASK_PROGRESS)

void TaskMgr::Init() {
  InitList();
  Send::RegisterMsg<SendType::TaskValueChange, &TaskMgr::OnTaskValueChange>(this);
}

void TaskMgr::Clear() { Send::UnregisterMsg<SendType::TaskValueChange, &TaskMgr::OnTaskValueChange>(this); }

void TaskMgr::InitList() {
  taskInfoList.clear();
  taskInfoList.reserve(RefTask::cacheMap.size());
  for (const auto& [key, row] : RefTask::cacheMap) taskInfoList.emplace_back(row.get());
}

void TaskMgr::OnTaskValueChange(const msg::TaskValueChange& data) {
  const TaskType type = data.type;
  // By index: a TaskComplete listener may rebuild the list while a record refreshes.
  for (size_t i = 0; i < taskInfoList.size(); ++i)
    if (taskInfoList[i].refTask && taskInfoList[i].refTask->TaskType == type) taskInfoList[i].Refresh();
}

void TaskMgr::TaskValueChange(TaskType taskType, int32_t value) {
  // Through LocalSave, not a Persisted field: the key is shared by every task of the type,
  // which each read it afresh (TaskInfo::Refresh).
  LocalSave::SetInt(taskType, value);
  Send::SendMsg<SendType::TaskValueChange>({taskType});
}

TaskInfo* TaskMgr::GetTaskInfo(int32_t taskId) {
  for (TaskInfo& info : taskInfoList)
    if (info.refTask && info.refTask->TaskId == taskId) return &info;
  return nullptr;
}

bool TaskMgr::TaskHasComplete(int32_t taskId) {
  const TaskInfo* info = GetTaskInfo(taskId);
  if (!info) {
    ll::LogError("taskinfo is null:" + ll::ToText(taskId));
    return false;
  }
  // Answers from the record's state as of its last refresh, without reading the save.
  return info->taskState == TaskState::Complete;
}
