/*
 * Checks EMath::Parabola, which follows the straight line from start to end and adds 4 * height *
 * (t - t * t) to y. The line part is held at its ends when t leaves 0 to 1, while the height part
 * is not. The 2D form is compared with the 3D one at z = 0.
 */
#include <gtest/gtest.h>

#include "frame/EMath.h"

namespace {
void ExpectNear(const glm::vec3& a, const glm::vec3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-5);
  EXPECT_NEAR(a.y, b.y, 1e-5);
  EXPECT_NEAR(a.z, b.z, 1e-5);
}
}  // namespace

TEST(EMathTest, ParabolaRunsFromStartToEndOverTheLine) {
  const glm::vec3 s(1, 2, 3), e(5, 0, -1);
  struct Case {
    float t;
    glm::vec3 want;
  };
  // At t = 1.5 the height part is 4 * 2 * (1.5 - 2.25) = -6, added to the end point's y of 0.
  const Case cases[] = {
      {0.f, s},
      {1.f, e},
      {0.5f, glm::vec3(3, 1 + 2, 1)},         // height above the midpoint
      {0.25f, glm::vec3(2, 1.5f + 1.5f, 2)},  // 4 * 2 * (0.25 - 0.0625) = 1.5
      {1.5f, glm::vec3(5, 0 - 6, -1)},        // past the end: x, z and the line hold, the arc dips
      {-0.5f, glm::vec3(1, 2 - 6, 3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    ExpectNear(EMath::Parabola(s, e, 2.f, c.t), c.want);
  }
}

TEST(EMathTest, Parabola2DMatchesThe3DFormWithoutZ) {
  const glm::vec2 s(0, 0), e(10, 4);
  for (float t : {-1.f, 0.f, 0.3f, 0.5f, 1.f, 2.f}) {
    const glm::vec3 p = EMath::Parabola(glm::vec3(s, 0), glm::vec3(e, 0), 1.5f, t);
    const glm::vec2 q = EMath::Parabola(s, e, 1.5f, t);
    EXPECT_FLOAT_EQ(q.x, p.x) << t;
    EXPECT_FLOAT_EQ(q.y, p.y) << t;
  }
  EXPECT_EQ(EMath::Parabola(s, e, 1.5f, 1.f), e);
}
