/*
 * Produces the world-space points of a line from its stored ones and reads its settings from
 * template fields.
 */
#include "platform/visual/LineRenderer.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Template.h"

namespace ll {

void LineRenderer::WorldPoints(std::vector<glm::vec3>& out) const {
  out.clear();
  if (worldSpace) {
    out.insert(out.end(), points.begin(), points.end());
  } else {
    const glm::mat4 m = GetTransform().LocalToWorld();
    for (const glm::vec3& p : points) out.push_back(glm::vec3(m * glm::vec4(p, 1.f)));
  }
  // Closing repeats the first point, so 3 points come out as 4; with two it would only retrace the
  // segment.
  if (loop && out.size() > 2) out.push_back(out.front());
}

void LineRenderer::ReadFields(const FieldReader& f) {
  f.Read("points", points);
  f.Read("width", width);
  f.Read("color", color);
  f.Read("worldSpace", worldSpace);
  f.Read("loop", loop);
}

}  // namespace ll
