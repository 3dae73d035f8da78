// Text layout of UI labels: coloured runs placed in a rectangle with the label's alignment,
// wrapped at word boundaries when a line would leave the rectangle (a word longer than the
// line is broken between characters), "\n" starting a new line; or on one line shrunk to fit. Pure; output in the
// label's element units (y up). Main thread only (the font rasterises glyphs on first use).
#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <string_view>
#include <vector>

#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace ll::render {

class Font;

struct LaidGlyph {
  glm::vec2 min{0.f}, max{0.f};  // quad, element units
  glm::vec2 uv0{0.f}, uv1{0.f};
  glm::vec4 color{1.f};
};

struct TextLayoutParams {
  float fontSize{28.f};  // em size, element units
  TextAnchor alignment{TextAnchor::MiddleCenter};
  bool bold{false};
  bool wrap{true};
  // One line, the size reduced to fit the width (never below minScale of fontSize); no wrapping.
  bool shrinkToFit{false};
  float minScale{0.5f};
  float lineSpacing{1.f};
};

struct TextLayoutInfo {
  int lines{0};
  glm::vec2 size{0.f};  // widest line x total line height
  // Bounds of the letters this call drew (element units): the glyph quads it appended less the
  // distance field's margin around each outline. All zero when it appended none.
  UiRect ink;
};

// Appends the glyph quads of `runs` laid out in `rect` to `out` (not cleared) and returns the
// block's line count and size.
TextLayoutInfo LayoutText(Font& font, const std::vector<TextRun>& runs, const UiRect& rect,
                          const TextLayoutParams& params, std::vector<LaidGlyph>& out);

// A label laid out as the UI renderer draws it: its runs, size, alignment, weight and
// shrink-to-fit (and its floor) in `rect` (the label's rectangle, element units).
TextLayoutInfo LayoutLabel(Font& font, const Text& text, const UiRect& rect, std::vector<LaidGlyph>& out);

// Decodes UTF-8; invalid bytes become U+FFFD, one per byte.
void DecodeUtf8(std::string_view text, std::vector<uint32_t>& out);

}  // namespace ll::render
