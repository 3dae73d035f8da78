// DirectionalLight: the sun of the scene. The light travels along its object's forward (+Z),
// so a scene aims the sun by the object's rotation ([50, -30, 0]: from behind the left
// shoulder, steeply down); a "direction" field, when given, is used instead.
// Template fields: "direction" [x,y,z] (world, the way the light travels; straight down when
// zero), "color", "intensity" (0.72),
// "ambient" (the soft light every surface gets, a colour), "shadows" (true),
// "shadowStrength" (0..1, 0.45). Main thread only.
#pragma once
#include <glm/glm.hpp>

#include "platform/scene/Component.h"
#include "platform/visual/VisualList.h"

namespace ll {

class DirectionalLight : public Component {
 public:
  LL_COMPONENT(DirectionalLight)
  ~DirectionalLight() override { m_list.Leave(); }

  glm::vec3 direction{0.f, -1.f, 0.f};
  bool useDirection{false};  // true: `direction`; false: the object's forward
  glm::vec4 color{1.f, 0.96f, 0.88f, 1.f};
  float intensity{0.72f};
  glm::vec4 ambient{0.42f, 0.45f, 0.52f, 1.f};
  bool shadows{true};
  float shadowStrength{0.45f};

  // The first enabled light, or nullptr (the renderer then uses a default sun).
  static DirectionalLight* Main();
  static const std::vector<DirectionalLight*>& All() { return VisualList<DirectionalLight>::All(); }
  // Unit vector the light travels along.
  glm::vec3 Direction() const;
  // Aims the light along a world direction (instead of the object's forward).
  void SetDirection(const glm::vec3& d) {
    direction = d;
    useDirection = true;
  }

  void OnEnable() override { m_list.Join(this); }
  void OnDisable() override { m_list.Leave(); }
  void ReadFields(const FieldReader& f) override;

 private:
  friend class VisualList<DirectionalLight>;
  VisualList<DirectionalLight> m_list;
};

}  // namespace ll
