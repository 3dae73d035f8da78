// CardGrid: lays out the active children of its object in rows of `columns` cells, left to
// right from the top-left corner, each cell `cellSize` layout units with `spacing` between
// cells. Inactive children (a hidden card template) take no cell. Used where a window fills a
// panel with cards at run time. Main thread only.
#pragma once
#include <glm/glm.hpp>

#include "platform/scene/Component.h"

class CardGrid : public ll::Component {
 public:
  LL_COMPONENT(CardGrid)

  glm::vec2 cellSize{150.f, 150.f};
  glm::vec2 spacing{10.f, 10.f};
  int columns{4};

  // Places every active child now (anchored at the top-left corner of this object).
  void Arrange();
  // Template fields: "cellSize" [w, h], "spacing" [x, y], "columns".
  void ReadFields(const ll::FieldReader& f) override;
};
