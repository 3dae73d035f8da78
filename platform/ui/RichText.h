// Rich text of labels: <color=#RRGGBB>...</color> and <color=#RRGGBBAA>...</color>, nested.
// A tag that is not one of these (or is malformed, or a </color> with nothing open) is shown
// as written; a colour left open runs to the end of the text. Pure functions.
#pragma once
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ll {

// One stretch of text drawn in one colour (0..1 RGBA).
struct TextRun {
  std::string text;
  glm::vec4 color{1.f};
  bool operator==(const TextRun& o) const { return text == o.text && color == o.color; }
};

// Splits `text` into coloured runs; text outside any colour tag takes `baseColor`.
// Adjacent pieces of one colour are merged; empty runs are dropped.
std::vector<TextRun> ParseRichText(std::string_view text, const glm::vec4& baseColor);
// The text without its colour tags (what a label shows).
std::string StripRichText(std::string_view text);
// "#RRGGBB" or "#RRGGBBAA" (hex digits in either case) to a colour; nothing otherwise.
std::optional<glm::vec4> ParseHexColor(std::string_view hex);

}  // namespace ll
