// Outline: a border effect for the Image or Text on the same object. The renderer draws the
// graphic four more times in `effectColor`, offset by (+-dx, +-dy) layout units, below it.
// Main thread only.
#pragma once
#include <glm/glm.hpp>

#include "platform/scene/Component.h"

namespace ll {

class Outline : public Component {
 public:
  LL_COMPONENT(Outline)

  glm::vec4 effectColor{0.f, 0.f, 0.f, 0.5f};
  glm::vec2 effectDistance{1.f, -1.f};

  glm::vec4 GetColor() const { return effectColor; }
  void SetColor(const glm::vec4& c) { effectColor = c; }

  // Template fields: "effectColor" (colour), "effectDistance" ([x, y]).
  void ReadFields(const FieldReader& f) override;
};

}  // namespace ll
