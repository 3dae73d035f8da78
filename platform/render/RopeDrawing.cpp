#include "platform/render/SceneRenderer.h"
#include "platform/rope/Rope.h"

namespace ll::render {
// The simulated ropes of platform/rope: a ribbon through each live rope's points, of its
// thickness and colour.
void SceneRenderer::AppendRopes(const glm::vec3& eye, SceneStats& stats) {
  for (const Rope* rope : Rope::All()) {
    if (rope->points().size() < 2) continue;
    AppendRibbon(rope->points(), rope->thickness(), rope->color(), eye);
    ++stats.lines;
  }
}
}  // namespace ll::render
