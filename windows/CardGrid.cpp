/*
 * Turns a running index over the active children into a row and a column, and writes each child's
 * rect so that the cells fill the rows downwards.
 */
#include "windows/CardGrid.h"

#include <algorithm>

#include "platform/scene/GameObject.h"
#include "platform/scene/Template.h"
#include "platform/ui/RectTransform.h"

void CardGrid::Arrange() {
  // A columns value of zero or less would break the division below, so it counts as one column.
  const int cols = std::max(1, columns);
  int i = 0;
  for (const auto& child : GetGameObject().Children()) {
    if (!child->ActiveSelf()) continue;
    ll::RectTransform* rt = child->GetComponent<ll::RectTransform>();
    if (!rt) continue;
    const int row = i / cols;
    const int col = i % cols;
    // Advances only for a child that is really placed, so skipped ones leave no gap. With the
    // default sizes and 4 columns, index 5 is row 1, column 1, at (160, -160).
    ++i;
    rt->SetAnchors({0.f, 1.f}, {0.f, 1.f});
    rt->pivot = {0.f, 1.f};
    rt->sizeDelta = cellSize;
    rt->anchoredPosition = {static_cast<float>(col) * (cellSize.x + spacing.x),
                            -static_cast<float>(row) * (cellSize.y + spacing.y)};
  }
}

void CardGrid::ReadFields(const ll::FieldReader& f) {
  f.Read("cellSize", cellSize);
  f.Read("spacing", spacing);
  f.Read("columns", columns);
}
