// RefTask: one row of the task table ("refdata/task"), keyed by "TaskId": the kind of
// progress the task counts and the value that completes it.
#pragma once
#include <cstdint>
#include <string>

#include "frame/EconomyTypes.h"
#include "frame/RefBase.h"

class RefTask : public RefBase {
 public:
  static const char* ClassName() { return "RefTask"; }
  std::string GetFirstKeyName() const override { return "TaskId"; }
  // Reads TaskId, TaskType, Condition in this order.
  bool LoadByLine(const TableRow& _value, int _line) override;
  // The row with key `taskId`, or nullptr after the error line "error RefTask key:" + key.
  static const RefTask* GetRef(int32_t taskId);

  // Every loaded row, by TaskId, in table order.
  static inline RefCache<int32_t, RefTask> cacheMap;

  int32_t TaskId{0};
  ::TaskType TaskType{::TaskType::Nothing};
  int32_t Condition{0};

 protected:
  const char* RowClassName() const override { return ClassName(); }
};
