// Index: HexToColor (and its colour names), Lerp, random picks, DelayCallBack, GetTimeDesc.
#include "frame/ToolMgr.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "frame/CoDelegator.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace {

struct NamedColour {
  const char* name;
  // Packed as 0xRRGGBBAA, the layout FromRgba takes apart.
  uint32_t rgba;
};
// The colour names the HTML colour parser knows.
constexpr NamedColour kNames[] = {
    {"red", 0xFF0000FF},       {"cyan", 0x00FFFFFF},    {"blue", 0x0000FFFF},   {"darkblue", 0x0000A0FF},
    {"lightblue", 0xADD8E6FF}, {"purple", 0x800080FF},  {"yellow", 0xFFFF00FF}, {"lime", 0x00FF00FF},
    {"fuchsia", 0xFF00FFFF},   {"white", 0xFFFFFFFF},   {"silver", 0xC0C0C0FF}, {"grey", 0x808080FF},
    {"black", 0x000000FF},     {"orange", 0xFFA500FF},  {"brown", 0xA52A2AFF},  {"maroon", 0x800000FF},
    {"green", 0x008000FF},     {"olive", 0x808000FF},   {"navy", 0x000080FF},   {"teal", 0x008080FF},
    {"aqua", 0x00FFFFFF},      {"magenta", 0xFF00FFFF},
};

// Gives 0 to 15, or -1 for any other character, which ParseHtmlColour turns into a failed parse.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

glm::vec4 FromRgba(uint32_t v) {
  return glm::vec4(static_cast<float>((v >> 24) & 0xFF), static_cast<float>((v >> 16) & 0xFF),
                   static_cast<float>((v >> 8) & 0xFF), static_cast<float>(v & 0xFF)) /
         255.f;
}

// Writes `out` only on success. A text starting with '#' is judged by its digits alone and never
// falls through to the names.
bool ParseHtmlColour(std::string_view s, glm::vec4& out) {
  if (!s.empty() && s[0] == '#') {
    std::string_view d = s.substr(1);
    // At most eight digits pass, so the shifts below cannot push a digit out of the 32 bits of v.
    if (d.size() != 3 && d.size() != 4 && d.size() != 6 && d.size() != 8) return false;
    uint32_t v = 0;
    for (char c : d) {
      const int h = HexDigit(c);
      if (h < 0) return false;
      v = (v << 4) | static_cast<uint32_t>(h);
    }
    if (d.size() <= 4) {  // one digit per channel: "F" means "FF"
      uint32_t wide = 0;
      for (size_t i = 0; i < d.size(); ++i) {
        // Takes the digits from left to right, and times 17 doubles each one. "#F80" gives F, 8,
        // 0, then FF, 88, 00, so wide is 0xFF8800.
        const uint32_t nib = (v >> (4 * (d.size() - 1 - i))) & 0xF;
        wide = (wide << 8) | (nib * 17);
      }
      v = wide;
    }
    // Texts without an alpha digit become opaque: 0xFF8800 turns into 0xFF8800FF.
    if (d.size() == 3 || d.size() == 6) v = (v << 8) | 0xFF;
    out = FromRgba(v);
    return true;
  }
  for (const NamedColour& n : kNames)
    if (ll::EqualsIgnoreCase(s, n.name)) {
      out = FromRgba(n.rgba);
      return true;
    }
  return false;
}

// Both parameters are taken by value because the coroutine outlives the call that started it; a
// reference could dangle after the wait.
ll::Routine DelayRoutine(std::function<void()> callBack, float delayTime) {
  co_await ll::WaitSeconds{delayTime};
  if (callBack) callBack();
}

}  // namespace

glm::vec4 ToolMgr::HexToColor(std::string_view hex) {
  glm::vec4 c(0.f);
  if (!ParseHtmlColour(hex, c)) {
    ll::LogError("Hex " + std::string(hex) + " To Color Failed!");
    return glm::vec4(0.f);
  }
  return c;
}

