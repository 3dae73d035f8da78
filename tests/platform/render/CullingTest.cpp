#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <random>

#include "platform/render/Culling.h"
#include "platform/scene/Transform.h"
#include "platform/visual/Camera.h"

using namespace ll;
using namespace ll::render;

namespace {
// The game's view: high above and behind the vehicle, looking down at 53 degrees, portrait.
struct View {
  glm::vec3 eye{0.f, 27.f, -20.5f};
  glm::quat rot = Transform::QuatFromEuler({53.f, 0.f, 0.f});
  float fovY = glm::radians(60.f), aspect = 750.f / 1334.f, nearClip = 0.5f, farClip = 260.f;

  glm::mat4 ViewProj() const { return glm::perspective(fovY, aspect, nearClip, farClip) * MakeViewMatrix(eye, rot); }
  glm::mat4 EyeToWorld() const {
    glm::mat4 m = glm::mat4_cast(rot);
    m[3] = glm::vec4(eye, 1.f);
    return m;
  }
  // A world point on the view ray through normalised screen (sx, sy) in -1..1, `dist` ahead.
  glm::vec3 Along(float sx, float sy, float dist) const {
    const float ty = std::tan(fovY * 0.5f), tx = ty * aspect;
    const glm::mat4 e = EyeToWorld();
    return eye + (glm::vec3(e[2]) + glm::vec3(e[0]) * (sx * tx) + glm::vec3(e[1]) * (sy * ty)) * dist;
  }
};

glm::mat4 Pose(glm::vec3 pos, glm::vec3 euler, glm::vec3 scale) {
  glm::mat4 m = glm::mat4_cast(Transform::QuatFromEuler(euler));
  m[0] *= scale.x;
  m[1] *= scale.y;
  m[2] *= scale.z;
  m[3] = glm::vec4(pos, 1.f);
  return m;
}
}  // namespace

TEST(CullingTest, BoundsHoldEveryCornerOfTheShapeAndAreTightForABox) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> u(-1.f, 1.f);
  for (int i = 0; i < 200; ++i) {
    // Random affine matrices, sheared and mirrored ones included.
    glm::mat4 m(1.f);
    for (int c = 0; c < 3; ++c) m[c] = glm::vec4(u(rng) * 3.f, u(rng) * 3.f, u(rng) * 3.f, 0.f);
    m[3] = glm::vec4(u(rng) * 50.f, u(rng) * 5.f, u(rng) * 50.f, 1.f);
    for (MeshShape shape : {MeshShape::Box, MeshShape::Plane}) {
      const Sphere s = ShapeBounds(shape, m);
      const float h = shape == MeshShape::Plane ? 0.f : 0.5f;
      float farthest = 0.f, lowest = 1e9f;
      for (int k = 0; k < 8; ++k) {
        const glm::vec3 corner((k & 1) ? 0.5f : -0.5f, (k & 2) ? h : -h, (k & 4) ? 0.5f : -0.5f);
        const glm::vec3 w(m * glm::vec4(corner, 1.f));
        farthest = std::max(farthest, glm::length(w - s.center));
        lowest = std::min(lowest, w.y);
      }
      EXPECT_LE(farthest, s.radius * 1.0001f + 1e-5f);
      EXPECT_NEAR(farthest, s.radius, 1e-3f * s.radius + 1e-5f) << "the farthest corner is on the sphere";
      EXPECT_NEAR(ShapeBottom(shape, m), lowest, 1e-3f);
    }
  }
  // A 2 x 4 ground plane turned about its normal: radius half its diagonal, no height.
  const glm::mat4 plane = Pose({3, 0, 1}, {0, 30, 0}, {2, 1, 4});
  EXPECT_NEAR(ShapeBounds(MeshShape::Plane, plane).radius, std::sqrt(5.f), 1e-4f);
  EXPECT_NEAR(ShapeBottom(MeshShape::Plane, plane), 0.f, 1e-5f);
  EXPECT_NEAR(RoundRadius(MeshShape::Cylinder, Pose({}, {}, {0.4f, 3.f, 0.2f})), 0.2f, 1e-5f);
  EXPECT_NEAR(RoundRadius(MeshShape::Sphere, Pose({}, {}, {0.4f, 3.f, 0.2f})), 1.5f, 1e-5f);
}

