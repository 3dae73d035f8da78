/*
 * Keeps the grid and its road fields in step with the doors and bumps, and turns them into drag
 * directions. Update comes first in a tick: a rebuild renews the sell field and drops the target
 * field, as both belong to the old grid. SteerToTarget and SteerToSite share that one target field
 * and its remembered goal, and both end in Steer.
 */
#include "bot/RoutePlanner.h"

#include <algorithm>
#include <cstdio>

#include "bot/BotContext.h"
#include "platform/scene/Scene.h"

namespace ll::bot {
namespace {
constexpr float kClearance = 1.3f;  // half the vehicle's width and a little room
}

void RoutePlanner::Update(const View& view, double now, bool trace) {
  std::string sig;
  // One letter per door, in view order: a closed, a sinking and an open door give "cso".
  for (const SeenDoor& d : view.doors) sig += d.closed ? 'c' : (d.sinking ? 's' : 'o');
  // Bumps are forgotten after a few minutes: a herd, a rope or a door in the way moves on.
  const size_t bumps = m_bumps.size();
  m_bumps.erase(std::remove_if(m_bumps.begin(), m_bumps.end(), [&](const Bump& b) { return b.until < now; }),
                m_bumps.end());
  // The count reveals only bumps that expired in this call; added or cleared ones are reported by
  // m_bumpAdded.
  if (!m_grid.Empty() && sig == m_doorSignature && bumps == m_bumps.size() && !m_bumpAdded) return;
  m_bumpAdded = false;
  m_doorSignature = sig;
  if (GameObject* level = Scene::Main().FindRoot("Level")) m_grid.Build(*level, "Areas", kClearance);
  // The discs go in after Build, which clears the grid, and before the fields, which must route
  // round them.
  for (const Bump& b : m_bumps) m_grid.BlockDisc(b.at, 1.8f);
  if (trace) DrawGrid();
  m_sellField = view.sellSeen ? m_grid.FieldFrom(Flat(view.sell)) : NavGrid::Field{};
  m_targetField = {};
}

void RoutePlanner::DrawGrid() const {
  std::FILE* f = std::fopen("/tmp/botgrid.txt", "w");
  if (!f) return;  // a debugging picture only: no file, no picture
  for (int z = m_grid.Height() - 1; z >= 0; --z) {
    for (int x = 0; x < m_grid.Width(); ++x)
      std::fputc(m_grid.Blocked(m_grid.Origin() + glm::vec2(x + 0.5f, z + 0.5f)) ? '#' : '.', f);
    std::fputc('\n', f);
  }
  std::fclose(f);
}

glm::vec2 RoutePlanner::Steer(glm::vec2 here, glm::vec2 goal, const NavGrid::Field& field) const {
  glm::vec2 aim = goal;
  if (!m_grid.Empty() && field.ok && !m_grid.LineClear(here, goal)) aim = m_grid.SteerPoint(field, here);
  glm::vec2 dir = aim - here;
  // When the aim coincides with the vehicle's place it gives no direction, so the goal itself is
  // used. The result is not normalised.
  if (glm::length(dir) < 1e-3f) dir = goal - here;
  return dir;
}

glm::vec2 RoutePlanner::SteerToTarget(glm::vec2 here, glm::vec2 target) {
  // Once made, the field is kept while the target moves, until a rebuild or one of the Forget
  // calls drops it.
  if (!m_targetField.ok && !m_grid.Empty() && !m_grid.LineClear(here, target)) {
    m_targetField = m_grid.FieldFrom(target);
    m_targetFieldGoal = target;
  }
  return Steer(here, target, m_targetField);
}

glm::vec2 RoutePlanner::SteerToSite(glm::vec2 here, glm::vec2 goal) {
  if (!m_targetField.ok || glm::length(goal - m_targetFieldGoal) > 0.5f) {
    m_targetField = m_grid.FieldFrom(goal);
    m_targetFieldGoal = goal;
  }
  return Steer(here, goal, m_targetField);
}

void RoutePlanner::ForgetTargetFieldIfMoved(glm::vec2 target, float by) {
  if (m_targetField.ok && glm::length(target - m_targetFieldGoal) > by) m_targetField = {};
}

void RoutePlanner::AddBump(glm::vec2 at, double until) {
  m_bumps.push_back({at, until});
  m_bumpAdded = true;
}

void RoutePlanner::ForgetBumps() {
  // The flag makes the next Update rebuild, which takes the old discs off the grid.
  m_bumps.clear();
  m_bumpAdded = true;
}

}  // namespace ll::bot
