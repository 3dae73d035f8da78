// NavGrid: the bot's picture of where the vehicle can drive, built from the solid colliders it
// sees in the world (fences, hedges, buildings, closed doors; not triggers, not animals), each
// grown by the vehicle's half width, on a grid of 1-unit cells. Distance fields (Dijkstra over
// the 8 neighbours) answer "how far by road" and "which way next" for any goal.
// Main thread only.
#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace ll {
class GameObject;
}

namespace ll::bot {

class NavGrid {
 public:
  static constexpr float kUnreachable = 1e9f;

  // Rasterises the solid colliders under `world` (skipping the subtree named `skip`); a collider
  // whose top is below 0.4 units is ground, not an obstacle.
  void Build(GameObject& world, const char* skip, float clearance);
  // An explicit grid (tests): origin of cell (0, 0), size, blocked cells.
  void Reset(glm::vec2 origin, int width, int height, float cell);
  void Block(int x, int z) { m_blocked[Index(x, z)] = 1; }
  // Marks the cells whose centres lie within `radius` of `centre` (an obstacle learnt by bumping
  // into it).
  void BlockDisc(glm::vec2 centre, float radius);

  bool Empty() const { return m_w == 0; }
  bool Blocked(glm::vec2 p) const;
  int Width() const { return m_w; }
  int Height() const { return m_h; }
  glm::vec2 Origin() const { return m_origin; }

  // A distance field from `goal` (world x, z) to every cell.
  struct Field {
    std::vector<float> dist;
    bool ok{false};
  };
  Field FieldFrom(glm::vec2 goal) const;
  // Road distance from `p` to the field's goal (kUnreachable when there is no way).
  float DistanceTo(const Field& f, glm::vec2 p) const;
  // The point a few cells down the field from `p` that is in straight sight: where to steer.
  glm::vec2 SteerPoint(const Field& f, glm::vec2 p, int lookAhead = 6) const;
  // True when the straight segment a-b crosses no blocked cell.
  bool LineClear(glm::vec2 a, glm::vec2 b) const;

 private:
  int Index(int x, int z) const { return z * m_w + x; }
  bool CellOf(glm::vec2 p, int& x, int& z) const;
  glm::vec2 CentreOf(int x, int z) const;
  // The nearest free cell to (x, z) within a few cells; false when there is none.
  bool NearestFree(int& x, int& z) const;

  glm::vec2 m_origin{0.f};
  float m_cell{1.f};
  int m_w{0}, m_h{0};
  std::vector<uint8_t> m_blocked;
};

}  // namespace ll::bot