TEST(CullingTest, AnObjectOutsideTheFrustumIsLeftOutAndOneStraddlingAnEdgeIsKept) {
  const View v;
  const Frustum f = Frustum::FromMatrix(v.ViewProj());
  const float r = 1.f;
  struct Case {
    const char* what;
    glm::vec3 center;
    bool kept;
  };
  const Case cases[] = {
      {"in the middle of the view", v.Along(0, 0, 30), true},
      {"behind the eye", v.Along(0, 0, -3), false},
      {"wholly left of the view", v.Along(-1, 0, 30) + glm::vec3(-r * 1.5f / std::cos(0.3f), 0, 0), false},
      {"wholly right of the view", v.Along(1, 0, 30) + glm::vec3(r * 1.5f / std::cos(0.3f), 0, 0), false},
      {"straddling the left edge", v.Along(-1, 0, 30) + glm::vec3(-0.5f * r, 0, 0), true},
      {"straddling the top edge", v.Along(0, 1, 40), true},
      {"straddling the bottom edge", v.Along(0, -1, 20), true},
      {"beyond the far plane", v.Along(0, 0, 262), false},
      {"across the far plane", v.Along(0, 0, 260.5f), true},
      {"in front of the near plane", v.Along(0, 0, 0.5f - 1.2f * r), false},
  };
  for (const Case& c : cases) EXPECT_EQ(f.Intersects(Sphere{c.center, r}), c.kept) << c.what;
  // The test is the same for an orthographic box (the light's).
  const Frustum box = Frustum::FromMatrix(glm::ortho(-10.f, 10.f, -5.f, 5.f, 1.f, 50.f));
  EXPECT_TRUE(box.Intersects(Sphere{{10.5f, 0, -20}, 1.f}));
  EXPECT_FALSE(box.Intersects(Sphere{{11.5f, 0, -20}, 1.f}));
  EXPECT_FALSE(box.Intersects(Sphere{{0, 6.5f, -20}, 1.f}));
  EXPECT_TRUE(box.Intersects(Sphere{{0, 0, -50.5f}, 1.f}));
}

TEST(CullingTest, LevelOfDetailKeepsTheOutlineWithinHalfAPixel) {
  // Boxes and planes keep their segments; round shapes never gain any and never drop under 6.
  EXPECT_EQ(LodSegments(MeshShape::Box, 16, 0.5f), 16);
  EXPECT_EQ(LodSegments(MeshShape::Plane, 16, 0.5f), 16);
  EXPECT_EQ(LodSegments(MeshShape::Cone, 4, 0.1f), 4);
  EXPECT_EQ(LodSegments(MeshShape::Sphere, 16, 0.1f), 6);
  EXPECT_EQ(LodSegments(MeshShape::Sphere, 16, 500.f), 16);
  int last = 0;
  for (float px = 0.25f; px < 200.f; px *= 1.2f) {
    const int n = LodSegments(MeshShape::Capsule, 32, px);
    EXPECT_GE(n, last) << "more segments as the shape grows on screen";
    EXPECT_LE(n, 32);
    if (n < 32) {
      EXPECT_LE(px * (1.f - std::cos(3.14159265f / static_cast<float>(n))), 0.5f + 1e-4f) << px;
    }
    last = n;
  }
  EXPECT_EQ(last, 32);
}

TEST(CullingTest, GroundFarDistanceIsWhereTheLastCornerRayMeetsTheGround) {
  // Looking straight down from 10 m, every corner ray drops one metre per metre of view depth.
  glm::mat4 down = glm::mat4_cast(Transform::QuatFromEuler({90.f, 0.f, 0.f}));
  down[3] = glm::vec4(0, 10, 0, 1);
  EXPECT_NEAR(GroundFarDistance(down, glm::radians(60.f), 1.f, 0.f, 500.f), 10.f, 1e-3f);
  EXPECT_NEAR(GroundFarDistance(down, glm::radians(60.f), 1.f, 2.f, 500.f), 8.f, 1e-3f);
  // Looking at the horizon, the top rays never meet it.
  glm::mat4 level(1.f);
  level[3] = glm::vec4(0, 10, 0, 1);
  EXPECT_EQ(GroundFarDistance(level, glm::radians(60.f), 1.f, 0.f, 90.f), 90.f);
  // The game's view: the top edge meets the ground 27 / sin(23 degrees) away along the ray.
  const View v;
  const float far = GroundFarDistance(v.EyeToWorld(), v.fovY, v.aspect, 0.f, 500.f);
  const glm::vec3 top = v.Along(1, 1, far);
  EXPECT_NEAR(top.y, 0.f, 0.05f) << "the far corner lies on the ground";
}

