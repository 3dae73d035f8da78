#include "economy/TaskInfo.h"

#include "frame/LocalSave.h"
#include "frame/RefTask.h"
#include "frame/Send.h"
#include "platform/core/Format.h"

LL_STORED_KEYS(TaskInfo::TASK_COMPLETE)

TaskInfo::TaskInfo(const RefTask* _refTask) : refTask(_refTask), m_complete(CompleteKey(), false) { Refresh(); }

std::string TaskInfo::CompleteKey() const { return TASK_COMPLETE.With(ll::ToText(refTask ? refTask->TaskId : 0)); }

void TaskInfo::Refresh() {
  if (!refTask) return;  // a task without its table row (the table load logged it)
  taskState = m_complete.Load() ? TaskState::Complete : TaskState::Doing;
  // The progress key is shared by every task of the type and written by its producers
  // (TaskMgr::TaskValueChange, SignMgr, ScoreMgr): read afresh, never held in a field.
  SetCurValue(LocalSave::GetInt(refTask->TaskType, 0));
}

void TaskInfo::SetCurValue(int32_t value) {
  m_curValue = value;
  if (refTask && taskState == TaskState::Doing && refTask->Condition <= value) CompleteTask();
}

void TaskInfo::CompleteTask() {
  if (!refTask) return;  // a task without its table row (the table load logged it)
  m_complete.Set(true);
  Refresh();
  Send::SendMsg<SendType::TaskComplete>({refTask->TaskId});
}
