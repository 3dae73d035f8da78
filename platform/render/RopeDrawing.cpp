#include "platform/render/SceneRenderer.h"

namespace ll::render {
// The rope module's simulated ropes are drawn here once it offers its points.
void SceneRenderer::AppendRopes(const glm::vec3& /*eye*/, SceneStats& /*stats*/) {}
}  // namespace ll::render
