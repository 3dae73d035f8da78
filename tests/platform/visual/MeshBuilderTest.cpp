/*
 * Builds each unit shape and checks its geometry instead of comparing stored vertices: unit
 * normals, bounding box, winding, and for solids a surface without holes. Edges are matched by
 * position and not by index, because vertices may be duplicated along seams. Separate tests cover
 * the capsule's proportions, the limits on segment counts and the parsing of shape names.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "platform/visual/MeshBuilder.h"

using namespace ll;

namespace {
struct ShapeCase {
  MeshShape shape;
  bool closed;   // every edge shared by exactly two triangles
  glm::vec3 lo;  // expected bounding box
  glm::vec3 hi;
};

// A shape's geometry is tested only if it has a row here. The capsule's 0.25 follows from the
// aspect of 2 used below: its radius is 0.5 / 2.
const ShapeCase kShapes[] = {
    {MeshShape::Box, true, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {MeshShape::Sphere, true, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {MeshShape::Cylinder, true, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {MeshShape::Cone, true, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {MeshShape::Capsule, true, {-0.25f, -0.5f, -0.25f}, {0.25f, 0.5f, 0.25f}},
    {MeshShape::Plane, false, {-0.5f, 0.f, -0.5f}, {0.5f, 0.f, 0.5f}},
    {MeshShape::Disc, false, {-0.5f, 0.f, -0.5f}, {0.5f, 0.f, 0.5f}},
};

// Quantised position key, so that seams with duplicated vertices still count as one point.
std::tuple<int, int, int> Key(const glm::vec3& p) {
  // Rounds to steps of 0.0001, so 0.25 becomes 2500 and tiny float differences between seam copies
  // vanish.
  return {static_cast<int>(std::lround(p.x * 1e4f)), static_cast<int>(std::lround(p.y * 1e4f)),
          static_cast<int>(std::lround(p.z * 1e4f))};
}
}  // namespace

TEST(MeshBuilderTest, EveryShapeIsWellFormedOutwardAndFitsItsBox) {
  for (const ShapeCase& c : kShapes) {
    SCOPED_TRACE(MeshShapeName(c.shape));
    // Twelve segments are 30 degrees apart, so a ring that starts on an axis has points on both x
    // and z and can reach the full box.
    MeshData m = BuildMesh(c.shape, 12, 2.f);
    ASSERT_FALSE(m.indices.empty());
    ASSERT_EQ(m.positions.size(), m.normals.size());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    glm::vec3 lo(1e9f), hi(-1e9f), centroid(0.f);
    for (const glm::vec3& p : m.positions) {
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    for (const glm::vec3& n : m.normals) EXPECT_NEAR(glm::length(n), 1.f, 1e-4f);
    for (int a = 0; a < 3; ++a) {
      EXPECT_NEAR(lo[a], c.lo[a], 1e-4f);
      EXPECT_NEAR(hi[a], c.hi[a], 1e-4f);
    }
    centroid = (lo + hi) * 0.5f;
    std::map<std::pair<std::tuple<int, int, int>, std::tuple<int, int, int>>, int> edges;
    for (size_t t = 0; t < m.indices.size(); t += 3) {
      uint32_t i0 = m.indices[t], i1 = m.indices[t + 1], i2 = m.indices[t + 2];
      // Must stop the test here, since the lines below index the vertex arrays with these values.
      ASSERT_LT(std::max({i0, i1, i2}), m.positions.size());
      glm::vec3 a = m.positions[i0], b = m.positions[i1], d = m.positions[i2];
      // The direction follows the order of the corners and the length is twice the triangle's
      // area, so a near-zero length means a collapsed triangle.
      glm::vec3 face = glm::cross(b - a, d - a);
      ASSERT_GT(glm::length(face), 1e-7f) << "degenerate triangle " << t / 3;
      // Winding agrees with the vertex normals, and faces point away from the centre.
      glm::vec3 nsum = m.normals[i0] + m.normals[i1] + m.normals[i2];
      EXPECT_GT(glm::dot(face, nsum), 0.f) << "triangle " << t / 3;
      if (c.closed) {
        // This works because the closed shapes are convex: the centre lies behind every outward
        // face. Flat shapes contain their own centre, so the test would tell nothing about them.
        EXPECT_GE(glm::dot(face, (a + b + d) / 3.f - centroid), -1e-6f) << "triangle " << t / 3;
      }
      auto ka = Key(a), kb = Key(b), kd = Key(d);
      // Neighbouring triangles walk a shared edge in opposite directions. Sorting the two ends
      // gives both the same key.
      ++edges[{std::min(ka, kb), std::max(ka, kb)}];
      ++edges[{std::min(kb, kd), std::max(kb, kd)}];
      ++edges[{std::min(kd, ka), std::max(kd, ka)}];
    }
    if (c.closed) {
      // A count of 1 is a hole, and more than 2 means that surfaces overlap.
      for (auto& [e, count] : edges) EXPECT_EQ(count, 2) << "open or over-shared edge";
    }
  }
}

TEST(MeshBuilderTest, CapsuleKeepsRoundCapsForAnyAspectAndSegmentsAreClamped) {
  for (float aspect : {1.f, 2.f, 4.f}) {
    MeshData m = BuildMesh(MeshShape::Capsule, 16, aspect);
    // The total height stays 1. Aspect 4 gives r = 0.125 and half = 0.375, while aspect 1 gives
    // half = 0, a plain sphere.
    const float r = 0.5f / aspect, half = 0.5f - r;
    for (const glm::vec3& p : m.positions) {
      // Each point lies on the surface: distance r from the segment between the cap centres.
      glm::vec3 axisPoint(0.f, std::clamp(p.y, -half, half), 0.f);
      EXPECT_NEAR(glm::length(p - axisPoint), r, 1e-4f) << "aspect " << aspect;
    }
  }
  // A damaged aspect falls back to a sphere-like capsule instead of NaN vertices.
  for (const glm::vec3& p : BuildMesh(MeshShape::Capsule, 8, std::nanf("")).positions) EXPECT_TRUE(std::isfinite(p.x));
  // Equal vertex counts show the clamping: 1 segment is raised to 3, and 1000 are lowered to 64.
  EXPECT_EQ(BuildMesh(MeshShape::Cylinder, 1).positions.size(), BuildMesh(MeshShape::Cylinder, 3).positions.size());
  EXPECT_EQ(BuildMesh(MeshShape::Disc, 1000).positions.size(), BuildMesh(MeshShape::Disc, 64).positions.size());
}

TEST(MeshBuilderTest, ShapeNamesParseInAnyCaseAndUnknownIsNothing) {
  // Relies on the enumerators running from 0 without gaps and on Count staying last. A new shape
  // is covered here automatically.
  for (int i = 0; i < static_cast<int>(MeshShape::Count); ++i) {
    auto s = static_cast<MeshShape>(i);
    EXPECT_EQ(ParseMeshShape(MeshShapeName(s)), s);
  }
  EXPECT_EQ(ParseMeshShape("CyLinder"), MeshShape::Cylinder);
  EXPECT_FALSE(ParseMeshShape("torus").has_value());
  EXPECT_FALSE(ParseMeshShape("").has_value());
}
