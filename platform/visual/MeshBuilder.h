// Mesh building of the primitive shapes that MeshRenderer draws: pure functions returning
// positions, normals and triangle indices. Every shape fits the unit box [-0.5, 0.5]^3 centred
// on the origin (plane and disc lie in y = 0 facing +Y); MeshRenderer's size scales it.
// Winding: for every triangle (a, b, c), cross(b - a, c - a) points out of the shape (the
// renderer's mirrored view turns that into clockwise on screen). Low segment counts give the
// faceted look.
#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <string_view>
#include <vector>

namespace ll {

enum class MeshShape { Box = 0, Sphere, Cylinder, Cone, Capsule, Plane, Disc, Count };

// "box", "sphere", ... (any case); nothing for an unknown name.
std::optional<MeshShape> ParseMeshShape(std::string_view name);
const char* MeshShapeName(MeshShape shape);

struct MeshData {
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;  // unit length, one per position
  std::vector<uint32_t> indices;   // three per triangle
};

// The unit mesh of `shape` with `segments` around its axis (clamped to 3..64; sphere and
// capsule use segments/2 rings per half). `capsuleAspect` is height / diameter for a capsule
// (>= 1; the caps stay round whatever the aspect), ignored by the other shapes.
MeshData BuildMesh(MeshShape shape, int segments = 16, float capsuleAspect = 2.f);

}  // namespace ll
