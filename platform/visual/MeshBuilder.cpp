#include "platform/visual/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "platform/core/Format.h"

namespace ll {
namespace {

// Appends a vertex and returns its index.
uint32_t Vert(MeshData& m, const glm::vec3& p, const glm::vec3& n) {
  m.positions.push_back(p);
  m.normals.push_back(glm::normalize(n));
  return static_cast<uint32_t>(m.positions.size() - 1);
}

void Tri(MeshData& m, uint32_t a, uint32_t b, uint32_t c) {
  m.indices.push_back(a);
  m.indices.push_back(b);
  m.indices.push_back(c);
}

// A flat quad a-b-c-d, counter-clockwise seen from the side `n` points to.
void Quad(MeshData& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 n) {
  uint32_t i0 = Vert(m, a, n), i1 = Vert(m, b, n), i2 = Vert(m, c, n), i3 = Vert(m, d, n);
  Tri(m, i0, i1, i2);
  Tri(m, i0, i2, i3);
}

void BuildBox(MeshData& m) {
  const float h = 0.5f;
  // Each face: normal, then two axes u, v with u x v = n so the quad winds outward.
  const glm::vec3 faces[6][3] = {
      {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
      {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
  };
  for (auto& f : faces) {
    glm::vec3 n = f[0], u = f[1] * h, v = f[2] * h, c = n * h;
    Quad(m, c - u - v, c + u - v, c + u + v, c - u + v, n);
  }
}

// A disc of radius 0.5 at height y facing up (+Y) or down.
void BuildCap(MeshData& m, int seg, float y, bool up) {
  const glm::vec3 n(0, up ? 1.f : -1.f, 0);
  uint32_t centre = Vert(m, glm::vec3(0, y, 0), n);
  uint32_t first = static_cast<uint32_t>(m.positions.size());
  for (int i = 0; i < seg; ++i) {
    float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(seg);
    Vert(m, glm::vec3(0.5f * std::sin(a), y, 0.5f * std::cos(a)), n);
  }
  for (int i = 0; i < seg; ++i) {
    uint32_t a = first + static_cast<uint32_t>(i), b = first + static_cast<uint32_t>((i + 1) % seg);
    // Angle grows from +Z toward +X; (a - centre) x (b - centre) then points up.
    if (up)
      Tri(m, centre, a, b);
    else
      Tri(m, centre, b, a);
  }
}

// Side of a cylinder or cone between y0 (radius r0) and y1 (radius r1), smooth normals.
void BuildSide(MeshData& m, int seg, float y0, float r0, float y1, float r1) {
  const float slope = (r0 - r1) / (y1 - y0);  // normal tilts up when the top is narrower
  uint32_t first = static_cast<uint32_t>(m.positions.size());
  for (int i = 0; i <= seg; ++i) {
    float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(seg);
    glm::vec3 dir(std::sin(a), 0, std::cos(a));
    glm::vec3 n = dir + glm::vec3(0, slope, 0);
    Vert(m, glm::vec3(dir.x * r0, y0, dir.z * r0), n);
    Vert(m, glm::vec3(dir.x * r1, y1, dir.z * r1), n);
  }
  for (int i = 0; i < seg; ++i) {
    uint32_t b0 = first + 2u * static_cast<uint32_t>(i), t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
    if (r1 > 0.f) Tri(m, b0, t1, t0);  // a cone's apex leaves only one triangle per segment
    Tri(m, b0, b1, t1);
  }
}

// A latitude-longitude band of a sphere of radius r centred at (0, cy, 0), from polar angle
// th0 to th1 (0 = top), smooth normals.
void BuildSphereBand(MeshData& m, int seg, int rings, float r, float cy, float th0, float th1) {
  uint32_t first = static_cast<uint32_t>(m.positions.size());
  for (int j = 0; j <= rings; ++j) {
    float th = th0 + (th1 - th0) * static_cast<float>(j) / static_cast<float>(rings);
    for (int i = 0; i <= seg; ++i) {
      float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(seg);
      glm::vec3 n(std::sin(th) * std::sin(a), std::cos(th), std::sin(th) * std::cos(a));
      Vert(m, glm::vec3(0, cy, 0) + n * r, n);
    }
  }
  const uint32_t row = static_cast<uint32_t>(seg + 1);
  for (int j = 0; j < rings; ++j)
    for (int i = 0; i < seg; ++i) {
      uint32_t a = first + static_cast<uint32_t>(j) * row + static_cast<uint32_t>(i);
      uint32_t b = a + 1, c = a + row, d = c + 1;
      // Skip the zero-area triangles at the poles.
      if (j > 0 || th0 > 0.f) Tri(m, a, d, b);
      if (j < rings - 1 || th1 < glm::pi<float>() - 1e-4f) Tri(m, a, c, d);
    }
}

}  // namespace

std::optional<MeshShape> ParseMeshShape(std::string_view name) {
  for (int i = 0; i < static_cast<int>(MeshShape::Count); ++i)
    if (EqualsIgnoreCase(name, MeshShapeName(static_cast<MeshShape>(i)))) return static_cast<MeshShape>(i);
  return std::nullopt;
}

const char* MeshShapeName(MeshShape shape) {
  switch (shape) {
    case MeshShape::Box:
      return "box";
    case MeshShape::Sphere:
      return "sphere";
    case MeshShape::Cylinder:
      return "cylinder";
    case MeshShape::Cone:
      return "cone";
    case MeshShape::Capsule:
      return "capsule";
    case MeshShape::Plane:
      return "plane";
    case MeshShape::Disc:
      return "disc";
    case MeshShape::Count:
      break;
  }
  return "?";
}

MeshData BuildMesh(MeshShape shape, int segments, float capsuleAspect) {
  MeshData m;
  const int seg = std::clamp(segments, 3, 64);
  const int rings = std::max(2, seg / 2);
  switch (shape) {
    case MeshShape::Box:
      BuildBox(m);
      break;
    case MeshShape::Sphere:
      BuildSphereBand(m, seg, rings, 0.5f, 0.f, 0.f, glm::pi<float>());
      break;
    case MeshShape::Cylinder:
      BuildSide(m, seg, -0.5f, 0.5f, 0.5f, 0.5f);
      BuildCap(m, seg, 0.5f, true);
      BuildCap(m, seg, -0.5f, false);
      break;
    case MeshShape::Cone:
      BuildSide(m, seg, -0.5f, 0.5f, 0.5f, 0.f);
      BuildCap(m, seg, -0.5f, false);
      break;
    case MeshShape::Capsule: {
      // Height 1, so radius = 0.5 / aspect; caps are hemispheres, the middle a cylinder.
      const float aspect = std::max(1.f, std::isfinite(capsuleAspect) ? capsuleAspect : 1.f);
      const float r = 0.5f / aspect, half = 0.5f - r;
      const int capRings = std::max(2, rings / 2);
      BuildSphereBand(m, seg, capRings, r, half, 0.f, glm::half_pi<float>());
      if (half > 1e-5f) {
        const size_t before = m.positions.size();
        BuildSide(m, seg, -half, 0.5f, half, 0.5f);
        // BuildSide makes radius 0.5: bring the ring to the capsule's radius.
        for (size_t i = before; i < m.positions.size(); ++i) {
          m.positions[i].x *= 2.f * r;
          m.positions[i].z *= 2.f * r;
        }
      }
      BuildSphereBand(m, seg, capRings, r, -half, glm::half_pi<float>(), glm::pi<float>());
      break;
    }
    case MeshShape::Plane:
      Quad(m, {-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {0, 1, 0});
      break;
    case MeshShape::Disc:
      BuildCap(m, seg, 0.f, true);
      break;
    case MeshShape::Count:
      break;
  }
  return m;
}

}  // namespace ll
