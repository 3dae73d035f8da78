// Index: bounds - frustum - level of detail - shadow box.
#include "platform/render/Culling.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>

namespace ll::render {
namespace {
bool IsFlat(MeshShape shape) { return shape == MeshShape::Plane || shape == MeshShape::Disc; }

// Half extents of the unit shape's box: flat shapes have no height.
glm::vec3 HalfExtents(MeshShape shape) { return IsFlat(shape) ? glm::vec3(0.5f, 0.f, 0.5f) : glm::vec3(0.5f); }

float Cross(const glm::vec2& o, const glm::vec2& a, const glm::vec2& b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// The convex hull of `n` points (n <= 20) into `out`, counter-clockwise; returns its size
// (monotone chain).
int ConvexHull(glm::vec2* pts, int n, glm::vec2* out) {
  std::sort(pts, pts + n,
            [](const glm::vec2& a, const glm::vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  if (n < 3) {
    std::copy(pts, pts + n, out);
    return n;
  }
  glm::vec2 chain[2 * 20];
  int k = 0;
  for (int i = 0; i < n; ++i) {
    while (k >= 2 && Cross(chain[k - 2], chain[k - 1], pts[i]) <= 0.f) --k;
    chain[k++] = pts[i];
  }
  for (int i = n - 2, lower = k + 1; i >= 0; --i) {
    while (k >= lower && Cross(chain[k - 2], chain[k - 1], pts[i]) <= 0.f) --k;
    chain[k++] = pts[i];
  }
  const int size = std::min(k - 1, 20);
  std::copy(chain, chain + size, out);
  return size;
}
}  // namespace

// ---- bounds ----
Sphere ShapeBounds(MeshShape shape, const glm::mat4& model) {
  const glm::vec3 h = HalfExtents(shape);
  const glm::vec3 a = glm::vec3(model[0]) * h.x, b = glm::vec3(model[1]) * h.y, c = glm::vec3(model[2]) * h.z;
  // The box's corners pair up through its centre: four diagonals, the longest is the radius.
  const float r2 = std::max({glm::dot(a + b + c, a + b + c), glm::dot(a + b - c, a + b - c),
                             glm::dot(a - b + c, a - b + c), glm::dot(-a + b + c, -a + b + c)});
  return Sphere{glm::vec3(model[3]), std::sqrt(r2)};
}

float RoundRadius(MeshShape shape, const glm::mat4& model) {
  const float x = glm::length(glm::vec3(model[0])), z = glm::length(glm::vec3(model[2]));
  const float across = std::max(x, z);
  return 0.5f * (shape == MeshShape::Sphere ? std::max(across, glm::length(glm::vec3(model[1]))) : across);
}

float ShapeBottom(MeshShape shape, const glm::mat4& model) {
  const glm::vec3 h = HalfExtents(shape);
  const float ey = std::abs(model[0].y) * h.x + std::abs(model[1].y) * h.y + std::abs(model[2].y) * h.z;
  return model[3].y - ey;
}

// ---- frustum ----
Frustum Frustum::FromMatrix(const glm::mat4& m) {
  // Rows of the matrix: a clip-space point is inside when -w <= x, y, z <= w.
  const glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
  const glm::vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
  const glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
  const glm::vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
  Frustum f;
  f.planes = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
  for (glm::vec4& p : f.planes) {
    const float len = glm::length(glm::vec3(p));
    if (len > 1e-12f) p /= len;
  }
  return f;
}

bool Frustum::Intersects(const Sphere& s) const {
  for (const glm::vec4& p : planes)
    if (glm::dot(glm::vec3(p), s.center) + p.w < -s.radius) return false;
  return true;
}

// ---- level of detail ----
int LodSegments(MeshShape shape, int authored, float radiusPixels) {
  if (shape == MeshShape::Box || shape == MeshShape::Plane) return authored;
  constexpr float kTolerancePx = 0.5f;  // how far the coarser outline may fall inside the finer
  constexpr int kLevels[] = {6, 8, 12, 16, 24, 32, 48};
  for (int n : kLevels) {
    if (n >= authored) break;
    const float error = radiusPixels * (1.f - std::cos(glm::pi<float>() / static_cast<float>(n)));
    if (error <= kTolerancePx) return n;
  }
  return authored;
}

// ---- shadow box ----
std::array<glm::vec3, 8> FrustumSlice(const glm::mat4& eyeToWorld, float fovY, float aspect, float nearDist,
                                      float farDist) {
  const float ty = std::tan(fovY * 0.5f), tx = ty * aspect;
  const glm::vec3 eye(eyeToWorld[3]);
  const glm::vec3 right(eyeToWorld[0]), up(eyeToWorld[1]), fwd(eyeToWorld[2]);
  std::array<glm::vec3, 8> c{};
  const float dists[2] = {nearDist, farDist};
  const glm::vec2 signs[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};  // around the quad
  for (int d = 0; d < 2; ++d)
    for (int i = 0; i < 4; ++i)
      c[static_cast<size_t>(d * 4 + i)] = eye + (fwd + right * (signs[i].x * tx) + up * (signs[i].y * ty)) * dists[d];
  return c;
}

float GroundFarDistance(const glm::mat4& eyeToWorld, float fovY, float aspect, float groundY, float cap) {
  const std::array<glm::vec3, 8> unit = FrustumSlice(eyeToWorld, fovY, aspect, 1.f, 1.f);
  const glm::vec3 eye(eyeToWorld[3]);
  const float height = eye.y - groundY;
  if (height <= 0.f) return cap;
  float far = 0.f;
  for (int i = 0; i < 4; ++i) {
    // The corner ray at eye distance 1 drops by `drop`; it meets the ground at height / drop.
    const float drop = eye.y - unit[static_cast<size_t>(i)].y;
    if (drop <= 1e-6f) return cap;
    far = std::max(far, height / drop);
  }
  return std::min(far, cap);
}

ShadowBox FitShadowBox(const std::array<glm::vec3, 8>& slice, float groundY, const glm::vec3& lightDir,
                       const glm::vec3& viewForward, int mapSize, float sizeStep) {
  ShadowBox box;
  const glm::vec3 dir = glm::normalize(lightDir);
  // The light's up: the view direction across the light, else any axis across it.
  glm::vec3 up = viewForward - dir * glm::dot(viewForward, dir);
  if (glm::dot(up, up) < 1e-6f) up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  box.view = glm::lookAt(glm::vec3(0.f), dir, glm::normalize(up));

  // The slice cut by the ground: its corners above the ground and where its edges cross it.
  glm::vec3 pts[8 + 12];
  int count = 0;
  for (const glm::vec3& c : slice)
    if (c.y >= groundY) pts[count++] = c;
  static constexpr int kEdges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                        {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
  for (const auto& e : kEdges) {
    const glm::vec3 &a = slice[static_cast<size_t>(e[0])], &b = slice[static_cast<size_t>(e[1])];
    if ((a.y < groundY) != (b.y < groundY)) pts[count++] = glm::mix(a, b, (groundY - a.y) / (b.y - a.y));
  }
  if (count == 0)  // wholly under the ground: keep the whole slice
    for (const glm::vec3& c : slice) pts[count++] = c;

  constexpr float kInf = std::numeric_limits<float>::max();
  glm::vec3 lo(kInf), hi(-kInf);
  glm::vec2 flat[8 + 12];
  for (int i = 0; i < count; ++i) {
    const glm::vec3 q(box.view * glm::vec4(pts[i], 1.f));
    lo = glm::min(lo, q);
    hi = glm::max(hi, q);
    flat[i] = glm::vec2(q);
  }
  box.hullCount = ConvexHull(flat, count, box.hull.data());
  // Whole steps of size (with a metre to spare each side, so that snapping never cuts an edge)
  // and a corner on whole texels: the box only jumps by texels while the view slides.
  const float step = std::max(sizeStep, 0.01f), texels = static_cast<float>(std::max(mapSize, 1));
  for (int axis = 0; axis < 2; ++axis) {
    const float width = hi[axis] - lo[axis];
    const float size = std::ceil((width + 2.f) / step) * step;
    const float texel = size / texels;
    const float start = std::floor((lo[axis] - (size - width) * 0.5f) / texel) * texel;
    box.min[axis] = start;
    box.max[axis] = start + size;
  }
  box.zFar = lo.z;
  box.zNear = hi.z;
  return box;
}

bool IncludeCaster(ShadowBox& box, const Sphere& s) {
  const glm::vec3 q(box.view * glm::vec4(s.center, 1.f));
  const float r = s.radius;
  if (q.x + r < box.min.x || q.x - r > box.max.x || q.y + r < box.min.y || q.y - r > box.max.y) return false;
  if (box.hullCount >= 3)
    for (int i = 0; i < box.hullCount; ++i) {
      const glm::vec2 a = box.hull[static_cast<size_t>(i)], b = box.hull[static_cast<size_t>((i + 1) % box.hullCount)];
      const glm::vec2 edge = b - a;
      const float len = glm::length(edge);
      // Counter-clockwise: the outside of an edge is on its right.
      if (len > 1e-6f && (edge.y * (q.x - a.x) - edge.x * (q.y - a.y)) / len > r) return false;
    }
  if (q.z + r < box.zFar) return false;  // wholly beyond every receiver, seen from the light
  box.zNear = std::max(box.zNear, q.z + r);
  return true;
}

glm::mat4 ShadowViewProj(const ShadowBox& box, float margin) {
  // The light view looks along -z: distances are -z.
  const float nearDist = -box.zNear - margin, farDist = -box.zFar + margin;
  return glm::ortho(box.min.x, box.max.x, box.min.y, box.max.y, nearDist, std::max(farDist, nearDist + 0.01f)) *
         box.view;
}

}  // namespace ll::render
