/*
 * Advances scaled and unscaled time together, and registers the main clock's reset when Main is
 * first called.
 */
#include "platform/core/Clock.h"

#include "platform/core/Reset.h"

namespace ll {

Clock& Clock::Main() {
  static Clock c;
  static const bool resettable = (RegisterReset([] { c.Reset(); }), true);
  (void)resettable;
  return c;
}

void Clock::Advance(float unscaledDt) {
  // The negated test also turns NaN into 0, which `unscaledDt < 0` would let through.
  if (!(unscaledDt >= 0.f)) unscaledDt = 0.f;
  m_unscaledDelta = unscaledDt;
  m_deltaTime = unscaledDt * m_timeScale;
  m_unscaledTime += unscaledDt;
  m_time += m_deltaTime;
  ++m_frame;
}

void Clock::Reset() { *this = Clock(); }

}  // namespace ll
