/*
 * Splits label text into coloured runs in one pass from left to right. An opening tag pushes its
 * colour on a stack and a closing tag pops it; at each, the text since the previous tag is written
 * out first. StripRichText runs the same parser, so both agree on what counts as a tag.
 */
#include "platform/ui/RichText.h"

namespace ll {
namespace {
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void Append(std::vector<TextRun>& runs, std::string_view piece, const glm::vec4& color) {
  if (piece.empty()) return;
  // Compares colours exactly, so a tag that repeats the colour in force does not split the text.
  if (!runs.empty() && runs.back().color == color) {
    runs.back().text.append(piece);
    return;
  }
  runs.push_back(TextRun{std::string(piece), color});
}

constexpr std::string_view kOpen = "<color=";
constexpr std::string_view kClose = "</color>";
}  // namespace

std::optional<glm::vec4> ParseHexColor(std::string_view hex) {
  if ((hex.size() != 7 && hex.size() != 9) || hex[0] != '#') return std::nullopt;
  float c[4] = {1.f, 1.f, 1.f, 1.f};
  // i walks the digit pairs and k the channels: "#FF8000" gives 1, 128/255 (about 0.5) and 0, and
  // alpha keeps its initial 1.
  for (size_t i = 1, k = 0; i < hex.size(); i += 2, ++k) {
    int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    c[k] = static_cast<float>(hi * 16 + lo) / 255.f;
  }
  return glm::vec4(c[0], c[1], c[2], c[3]);
}

std::vector<TextRun> ParseRichText(std::string_view text, const glm::vec4& baseColor) {
  std::vector<TextRun> runs;
  std::vector<glm::vec4> stack;
  // Start of the text not yet in a run. An unknown tag leaves it alone, so its characters go out
  // with the text around them.
  size_t plainStart = 0;
  size_t i = 0;
  auto current = [&] { return stack.empty() ? baseColor : stack.back(); };
  while (i < text.size()) {
    if (text[i] != '<') {
      ++i;
      continue;
    }
    std::string_view rest = text.substr(i);
    if (rest.substr(0, kOpen.size()) == kOpen) {
      size_t close = rest.find('>');
      if (close != std::string_view::npos) {
        if (auto col = ParseHexColor(rest.substr(kOpen.size(), close - kOpen.size()))) {
          // Flushed before the push; afterwards this text would take the new colour.
          Append(runs, text.substr(plainStart, i - plainStart), current());
          stack.push_back(*col);
          // `close` counts from the '<' at i, not from the start of the text.
          i += close + 1;
          plainStart = i;
          continue;
        }
      }
    } else if (rest.substr(0, kClose.size()) == kClose && !stack.empty()) {
      Append(runs, text.substr(plainStart, i - plainStart), current());
      stack.pop_back();
      i += kClose.size();
      plainStart = i;
      continue;
    }
    ++i;  // not a tag we know: shown as written
  }
  // After a final tag plainStart equals the size; substr then gives an empty piece, which Append
  // drops.
  Append(runs, text.substr(plainStart), current());
  return runs;
}

std::string StripRichText(std::string_view text) {
  std::string out;
  for (const TextRun& r : ParseRichText(text, glm::vec4(1.f))) out += r.text;
  return out;
}

}  // namespace ll
