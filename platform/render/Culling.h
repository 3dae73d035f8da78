// Visibility maths of the scene renderer (private to platform/render; pure, no GL): bounding
// spheres of the primitive shapes, frustum planes and the sphere test, the level of detail of
// round shapes by their size on screen, and the light box of the shadow map fitted to what
// the camera sees.
//
// Index: Sphere, ShapeBounds - Frustum - LodSegments - FrustumSlice, ShadowBox.
#pragma once
#include <array>
#include <glm/glm.hpp>
#include <vector>

#include "platform/visual/MeshBuilder.h"

namespace ll::render {

struct Sphere {
  glm::vec3 center{0.f};
  float radius{0.f};
};

// The smallest sphere around the box of the unit shape (plane and disc: the flat square)
// posed by `model`; exact for boxes, sheared or mirrored matrices included.
Sphere ShapeBounds(MeshShape shape, const glm::mat4& model);
// The radius of the round outline of a round shape posed by `model` (sphere: its largest
// axis; cylinder, cone, capsule and disc: across their Y axis); what its level of detail
// follows.
float RoundRadius(MeshShape shape, const glm::mat4& model);
// The lowest world y of the box of the unit shape posed by `model`.
float ShapeBottom(MeshShape shape, const glm::mat4& model);

// Six inward-facing planes (xyz normal, w offset: inside when dot(n, p) + w >= 0), normalised.
struct Frustum {
  std::array<glm::vec4, 6> planes{};

  // The planes of a clip-space matrix (OpenGL depth -1..1): a perspective or orthographic
  // view-projection.
  static Frustum FromMatrix(const glm::mat4& viewProj);
  // False only when the sphere lies wholly outside one plane: one straddling an edge counts.
  bool Intersects(const Sphere& s) const;
};

// The segment count to draw a round shape with, authored with `authored` segments, whose
// bounding radius covers `radiusPixels` on screen: fewer segments while the outline stays
// within half a pixel of the authored one; never more than authored, never below
// 6. Boxes and planes keep theirs.
int LodSegments(MeshShape shape, int authored, float radiusPixels);

// The eight corners of a perspective camera's frustum between the eye distances `nearDist`
// and `farDist` (along its view axis), near corners first. `eyeToWorld`: the camera's pose
// (position and rotation, its +Z the view direction); `fovY` vertical, radians.
std::array<glm::vec3, 8> FrustumSlice(const glm::mat4& eyeToWorld, float fovY, float aspect, float nearDist,
                                      float farDist);
// The far distance of the camera's view of a ground at world y = `groundY`: the eye distance
// at which every corner ray has met the ground, or `cap` when a corner ray does not meet it
// within `cap`.
float GroundFarDistance(const glm::mat4& eyeToWorld, float fovY, float aspect, float groundY, float cap);

// The box of the shadow map in light space: a light view (looking along the light) and an
// orthographic box around the receivers it must cover.
struct ShadowBox {
  glm::mat4 view{1.f};
  glm::vec2 min{0.f}, max{0.f};  // light-space x/y bounds of the receivers
  float zFar{0.f};               // light-space z of the farthest receiver (negative: along the light)
  float zNear{0.f};              // light-space z of the nearest caster (closest to the light)
  // The outline of the receivers seen from the light: a convex polygon, counter-clockwise.
  std::array<glm::vec2, 20> hull{};
  int hullCount{0};
};
// Fits the box around the parts of `slice` (a frustum slice, see FrustumSlice) at or above
// world y = `groundY`, seen along `lightDir`; the box's y axis follows `viewForward` (the
// camera's view direction) so that the view's outline fills it. The box's size is rounded up
// to `sizeStep` metres and its corner snapped to whole shadow texels of a `mapSize` map, so
// that it keeps still while the camera moves; zNear is left at the receivers' top (callers
// widen it with the casters, see IncludeCaster).
ShadowBox FitShadowBox(const std::array<glm::vec3, 8>& slice, float groundY, const glm::vec3& lightDir,
                       const glm::vec3& viewForward, int mapSize, float sizeStep);
// True when a caster sphere can shadow a receiver: seen from the light it overlaps the
// receivers' outline, and it is not wholly beyond the farthest receiver. Widens box.zNear to
// include it.
bool IncludeCaster(ShadowBox& box, const Sphere& worldSphere);
// The light view-projection of the box, with a depth margin of `margin` metres each way.
glm::mat4 ShadowViewProj(const ShadowBox& box, float margin);

}  // namespace ll::render
