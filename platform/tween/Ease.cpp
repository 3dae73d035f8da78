/*
 * Maps each Ease value to its curve through one table indexed by the enum. EaseValue clamps
 * progress before calling the curve, while EaseFunction hands out the bare function, so its caller
 * must keep t in [0, 1]. Both look the curve up with Entry, which turns an out-of-range value into
 * the default ease.
 */
#include "platform/tween/Ease.h"

#include <cmath>

namespace ll {
namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f;  // overshoot of the Back curves (about 10%)

float Linear(float t) { return t; }
float InQuad(float t) { return t * t; }
float OutQuad(float t) { return t * (2.f - t); }
float InOutQuad(float t) {
  if (t < 0.5f) return 2.f * t * t;
  // The first half turned about (0.5, 0.5): at t = 0.75, u is 0.5 and the result 1 - 0.125 =
  // 0.875.
  const float u = -2.f * t + 2.f;
  return 1.f - u * u * 0.5f;
}
float InCubic(float t) { return t * t * t; }
float OutCubic(float t) {
  const float u = 1.f - t;
  return 1.f - u * u * u;
}
float InOutCubic(float t) {
  if (t < 0.5f) return 4.f * t * t * t;
  const float u = -2.f * t + 2.f;
  return 1.f - u * u * u * 0.5f;
}
float InSine(float t) { return t >= 1.f ? 1.f : 1.f - std::cos(t * kPi * 0.5f); }
float OutSine(float t) { return t >= 1.f ? 1.f : std::sin(t * kPi * 0.5f); }
float InOutSine(float t) { return t >= 1.f ? 1.f : -(std::cos(kPi * t) - 1.f) * 0.5f; }
float InBack(float t) { return (kBack + 1.f) * t * t * t - kBack * t * t; }
float OutBack(float t) {
  const float u = t - 1.f;
  return 1.f + (kBack + 1.f) * u * u * u + kBack * u * u;
}
float OutBounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1.f / d) return n * t * t;
  if (t < 2.f / d) {
    // Centres t on this bounce: at either end the offset is 0.5 / 2.75, whose square times 7.5625
    // is 0.25, so the arc meets its neighbours at 0.75 + 0.25 = 1.
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

struct EaseEntry {
  EaseFn fn;
  const char* name;
};
constexpr EaseEntry kEases[] = {
    {Linear, "Linear"},       {InQuad, "InQuad"},       {OutQuad, "OutQuad"},       {InOutQuad, "InOutQuad"},
    {InCubic, "InCubic"},     {OutCubic, "OutCubic"},   {InOutCubic, "InOutCubic"}, {InSine, "InSine"},
    {OutSine, "OutSine"},     {InOutSine, "InOutSine"}, {InBack, "InBack"},         {OutBack, "OutBack"},
    {OutBounce, "OutBounce"},
};
// Checks the count; the rows must also stand in enum order, because Entry indexes by value.
static_assert(sizeof(kEases) / sizeof(kEases[0]) == static_cast<size_t>(Ease::Count));

const EaseEntry& Entry(Ease e) {
  const auto i = static_cast<size_t>(e);
  return i < static_cast<size_t>(Ease::Count) ? kEases[i] : kEases[static_cast<size_t>(kDefaultEase)];
}
}  // namespace

EaseFn EaseFunction(Ease e) { return Entry(e).fn; }

float EaseValue(Ease e, float t) {
  if (!(t > 0.f)) t = 0.f;  // NaN reads as the start
  if (t > 1.f) t = 1.f;
  return Entry(e).fn(t);
}

const char* EaseName(Ease e) { return Entry(e).name; }

}  // namespace ll
