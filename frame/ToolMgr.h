// ToolMgr: colour parsing, integer interpolation, random picks, delayed calls and the
// minutes:seconds text. The functions are static (ToolMgr::HexToColor(...)); the class is a
// plain singleton like every manager. Main thread only.
#pragma once
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "frame/Singleton.h"
#include "platform/routine/Routine.h"

class ToolMgr : public Singleton<ToolMgr> {
 public:
  // An HTML colour text as (r, g, b, a) in 0..1: "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or a
  // colour name ("red", "white", ...). On failure logs "Hex " + hex + " To Color Failed!" and
  // gives (0, 0, 0, 0).
  static glm::vec4 HexToColor(std::string_view hex);

  // a when t <= 0 or t is not a number, b when t >= 1, else a + (b - a) * t truncated toward
  // zero (the product in single precision; never outside [a, b], never overflowing).
  static int32_t Lerp(int32_t a, int32_t b, float t);
  // The same for 64-bit integers (the product in double precision).
  static int64_t Lerp(int64_t a, int64_t b, float t);

  // Empty list: logs "getrandom list is null", 0. One element: it. Otherwise a uniform integer
  // between the first two elements, both included.
  static int32_t RandomRange(const std::vector<int32_t>& list);
  // Uniform integer in [min, max) (min when max <= min), from ll::Random::Main().
  static int32_t Range(int32_t min, int32_t max);
  // Uniform integer in [min, max], both included (the bounds in either order).
  static int32_t RangeWithMax(int32_t min, int32_t max);
  // True when a uniform number in [0, 1] is at least 0.5.
  static bool RangeTrueOrFalse();

  // Calls `callBack` (when not empty) after `delayTime` seconds of game time, from a routine
  // on CoDelegator; returns the routine's handle.
  static ll::RoutineHandle DelayCallBack(std::function<void()> callBack, float delayTime);

  // "--:--" for 0 without containZero, else "MM:SS" of the whole seconds (75.9 -> "01:15",
  // 3600 -> "60:00"); negative or not-a-number input reads as 0.
  static std::string GetTimeDesc(float _second, bool containZero);
};
