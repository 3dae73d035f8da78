/*
 * Drives a number label: SetTarget either snaps the value or arms a count, and Update then moves
 * curValue from lastValue to targetValue while curAnimTime is below animTime.
 */
#include "frame/AnimText.h"

#include <cstdlib>

#include "frame/ToolMgr.h"
#include "platform/core/Clock.h"
#include "platform/core/Format.h"
#include "platform/scene/Template.h"

void AnimText::SetTarget(int32_t _targetValue) {
  const int64_t diff = std::llabs(static_cast<int64_t>(curValue) - _targetValue);
  if (diff <= skipNumLimit || skipAnim) {
    lastValue = curValue = targetValue = _targetValue;
    curAnimTime = animTime;
    skipAnim = false;
    Show();
    return;
  }
  targetValue = _targetValue;
  // Starting from the current value keeps an interrupted count continuous: at 40 on the way to
  // 100, a new target of 10 counts from 40 down.
  lastValue = curValue;
  curAnimTime = 0.f;
}

void AnimText::Update() {
  if (curAnimTime >= animTime) return;
  curAnimTime += ll::Clock::Main().DeltaTime();
  if (curAnimTime >= animTime)
    curValue = targetValue;
  else
    curValue = ToolMgr::Lerp(lastValue, targetValue, curAnimTime / animTime);
  Show();
}

void AnimText::OnDisable() { skipAnim = true; }

void AnimText::Show() { SetText(headStr + ll::ToText(curValue)); }

void AnimText::ReadFields(const ll::FieldReader& f) {
  ll::Text::ReadFields(f);
  f.Read("headStr", headStr);
  f.Read("animTime", animTime);
  f.Read("skipNumLimit", skipNumLimit);
}
