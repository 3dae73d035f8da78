/*
 * Follows one task's stored progress and marks it complete when the condition is met. Refresh,
 * SetCurValue and CompleteTask call each other, and the stored completion flag ends that cycle.
 */
#include "economy/TaskInfo.h"

#include "frame/LocalSave.h"
#include "frame/RefTask.h"
#include "frame/Send.h"
#include "platform/core/Format.h"

TaskInfo::TaskInfo(const RefTask* _refTask) : refTask(_refTask) { Refresh(); }

std::string TaskInfo::CompleteKey() const { return "TaskComplete" + ll::ToText(refTask ? refTask->TaskId : 0); }

void TaskInfo::Refresh() {
  if (!refTask) return;
  taskState = LocalSave::GetBool(CompleteKey(), false) ? TaskState::Complete : TaskState::Doing;
  SetCurValue(LocalSave::GetInt(refTask->TaskType, 0));
}

void TaskInfo::SetCurValue(int32_t value) {
  m_curValue = value;
  if (refTask && taskState == TaskState::Doing && refTask->Condition <= value) CompleteTask();
}

void TaskInfo::CompleteTask() {
  if (!refTask) return;
  // Stored before Refresh, which then reads Complete, so SetCurValue does not call back here.
  LocalSave::SetBool(CompleteKey(), true);
  Refresh();
  // Sent last because a listener may rebuild the list holding this record; no member may be
  // touched afterwards.
  Send::SendMsg(SendType::TaskComplete, {refTask->TaskId});
}
