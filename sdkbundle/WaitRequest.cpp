#include "sdkbundle/WaitRequest.h"

#include <cfloat>
#include <climits>
#include <cmath>

namespace OrbGames::Bundles::Internal {
namespace {
float SaturatingAdd(float a, float b) {
  const float s = a + b;
  return std::isfinite(s) ? s : FLT_MAX;
}
}  // namespace

void WaitRequest::AddRequestDelayTime() { waitTime = SaturatingAdd(waitTime, DELAY_TIME); }

float WaitRequest::NextFailTime() const {
  if (RequestCount <= 0) return 0.f;
  // 2^(count-1) in floating point: ldexp saturates to infinity past the float range, which
  // is clamped to the largest float; no integer shift that could overflow.
  const float t = std::ldexp(1.f, RequestCount - 1);
  return std::isfinite(t) ? t : FLT_MAX;
}

void WaitRequest::AddRequestFailTime() {
  waitTime = SaturatingAdd(waitTime, NextFailTime());
  if (RequestCount < INT32_MAX) ++RequestCount;
}

void WaitRequest::RemoveRequestFailTime() {
  waitTime = 0.f;
  RequestCount = 0;
}

void WaitRequest::Tick(float dt) {
  if (waitTime > 0.f) waitTime -= dt;
}

}  // namespace OrbGames::Bundles::Internal
