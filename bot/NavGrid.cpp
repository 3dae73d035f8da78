/*
 * Turns the footprints of the world's colliders into a grid of blocked cells and answers path
 * questions on it. Build gathers the boxes, sizes the grid through Reset and marks the cells;
 * BlockDisc can mark more afterwards. FieldFrom spreads distances outward from a goal, and
 * DistanceTo and SteerPoint read them back. A Field uses the grid's own cell numbering, so it has
 * to be made again after a Build or Reset. In the 2D vectors here, y holds world z.
 */
#include "bot/NavGrid.h"

#include <algorithm>
#include <cmath>
#include <queue>

#include "platform/physics/Physics.h"
#include "platform/scene/GameObject.h"

namespace ll::bot {
namespace {
struct Box2 {
  glm::vec2 lo, hi;
};

// An inactive object, or one named `skip`, ends the walk for its whole subtree. A null `skip`
// leaves nothing out.
void Collect(GameObject& g, const char* skip, float clearance, std::vector<Box2>& out) {
  if (!g.ActiveInHierarchy()) return;
  if (skip && g.GetName() == skip) return;
  for (Collider* c : g.GetComponents<Collider>()) {
    if (c->IsTrigger() || !c->Enabled()) continue;
    const Transform& t = g.GetTransform();
    glm::vec3 half(0.f);
    if (c->GetKind() == Collider::Kind::Box) {
      half = c->BoxSize() * 0.5f;
    } else {
      half = glm::vec3(c->Radius());
    }
    glm::vec2 lo(1e9f), hi(-1e9f);
    float top = -1e9f;
    // The bits of i choose the sign on each axis: i = 5 gives +x, -y, +z. All eight corners are
    // needed because a rotated box can have its extremes at any of them.
    for (int i = 0; i < 8; ++i) {
      glm::vec3 corner =
          c->Center() + glm::vec3((i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z);
      glm::vec3 w = t.TransformPoint(corner);
      lo = glm::min(lo, glm::vec2(w.x, w.z));
      hi = glm::max(hi, glm::vec2(w.x, w.z));
      top = std::max(top, w.y);
    }
    // The ground one drives on is no obstacle.
    if (top < 0.4f) continue;
    // Growing the box by the clearance lets every later query treat the vehicle as a point.
    out.push_back({lo - clearance, hi + clearance});
  }
  for (const auto& ch : g.Children()) Collect(*ch, skip, clearance, out);
}
}  // namespace

void NavGrid::Reset(glm::vec2 origin, int width, int height, float cell) {
  m_origin = origin;
  m_w = std::max(0, width);
  m_h = std::max(0, height);
  m_cell = cell;
  // This also wipes cells marked by Block or BlockDisc, so those marks must be made again after
  // each Reset.
  m_blocked.assign(static_cast<size_t>(m_w) * static_cast<size_t>(m_h), 0);
}

void NavGrid::Build(GameObject& world, const char* skip, float clearance) {
  std::vector<Box2> boxes;
  Collect(world, skip, clearance, boxes);
  if (boxes.empty()) {
    Reset({0.f, 0.f}, 0, 0, 1.f);
    return;
  }
  glm::vec2 lo(1e9f), hi(-1e9f);
  for (const Box2& b : boxes) {
    lo = glm::min(lo, b.lo);
    hi = glm::max(hi, b.hi);
  }
  // The world's extent, capped so that a stray collider far away cannot make a huge grid.
  lo = glm::max(lo - 2.f, glm::vec2(-400.f));
  hi = glm::min(hi + 2.f, glm::vec2(400.f));
  const float cell = 1.f;
  // The extra cell makes up for flooring the origin. From -3.4 to 5.2 the origin is -4 and
  // ceil(8.6) + 1 = 10 cells reach 6; nine would stop at 5.
  Reset(glm::floor(lo), static_cast<int>(std::ceil((hi.x - lo.x) / cell)) + 1,
        static_cast<int>(std::ceil((hi.y - lo.y) / cell)) + 1, cell);
  // With origin 0 and cell 1, a box from 1.2 to 3.7 gives cells ceil(0.7) = 1 to floor(3.2) = 3,
  // whose centres are 1.5, 2.5 and 3.5.
  for (const Box2& b : boxes) {
    // A cell is blocked when its centre lies in the grown box.
    int x0 = static_cast<int>(std::ceil((b.lo.x - m_origin.x) / m_cell - 0.5f));
    int x1 = static_cast<int>(std::floor((b.hi.x - m_origin.x) / m_cell - 0.5f));
    int z0 = static_cast<int>(std::ceil((b.lo.y - m_origin.y) / m_cell - 0.5f));
    int z1 = static_cast<int>(std::floor((b.hi.y - m_origin.y) / m_cell - 0.5f));
    for (int z = std::max(0, z0); z <= std::min(m_h - 1, z1); ++z)
      for (int x = std::max(0, x0); x <= std::min(m_w - 1, x1); ++x) m_blocked[Index(x, z)] = 1;
  }
}

void NavGrid::BlockDisc(glm::vec2 centre, float radius) {
  for (int z = 0; z < m_h; ++z) {
    for (int x = 0; x < m_w; ++x)
      if (glm::length(CentreOf(x, z) - centre) <= radius) m_blocked[Index(x, z)] = 1;
  }
}

// x and z are written even when the result is false, and callers rely on that to clamp them.
// Flooring matters left of the origin: -0.3 becomes cell -1, where a plain cast would give 0.
bool NavGrid::CellOf(glm::vec2 p, int& x, int& z) const {
  x = static_cast<int>(std::floor((p.x - m_origin.x) / m_cell));
  z = static_cast<int>(std::floor((p.y - m_origin.y) / m_cell));
  return x >= 0 && z >= 0 && x < m_w && z < m_h;
}

glm::vec2 NavGrid::CentreOf(int x, int z) const {
  return m_origin + (glm::vec2(static_cast<float>(x), static_cast<float>(z)) + 0.5f) * m_cell;
}

bool NavGrid::Blocked(glm::vec2 p) const {
  int x, z;
  if (!CellOf(p, x, z)) return true;
  return m_blocked[Index(x, z)] != 0;
}

// Searches square rings of growing radius, up to 4 cells out; within a ring the first free cell in
// scan order wins. On failure x and z stay as they were.
bool NavGrid::NearestFree(int& x, int& z) const {
  if (x >= 0 && z >= 0 && x < m_w && z < m_h && !m_blocked[Index(x, z)]) return true;
  for (int r = 1; r <= 4; ++r) {
    for (int dz = -r; dz <= r; ++dz) {
      for (int dx = -r; dx <= r; ++dx) {
        if (std::max(std::abs(dx), std::abs(dz)) != r) continue;
        int nx = x + dx, nz = z + dz;
        if (nx < 0 || nz < 0 || nx >= m_w || nz >= m_h || m_blocked[Index(nx, nz)]) continue;
        x = nx;
        z = nz;
        return true;
      }
    }
  }
  return false;
}

NavGrid::Field NavGrid::FieldFrom(glm::vec2 goal) const {
  Field f;
  if (Empty()) return f;
  f.dist.assign(m_blocked.size(), kUnreachable);
  int gx, gz;
  // A goal off the grid is moved to the closest edge cell, and one inside a grown collider to a
  // free cell near it.
  CellOf(goal, gx, gz);
  gx = std::clamp(gx, 0, m_w - 1);
  gz = std::clamp(gz, 0, m_h - 1);
  if (!NearestFree(gx, gz)) return f;
  using Item = std::pair<float, int>;
  std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
  f.dist[Index(gx, gz)] = 0.f;
  open.push({0.f, Index(gx, gz)});
  constexpr float kDiag = 1.41421356f;
  while (!open.empty()) {
    auto [d, i] = open.top();
    open.pop();
    // A cell is pushed again whenever its distance improves, so older, longer entries remain in
    // the queue and are dropped here.
    if (d > f.dist[i]) continue;
    const int x = i % m_w, z = i / m_w;
    for (int dz = -1; dz <= 1; ++dz) {
      for (int dx = -1; dx <= 1; ++dx) {
        if (!dx && !dz) continue;
        const int nx = x + dx, nz = z + dz;
        if (nx < 0 || nz < 0 || nx >= m_w || nz >= m_h) continue;
        const int j = Index(nx, nz);
        if (m_blocked[j]) continue;
        // No cutting a blocked corner.
        if (dx && dz && (m_blocked[Index(x + dx, z)] || m_blocked[Index(x, z + dz)])) continue;
        const float nd = d + (dx && dz ? kDiag : 1.f) * m_cell;
        if (nd < f.dist[j]) {
          f.dist[j] = nd;
          open.push({nd, j});
        }
      }
    }
  }
  // Set even when parts of the grid are cut off: their cells keep kUnreachable.
  f.ok = true;
  return f;
}

float NavGrid::DistanceTo(const Field& f, glm::vec2 p) const {
  if (!f.ok) return kUnreachable;
  int x, z;
  CellOf(p, x, z);
  x = std::clamp(x, 0, m_w - 1);
  z = std::clamp(z, 0, m_h - 1);
  if (!NearestFree(x, z)) return kUnreachable;
  return f.dist[Index(x, z)];
}

// Samples lie at most half a cell apart: with cell 1, a length of 3.2 takes 7 steps. At least one
// step keeps the division valid when a equals b. A sample off the grid counts as blocked.
bool NavGrid::LineClear(glm::vec2 a, glm::vec2 b) const {
  const float len = glm::length(b - a);
  const int steps = std::max(1, static_cast<int>(std::ceil(len / (m_cell * 0.5f))));
  for (int i = 0; i <= steps; ++i) {
    glm::vec2 p = a + (b - a) * (static_cast<float>(i) / static_cast<float>(steps));
    int x, z;
    if (!CellOf(p, x, z)) return false;
    if (m_blocked[Index(x, z)]) return false;
  }
  return true;
}

glm::vec2 NavGrid::SteerPoint(const Field& f, glm::vec2 p, int lookAhead) const {
  if (!f.ok) return p;
  int x, z;
  CellOf(p, x, z);
  x = std::clamp(x, 0, m_w - 1);
  z = std::clamp(z, 0, m_h - 1);
  if (!NearestFree(x, z)) return p;
  glm::vec2 best = CentreOf(x, z);
  for (int step = 0; step < lookAhead; ++step) {
    int bx = x, bz = z;
    // Only a strictly smaller distance moves the walk on, so it cannot circle, and it stops at the
    // goal or where no way leads there.
    float bd = f.dist[Index(x, z)];
    for (int dz = -1; dz <= 1; ++dz) {
      for (int dx = -1; dx <= 1; ++dx) {
        const int nx = x + dx, nz = z + dz;
        if (nx < 0 || nz < 0 || nx >= m_w || nz >= m_h) continue;
        const float d = f.dist[Index(nx, nz)];
        if (d < bd) {
          bd = d;
          bx = nx;
          bz = nz;
        }
      }
    }
    if (bx == x && bz == z) break;
    x = bx;
    z = bz;
    const glm::vec2 c = CentreOf(x, z);
    // The first step is taken without the sight check, so a start inside a blocked cell, from
    // which LineClear fails, still gets a point to head for.
    if (step > 0 && !LineClear(p, c)) break;
    best = c;
  }
  return best;
}

}  // namespace ll::bot