int32_t ToolMgr::Lerp(int32_t a, int32_t b, float t) {
  if (!(t > 0.f)) return a;  // also not a number
  if (t >= 1.f) return b;
  // The difference is taken in 64 bits, since b - a can overflow 32. From 10 to 0 with t 0.39 the
  // step is -3.9, cut to -3, and the result is 7.
  const float step = static_cast<float>(static_cast<int64_t>(b) - a) * t;
  const int64_t r = static_cast<int64_t>(a) + static_cast<int64_t>(step);
  // The single-precision product is inexact for wide spans, so the clamp keeps the result between
  // a and b however it was rounded.
  return static_cast<int32_t>(std::clamp<int64_t>(r, std::min(a, b), std::max(a, b)));
}

int64_t ToolMgr::Lerp(int64_t a, int64_t b, float t) {
  if (!(t > 0.f)) return a;
  if (t >= 1.f) return b;
  // The difference of two 64-bit integers can need 65 bits, hence the 128-bit type here and in the
  // sum.
  const __int128 diff = static_cast<__int128>(b) - a;
  const double step = static_cast<double>(diff) * static_cast<double>(t);  // |step| < 2^64
  const __int128 r = static_cast<__int128>(a) + static_cast<__int128>(step);
  const __int128 lo = std::min(a, b), hi = std::max(a, b);
  return static_cast<int64_t>(r < lo ? lo : (r > hi ? hi : r));
}

int32_t ToolMgr::RandomRange(const std::vector<int32_t>& list) {
  if (list.empty()) {
    ll::LogError("getrandom list is null");
    return 0;
  }
  if (list.size() == 1) return list[0];
  return RangeWithMax(list[0], list[1]);
}

int32_t ToolMgr::Range(int32_t min, int32_t max) { return ll::Random::Main().Range(min, max); }

int32_t ToolMgr::RangeWithMax(int32_t min, int32_t max) {
  if (max < min) std::swap(min, max);
  // Range leaves its upper bound out, so 1 is added to include max.
  if (max < INT32_MAX) return ll::Random::Main().Range(min, max + 1);
  // [min, INT32_MAX]: max + 1 would overflow; draw from 64 random bits without bias.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min) + 1u;
  // The limit is a multiple of span, so the values below it fall equally on every remainder. Span
  // is at most 2^32, which makes a redraw very rare.
  const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  uint64_t r = ll::Random::Main().Next64();
  while (r >= limit) r = ll::Random::Main().Next64();
  return static_cast<int32_t>(static_cast<int64_t>(min) + static_cast<int64_t>(r % span));
}

bool ToolMgr::RangeTrueOrFalse() { return ll::Random::Main().Value() >= 0.5f; }

ll::RoutineHandle ToolMgr::DelayCallBack(std::function<void()> callBack, float delayTime) {
  return CoDelegator::StartRoutine(DelayRoutine(std::move(callBack), delayTime), "DelayCallBack");
}

std::string ToolMgr::GetTimeDesc(float _second, bool containZero) {
  // Only an exact zero gives the dashes; 0.4 goes on and reads "00:00".
  if (_second == 0.f && !containZero) return "--:--";
  // Whole seconds; negative and not-a-number read as 0, the top clamps to the integer range.
  const int64_t s = !(_second > 0.f) ? 0 : (_second >= 2147483647.f ? INT32_MAX : static_cast<int64_t>(_second));
  const int64_t minutes = s / 60, seconds = s % 60;
  std::string m = ll::ToText(minutes), sec = ll::ToText(seconds);
  // Below 600 seconds the minutes have one digit: 599 gives "09:59" and 600 gives "10:00". Longer
  // times just widen, so 6000 gives "100:00".
  if (s < 600) m = "0" + m;
  if (seconds < 10) sec = "0" + sec;
  return ll::Format("{0}:{1}", m, sec);
}
