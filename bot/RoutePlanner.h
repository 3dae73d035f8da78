// RoutePlanner: the bot's way round what it sees. It keeps the NavGrid of the world's solid
// things (built again when a door changes or when it learns or forgets an obstacle it bumped
// into), the road field to the sell site and the one to the current goal, and answers which way
// to drag the finger: straight at the goal while the line is clear, down the road field
// otherwise. Main thread only.
#pragma once
#include <string>
#include <vector>

#include "bot/BotView.h"
#include "bot/NavGrid.h"

namespace ll::bot {

class RoutePlanner {
 public:
  // Forgets old bumps and builds the grid again when the doors or the bumps changed (once a
  // tick, before the bot decides). With `trace` the grid is drawn into /tmp/botgrid.txt.
  void Update(const View& view, double now, bool trace);
  const NavGrid& Grid() const { return m_grid; }

  // The way to drive from `here` to `goal` along `field` (straight when the line is clear).
  glm::vec2 Steer(glm::vec2 here, glm::vec2 goal, const NavGrid::Field& field) const;
  glm::vec2 SteerToSell(glm::vec2 here, glm::vec2 sell) const { return Steer(here, sell, m_sellField); }
  // Toward an animal at `target`: the road field is worked out once the straight way is blocked.
  glm::vec2 SteerToTarget(glm::vec2 here, glm::vec2 target);
  // Toward a fixed goal (a site): the road field follows the goal.
  glm::vec2 SteerToSite(glm::vec2 here, glm::vec2 goal);
  // The goal's road field is stale: a new target, or the target moved more than `by`.
  void ForgetTargetField() { m_targetField = {}; }
  void ForgetTargetFieldIfMoved(glm::vec2 target, float by);

  // An obstacle learnt by getting stuck at `at`, remembered until `until`.
  void AddBump(glm::vec2 at, double until);
  size_t BumpCount() const { return m_bumps.size(); }
  void ForgetBumps();

 private:
  struct Bump {
    glm::vec2 at;
    double until;
  };
  void DrawGrid() const;

  NavGrid m_grid;
  NavGrid::Field m_sellField;
  NavGrid::Field m_targetField;
  glm::vec2 m_targetFieldGoal{0.f};
  std::string m_doorSignature;
  std::vector<Bump> m_bumps;  // obstacles learnt by getting stuck on them
  bool m_bumpAdded{false};
};

}  // namespace ll::bot
