#include "platform/render/SceneRenderer.h"
#include "platform/rope/Rope.h"
#include "platform/scene/Scene.h"

namespace ll::render {
// The simulated ropes of platform/rope: a ribbon through each rope's points, of its thickness
// and colour. Ropes keep no list of themselves, so the scene is walked (no allocation: the
// walk's closures fit the function objects' inline storage).
void SceneRenderer::AppendRopes(const glm::vec3& eye, SceneStats& stats) {
  Scene::Main().ForEachObject([this, &eye, &stats](GameObject& g) {
    if (!g.activeInHierarchy()) return;
    for (const auto& c : g.components()) {
      const auto* rope = dynamic_cast<const Rope*>(c.get());
      if (!rope || !rope->isActiveAndEnabled() || rope->points().size() < 2) continue;
      AppendRibbon(rope->points(), rope->thickness(), rope->color(), eye);
      ++stats.lines;
    }
  });
}
}  // namespace ll::render
