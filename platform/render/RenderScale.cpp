/*
 * Turns frame times into an index into kLevels, where a higher index means a smaller scale.
 * AddFrame fills a stretch and passes it to EndStretch once enough time has gathered; EndStretch
 * judges it and changes level through SetLevel, which also updates the waits. Time here is the sum
 * of the capped frame times, so the waits pass only while frames are added.
 */
#include "platform/render/RenderScale.h"

#include <algorithm>
#include <cmath>

namespace ll::render {

RenderScaleController::RenderScaleController(RenderScaleSettings settings)
    : m_s(settings), m_upHold(settings.upHoldMs), m_probe(settings.probeMs) {
  m_stretch.reserve(256);
}

float RenderScaleController::AddFrame(double ms) {
  if (!(ms > 0.0)) return Scale();  // also NaN
  ms = std::min(ms, m_s.frameCapMs);
  m_stretch.push_back(ms);
  m_stretchMs += ms;
  m_elapsed += ms;
  if (m_stretchMs >= m_s.stretchMs) EndStretch();
  return Scale();
}

int RenderScaleController::ChangesWithin(double windowMs) const {
  return static_cast<int>(
      std::count_if(m_changesAt.begin(), m_changesAt.end(), [&](double t) { return t > m_elapsed - windowMs; }));
}

void RenderScaleController::SetLevel(int level) {
  const bool up = level < m_level;
  if (!up && m_lastUp >= 0.0 && m_elapsed - m_lastUp <= m_s.failMs) {
    // The last climb did not hold: wait twice as long before the next.
    m_upHold = std::min(m_upHold * 2.0, m_s.holdMaxMs);
    m_probe = std::min(m_probe * 2.0, m_s.holdMaxMs);
  }
  m_lastUp = up ? m_elapsed : -1.0;
  m_level = level;
  m_lastChange = m_elapsed;
  m_over = 0;
  m_changesAt.push_back(m_elapsed);
}

void RenderScaleController::EndStretch() {
  std::vector<double>& v = m_stretch;
  // Of 60 frame times this is index 54, so the five slowest cannot decide the stretch.
  const size_t k = std::min(v.size() - 1, static_cast<size_t>(0.9 * static_cast<double>(v.size())));
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
  const double p90 = v[k];
  v.clear();
  m_stretchMs = 0.0;

  const int last = static_cast<int>(kLevels.size()) - 1;
  const double scale = Scale();
  if (p90 > m_s.budgetMs * m_s.slack) {
    m_lastOver = m_elapsed;
    if (++m_over < m_s.overStretches || m_level == last) return;
    // The pixels that would fit, if the whole frame were pixels (it is not: the step may fall
    // short, and the next stretches step again).
    const double fit = scale * std::sqrt(m_s.budgetMs / p90);
    // At scale 1 with a 16.67 ms budget, 25 ms gives a fit of 0.816: 0.85 is too large, so the
    // loop stops at 0.7.
    int level = m_level + 1;
    while (level < last && kLevels[static_cast<size_t>(level)] > fit) ++level;
    SetLevel(level);
    return;
  }
  m_over = 0;
  if (m_level == 0) return;
  const double since = m_elapsed - m_lastChange;
  if (since < m_upHold) return;
  const double up = kLevels[static_cast<size_t>(m_level - 1)];
  // From 0.85 to 1, 10 ms becomes 13.8 ms, under 16.67 * 0.85 = 14.2, so the scale climbs.
  const double predicted = p90 * (up * up) / (scale * scale);
  const double calm = m_elapsed - std::max(m_lastChange, m_lastOver);
  if (predicted < m_s.budgetMs * m_s.headroom || calm >= m_probe) SetLevel(m_level - 1);
}

}  // namespace ll::render
