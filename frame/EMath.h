// EMath: the arc every thrown or pulled object flies along. Static functions; main thread only.
#pragma once
#include <glm/glm.hpp>

class EMath {
 public:
  // The point at `t` on the arc from `start` to `end` rising `height` above the straight line
  // at t = 0.5: x and z follow the line at t clamped to [0, 1]; y adds 4 * height * (t - t^2)
  // with the unclamped t (below the line for t outside [0, 1]).
  static glm::vec3 Parabola(const glm::vec3& start, const glm::vec3& end, float height, float t);
  // The same in 2D (y carries the arc).
  static glm::vec2 Parabola(const glm::vec2& start, const glm::vec2& end, float height, float t);
};
