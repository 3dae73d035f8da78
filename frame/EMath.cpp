/*
 * Computes points on a flight path by adding a vertical arc to a straight line, in 3D and 2D.
 */
#include "frame/EMath.h"

#include <algorithm>

namespace {
// Peaks at t = 0.5: height 2 gives 4 * (1 - 0.5) = 2.
float Arc(float height, float t) { return 4.f * (height * t - height * t * t); }
}  // namespace

glm::vec3 EMath::Parabola(const glm::vec3& start, const glm::vec3& end, float height, float t) {
  const float c = std::clamp(t, 0.f, 1.f);
  return glm::vec3(start.x + (end.x - start.x) * c, Arc(height, t) + (start.y + (end.y - start.y) * c),
                   start.z + (end.z - start.z) * c);
}

glm::vec2 EMath::Parabola(const glm::vec2& start, const glm::vec2& end, float height, float t) {
  const float c = std::clamp(t, 0.f, 1.f);
  return glm::vec2(start.x + (end.x - start.x) * c, Arc(height, t) + (start.y + (end.y - start.y) * c));
}