TEST(CullingTest, ShadowBoxCoversTheViewAndKeepsStillAsTheViewSlides) {
  View v;
  const glm::vec3 light = glm::normalize(glm::vec3(-0.4f, -1.f, 0.55f));
  auto fit = [&](const View& view) {
    const float far = GroundFarDistance(view.EyeToWorld(), view.fovY, view.aspect, 0.f, 90.f);
    return FitShadowBox(FrustumSlice(view.EyeToWorld(), view.fovY, view.aspect, view.nearClip, far), 0.f, light,
                        view.EyeToWorld()[2], 1024, 2.f);
  };
  const ShadowBox a = fit(v);
  const glm::mat4 vp = ShadowViewProj(a, 2.f);
  // Every visible ground point, and what stands 2 m in front of it, lands inside the map.
  for (float sx : {-1.f, 0.f, 1.f})
    for (float sy : {-1.f, 0.f, 1.f}) {
      const glm::vec3 dir = v.Along(sx, sy, 1.f) - v.eye;
      const glm::vec3 ground = v.eye + dir * (v.eye.y / -dir.y);
      for (const glm::vec3& p : {ground, ground - glm::normalize(dir) * 2.f}) {
        const glm::vec4 c = vp * glm::vec4(p, 1.f);
        EXPECT_LT(std::abs(c.x), 1.f);
        EXPECT_LT(std::abs(c.y), 1.f);
        EXPECT_LT(std::abs(c.z), 1.f);
      }
    }
  const glm::vec2 size = a.max - a.min;
  EXPECT_NEAR(std::fmod(size.x, 2.f), 0.f, 1e-3f);
  EXPECT_NEAR(std::fmod(size.y, 2.f), 0.f, 1e-3f);
  EXPECT_LT(size.x * size.y, 70.f * 70.f) << "about the view's size, not the world's";
  // Sliding the view by a few centimetres: same size, the corner moves by whole texels.
  v.eye += glm::vec3(0.037f, 0.f, 0.051f);
  const ShadowBox b = fit(v);
  EXPECT_NEAR(b.max.x - b.min.x, size.x, 1e-3f);
  EXPECT_NEAR(b.max.y - b.min.y, size.y, 1e-3f);
  const glm::vec2 texel = size / 1024.f;
  for (int axis = 0; axis < 2; ++axis) {
    const float steps = (b.min[axis] - a.min[axis]) / texel[axis];
    EXPECT_NEAR(steps, std::round(steps), 0.02f);
  }
}

TEST(CullingTest, OnlyCastersThatCanShadowTheViewAreKept) {
  const View v;
  const glm::vec3 light = glm::normalize(glm::vec3(-0.4f, -1.f, 0.55f));
  const float far = GroundFarDistance(v.EyeToWorld(), v.fovY, v.aspect, 0.f, 90.f);
  const ShadowBox fitted = FitShadowBox(FrustumSlice(v.EyeToWorld(), v.fovY, v.aspect, v.nearClip, far), 0.f, light,
                                        v.EyeToWorld()[2], 1024, 2.f);
  const Frustum view = Frustum::FromMatrix(v.ViewProj());
  // A point on the ground in the middle of the view.
  const glm::vec3 d = v.Along(0, 0, 1) - v.eye;
  const glm::vec3 centre = v.eye + d * (v.eye.y / -d.y);
  struct Case {
    const char* what;
    glm::vec3 center;
    float radius;
    bool kept;
  };
  const Case cases[] = {
      {"a tree in the view", centre + glm::vec3(0, 2, 0), 1.5f, true},
      // Up the light from the view's centre, above the camera's top edge: out of view, but its
      // shadow falls in the middle of the picture.
      {"a tall caster up the light, out of view", centre - light * 60.f, 1.f, true},
      {"a caster far to the side", centre + glm::vec3(80, 1, 0), 1.f, false},
      {"a caster down the light, under the ground", centre + light * 40.f, 1.f, false},
  };
  for (const Case& c : cases) {
    ShadowBox box = fitted;
    EXPECT_EQ(IncludeCaster(box, Sphere{c.center, c.radius}), c.kept) << c.what;
  }
  // Inside the box's rectangle but out of the view's outline seen from the light (the view is
  // narrow near the camera and wide far off): casters there cannot shadow anything seen. A
  // corner of the rectangle whose whole line along the light misses the view is such a place.
  const glm::mat4 lightToWorld = glm::inverse(fitted.view);
  int outsideOutline = 0;
  for (int k = 0; k < 4; ++k) {
    const glm::vec2 corner((k & 1) ? fitted.max.x - 1.f : fitted.min.x + 1.f,
                           (k & 2) ? fitted.max.y - 1.f : fitted.min.y + 1.f);
    bool missesView = true;
    for (float z = fitted.zFar; z <= fitted.zNear + 40.f; z += 0.5f)
      missesView = missesView && !view.Intersects(Sphere{glm::vec3(lightToWorld * glm::vec4(corner, z, 1.f)), 0.35f});
    if (!missesView) continue;
    ++outsideOutline;
    ShadowBox box = fitted;
    const glm::vec3 w(lightToWorld * glm::vec4(corner, (fitted.zFar + fitted.zNear) * 0.5f, 1.f));
    EXPECT_FALSE(IncludeCaster(box, Sphere{w, 0.3f})) << "rectangle corner " << k;
  }
  EXPECT_GE(outsideOutline, 1);
  EXPECT_FALSE(view.Intersects(Sphere{centre - light * 60.f, 1.f})) << "the up-light caster is out of view";
  // A kept caster widens the box's depth range towards the light, so it lands in the map.
  ShadowBox box = fitted;
  ASSERT_TRUE(IncludeCaster(box, Sphere{centre - light * 60.f, 1.f}));
  const glm::vec4 c = ShadowViewProj(box, 2.f) * glm::vec4(centre - light * 60.f, 1.f);
  EXPECT_LT(std::abs(c.z), 1.f);
}
