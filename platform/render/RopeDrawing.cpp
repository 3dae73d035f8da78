#include <vector>

#include "platform/render/SceneRenderer.h"
#include "platform/rope/Rope.h"

namespace ll::render {
// The simulated ropes of platform/rope: a ribbon through each live rope's points, of its
// thickness and colour; with an outline, a wider dark ribbon first, which the rope's own then
// covers but for its edges (same depth: the later one wins).
void SceneRenderer::AppendRopes(const glm::vec3& eye, SceneStats& stats) {
  for (const Rope* rope : Rope::All()) {
    if (rope->points().size() < 2) continue;
    if (rope->outline() > 0.f) {
      AppendRibbon(rope->points(), rope->thickness() + 2.f * rope->outline(), rope->outlineColor(), eye);
      // The rope itself a hair nearer the eye than its edge, so that the edge never shows
      // through it where the two depths tie.
      static std::vector<glm::vec3> nearer;
      nearer.clear();
      for (const glm::vec3& p : rope->points()) nearer.push_back(p + glm::normalize(eye - p) * 0.03f);
      AppendRibbon(nearer, rope->thickness(), rope->color(), eye);
    } else {
      AppendRibbon(rope->points(), rope->thickness(), rope->color(), eye);
    }
    ++stats.lines;
  }
}
}  // namespace ll::render
