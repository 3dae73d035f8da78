#include "bot/Watchdog.h"

#include <cmath>

namespace ll::bot {
namespace {
constexpr float kStuckSeconds = 1.6f;
constexpr float kNoProgressSeconds = 90.f;
constexpr float kWindowPatience = 20.f;
}  // namespace

Watchdog::Verdict Watchdog::Check(BotContext& c) {
  const double now = c.stats.time;
  // A window that stays open: close it.
  if (c.mode == Mode::Window && now - c.modeSince > kWindowPatience) {
    c.modeSince = now - kWindowPatience + 3.0;
    return Verdict::WindowStuck;
  }
  // Driving but not moving: a fence or a building in the way.
  const bool driving =
      c.finger.Down() && (c.mode == Mode::Approach || c.mode == Mode::ToSell || c.mode == Mode::ToSite);
  if (driving) {
    if (glm::length(c.Here() - m_stuckRef) > 0.8f) {
      m_stuckRef = c.Here();
      m_stuckSince = now;
      if (c.speed > 2.f) m_stuckCount = 0;
    } else if (now - m_stuckSince > kStuckSeconds) {
      return Verdict::Stuck;
    }
  } else {
    m_stuckRef = c.Here();
    m_stuckSince = now;
  }
  // Nothing caught, sold or bought for a long while: start over from the sell site.
  if (now - c.lastProgress > kNoProgressSeconds) {
    c.lastProgress = now;
    c.stats.recoveries += 1;
    return Verdict::NoProgress;
  }
  return Verdict::Fine;
}

void Watchdog::Recover(BotContext& c, RoutePlanner& planner) {
  c.stats.recoveries += 1;
  ++m_stuckCount;
  // Something it cannot see stopped it: remember it there, a little ahead, and plan round it.
  const glm::vec2 driveDir = c.finger.DriveDir();
  if (glm::length(driveDir) > 1e-3f && planner.BumpCount() < 24) {
    const glm::vec2 ahead = c.Here() + glm::normalize(driveDir) * 2.2f;
    if (glm::length(ahead - Flat(c.view.sell)) > 3.f) planner.AddBump(ahead, c.stats.time + 240.0);
  }
  const glm::vec2 back = -Flat(c.view.heading);
  const float turn = glm::radians(60.f + c.Noise(50.f)) * (c.Noise(1.f) < 0.f ? -1.f : 1.f);
  const float cs = std::cos(turn), sn = std::sin(turn);
  m_recoverDir = {back.x * cs - back.y * sn, back.x * sn + back.y * cs};
  m_recoverSeconds = 1.0;
}

}  // namespace ll::bot
