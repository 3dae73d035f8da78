// MeshRenderer: draws one primitive shape in a flat colour at a pose relative to its object.
// Template fields: "shape" ("box", "sphere", "cylinder", "cone", "capsule", "plane", "disc"),
// "size" [x,y,z] (the shape's box in object units), "offset" [x,y,z], "rotation" [x,y,z]
// (degrees, the engine's Z-X-Y order), "color" ([r,g,b(,a)] or "#RRGGBB(AA)"),
// "castShadow" (true), "visible" (true), "segments" (16). Main thread only.
#pragma once
#include <glm/glm.hpp>
#include <string>

#include "platform/scene/Component.h"
#include "platform/visual/MeshBuilder.h"
#include "platform/visual/VisualList.h"

namespace ll {

class MeshRenderer : public Component {
 public:
  LL_COMPONENT(MeshRenderer)
  ~MeshRenderer() override { m_list.Leave(); }

  MeshShape shape{MeshShape::Box};
  glm::vec3 size{1.f};
  glm::vec3 offset{0.f};
  glm::vec3 rotation{0.f};
  glm::vec4 color{1.f};
  bool castShadow{true};
  bool visible{true};
  int segments{16};

  // Every enabled MeshRenderer on an active object.
  static const std::vector<MeshRenderer*>& All() { return VisualList<MeshRenderer>::All(); }

  // Shape-to-object matrix: offset, then rotation, then size.
  glm::mat4 ShapeMatrix() const;
  // Shape-to-world matrix (the object's world matrix times ShapeMatrix).
  glm::mat4 WorldMatrix() const;
  // Drawn this frame: enabled, on an active object, visible and not fully transparent.
  bool IsDrawn() const { return visible && color.a > 0.f && IsActiveAndEnabled(); }

  void OnEnable() override { m_list.Join(this); }
  void OnDisable() override { m_list.Leave(); }
  void ReadFields(const FieldReader& f) override;
  std::string DumpState() const override;

 private:
  friend class VisualList<MeshRenderer>;
  VisualList<MeshRenderer> m_list;
};

}  // namespace ll
