/*
 * Cuts the system clock's nanoseconds to 100-nanosecond ticks and rounds these to seconds or
 * milliseconds in integer arithmetic.
 */
#include "frame/TimeMgr.h"

#include <chrono>

#include "platform/core/DateTime.h"
#include "platform/core/Log.h"

void TimeMgr::Init() { Send::RegisterMsg<SendType::TimeUpdate, &TimeMgr::OnTimeUpdate>(this); }

void TimeMgr::Clear() { Send::UnregisterMsg<SendType::TimeUpdate, &TimeMgr::OnTimeUpdate>(this); }

void TimeMgr::OnTimeUpdate(const msg::TimeUpdate& /*data*/) {}

int64_t TimeMgr::StampFromTicks(int64_t ticks, bool bflag) {
  const int64_t unit = bflag ? 10'000'000 : 10'000;
  // Floor division, so that the remainder is in [0, unit) before and after 1970 alike.
  int64_t q = ticks / unit, r = ticks % unit;
  if (r < 0) {
    r += unit;
    --q;
  }
  // Doubling r compares it with half a unit without fractions, and on a tie only an odd q moves
  // up. In milliseconds, 25'000 ticks stay at 2, 35'000 give 4, and -15'000 (q -2, r 5'000) stay
  // at -2.
  if (2 * r > unit || (2 * r == unit && (q & 1) != 0)) ++q;
  return q;
}

int64_t TimeMgr::GetTimeStamp(bool bflag) {
  using namespace std::chrono;
  const int64_t ns = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
  return StampFromTicks(ns / 100, bflag);
}

std::string TimeMgr::GetTimeDesc() { return ll::DateTime::NowLocal().ToText(); }
