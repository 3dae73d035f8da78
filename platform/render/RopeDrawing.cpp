#include <vector>

#include "platform/render/SceneRenderer.h"
#include "platform/rope/Rope.h"

namespace ll::render {
// The simulated ropes of platform/rope: a ribbon through each live rope's points, of its
// thickness and colour; with an outline, a wider dark ribbon first, which the rope's own then
// covers but for its edges (same depth: the later one wins).
void SceneRenderer::AppendRopes(const glm::vec3& eye, SceneStats& stats) {
  for (const Rope* rope : Rope::All()) {
    if (rope->Points().size() < 2) continue;
    if (rope->GetOutline() > 0.f) {
      AppendRibbon(rope->Points(), rope->Thickness() + 2.f * rope->GetOutline(), rope->OutlineColor(), eye);
      // The rope itself a hair nearer the eye than its edge, so that the edge never shows
      // through it where the two depths tie.
      static std::vector<glm::vec3> nearer;
      nearer.clear();
      for (const glm::vec3& p : rope->Points()) nearer.push_back(p + glm::normalize(eye - p) * 0.03f);
      AppendRibbon(nearer, rope->Thickness(), rope->GetColor(), eye);
    } else {
      AppendRibbon(rope->Points(), rope->Thickness(), rope->GetColor(), eye);
    }
    ++stats.lines;
  }
}
}  // namespace ll::render
