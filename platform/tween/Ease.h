// Easing curves for tweens: plain functions from progress t in [0, 1] to eased progress
// (0 at 0, 1 at 1; the Back curves overshoot in between). Pure functions, any thread.
#pragma once
#include <cstdint>

namespace ll {

// An easing curve. Tweens keep a pointer to one, so that a step costs one indirect call.
using EaseFn = float (*)(float t);

enum class Ease : uint8_t {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InSine,
  OutSine,
  InOutSine,
  InBack,
  OutBack,
  OutBounce,
  Count
};

// The ease of every tween that does not choose one: quadratic ease-out.
constexpr Ease kDefaultEase = Ease::OutQuad;

// The curve of `e`; an out-of-range value gives the default ease.
EaseFn EaseFunction(Ease e);
// Eased progress of `e` at `t`, with t clamped to [0, 1].
float EaseValue(Ease e, float t);
// The curve's name ("OutQuad"), for logs and state dumps.
const char* EaseName(Ease e);

}  // namespace ll
