// TimeMgr: wall-clock functions (Unix time stamps, the local date-time text) and a listener of
// TimeUpdate that does nothing with it. Main thread only.
#pragma once
#include <cstdint>
#include <string>

#include "frame/Send.h"

class TimeMgr : public Singleton<TimeMgr> {
 public:
  // Registers OnTimeUpdate for TimeUpdate (the start-up sequence does not call it).
  void Init();
  // Removes it.
  void Clear();
  // Needs at least one payload item (fewer: a warning line); reads nothing of it.
  void OnTimeUpdate(const msg::TimeUpdate& data);

  // Time since 1970-01-01 00:00 UTC: seconds when `bflag`, else milliseconds, rounded to the
  // nearest whole number with halves going to the even neighbour.
  static int64_t GetTimeStamp(bool bflag);
  // The same rounding from a time given in 100-nanosecond ticks since 1970 (negative: before).
  static int64_t StampFromTicks(int64_t ticks, bool bflag);
  // The local date and time in the en-US default form ("12/23/2026 3:04:05 PM").
  static std::string GetTimeDesc();

  float curTime{0.f};
};
