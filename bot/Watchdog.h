// Watchdog: notices when the bot stops getting anywhere and plans the way out. A window that
// stays open too long gets closed; a drive that does not move (a fence or a building the grid
// does not know) backs out at an angle and remembers an obstacle there; a long while without a
// catch, a sale or a purchase starts the round over. Main thread only.
#pragma once
#include <glm/glm.hpp>

#include "bot/BotContext.h"
#include "bot/RoutePlanner.h"

namespace ll::bot {

class Watchdog {
 public:
  enum class Verdict {
    Fine,
    WindowStuck,  // close the popup (the patience clock has been set back already)
    Stuck,        // call Recover
    NoProgress,   // start over: the clock is reset and the recovery counted
  };

  // The mode changed: the stuck clock starts again where the bot is.
  void Restart(glm::vec2 here, double now) {
    m_stuckRef = here;
    m_stuckSince = now;
  }
  // Once a tick, after the bot decided.
  Verdict Check(BotContext& c);
  // Plans a recovery from a stop it cannot see the cause of: counts it, remembers an obstacle a
  // little ahead (not at the sell site) and picks a direction back and to a side.
  void Recover(BotContext& c, RoutePlanner& planner);
  // Plans backing out along `dir` for `seconds` (the sell site paid nothing: drive out and in).
  void BackOut(glm::vec2 dir, double seconds) {
    m_recoverDir = dir;
    m_recoverSeconds = seconds;
    m_stuckCount = 0;
  }
  // In the recovery mode: true once it has lasted long enough.
  bool RecoveryOver(const BotContext& c) const { return c.stats.time - c.modeSince > m_recoverSeconds; }
  glm::vec2 RecoverDir() const { return m_recoverDir; }
  // Three stops in a row without getting up to speed in between.
  bool OftenStuck() const { return m_stuckCount >= 3; }
  void ClearStuck() { m_stuckCount = 0; }

 private:
  glm::vec2 m_stuckRef{0.f};
  double m_stuckSince{0.0};
  int m_stuckCount{0};
  glm::vec2 m_recoverDir{0.f};
  double m_recoverSeconds{1.0};
};

}  // namespace ll::bot
