// LineRenderer: a polyline of constant width and colour, drawn as a camera-facing ribbon.
// Template fields: "points" [[x,y,z], ...], "width" (0.05), "color", "worldSpace" (true: the
// points are world positions; false: they are in the object's local space), "loop" (false).
// Main thread only.
#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/visual/VisualList.h"

namespace ll {

class LineRenderer : public Component {
 public:
  LL_COMPONENT(LineRenderer)
  ~LineRenderer() override { m_list.Leave(); }

  std::vector<glm::vec3> points;
  float width{0.05f};
  glm::vec4 color{1.f};
  bool worldSpace{true};
  bool loop{false};

  static const std::vector<LineRenderer*>& All() { return VisualList<LineRenderer>::All(); }
  // The points in world space, written into `out` (cleared first; its capacity is kept).
  void WorldPoints(std::vector<glm::vec3>& out) const;

  void OnEnable() override { m_list.Join(this); }
  void OnDisable() override { m_list.Leave(); }
  void ReadFields(const FieldReader& f) override;

 private:
  friend class VisualList<LineRenderer>;
  VisualList<LineRenderer> m_list;
};

}  // namespace ll
