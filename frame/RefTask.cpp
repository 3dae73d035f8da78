/*
 * Builds a task row from the cells the base stores first, and finds rows by task id.
 */
#include "frame/RefTask.h"

bool RefTask::LoadByLine(const TableRow& _value, int _line) {
  RefBase::LoadByLine(_value, _line);
  TaskId = GetInt("TaskId");
  TaskType = GetEnum<::TaskType>("TaskType");
  Condition = GetInt("Condition");
  // An unknown TaskType name is logged and still passes with the zero value.
  return LoadFailure().empty();
}

const RefTask* RefTask::GetRef(int32_t taskId) {
  if (const RefTask* r = cacheMap.Find(taskId)) return r;
  ll::LogError("error RefTask key:" + ll::ToText(taskId));
  return nullptr;
}

namespace {
const bool s_resetRegistered = (RegisterRefCacheReset([] { RefTask::cacheMap.clear(); }), true);
}  // namespace
