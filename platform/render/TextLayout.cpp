/*
 * Turns coloured text runs into positioned glyph quads. The text is decoded to code points, each
 * paired with its glyph, then cut into lines measured in em; only the last step multiplies by the
 * font size and places the lines in the rectangle. Measuring in em lets shrink-to-fit pick its
 * size after the lines are known, without measuring again. The working buffers are kept between
 * calls, one set per thread.
 */
#include "platform/render/TextLayout.h"

#include <algorithm>

#include "platform/render/Font.h"

namespace ll::render {
namespace {
// A newline gets an entry too, though no line's range includes it. The pointer is held while later
// glyphs are fetched, so GetGlyph has to return references that stay valid.
struct Char {
  uint32_t cp{0};
  const Glyph* glyph{nullptr};
  glm::vec4 color{1.f};
  float x{0.f};  // pen position within its line, em
};
struct Line {
  size_t begin{0}, end{0};  // [begin, end) of the chars, trailing spaces excluded
  float width{0.f};         // em
};

bool IsSpace(uint32_t cp) { return cp == ' ' || cp == '\t' || cp == 0x3000; }
// CJK ideographs and kana may break anywhere.
bool BreaksAnywhere(uint32_t cp) { return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF); }

// Breaks the chars into lines no wider than `maxWidth` em (when wrapping).
void BreakLines(Font& font, std::vector<Char>& chars, bool bold, bool wrap, float maxWidth, std::vector<Line>& lines) {
  size_t lineStart = 0;
  float pen = 0.f;
  size_t lastBreak = SIZE_MAX;  // index of the char after which the line may end
  // Closes the current line before `end` and starts another at `next`. Trimmed spaces do not count
  // in the width, so centred and right-aligned lines sit by their visible text.
  auto finish = [&](size_t end, size_t next) {
    Line l{lineStart, end, 0.f};
    while (l.end > l.begin && IsSpace(chars[l.end - 1].cp)) --l.end;
    if (l.end > l.begin) l.width = chars[l.end - 1].x + chars[l.end - 1].glyph->advance;
    lines.push_back(l);
    lineStart = next;
    lastBreak = SIZE_MAX;
  };
  for (size_t i = 0; i < chars.size(); ++i) {
    Char& c = chars[i];
    if (c.cp == '\n') {
      finish(i, i + 1);
      pen = 0.f;
      continue;
    }
    if (i > lineStart && chars[i - 1].cp != '\n')
      pen += font.Kerning(chars[i - 1].glyph->glyphIndex, c.glyph->glyphIndex, bold);
    c.x = pen;
    // Spaces may hang past the edge, since finish trims them. The first char of a line stays
    // however wide it is, so wrapping always moves on. The small tolerance absorbs rounding.
    const bool overflows = wrap && i > lineStart && !IsSpace(c.cp) && pen + c.glyph->advance > maxWidth + 1e-4f;
    if (overflows) {
      // Break after the last space or ideograph; a single long word breaks before this char.
      const size_t cut = lastBreak != SIZE_MAX ? lastBreak + 1 : i;
      // With a width of 5 and advances of 1, "abc defg" overflows at "e" (5 + 1 > 5): the cut
      // falls after the space, the first line is "abc" with width 3, and "d" and "e" move to x 0
      // and 1.
      finish(cut, cut);
      while (lineStart < chars.size() && IsSpace(chars[lineStart].cp)) ++lineStart;
      // Re-place the chars carried to the new line.
      pen = 0.f;
      for (size_t k = lineStart; k <= i; ++k) {
        if (k > lineStart) pen += font.Kerning(chars[k - 1].glyph->glyphIndex, chars[k].glyph->glyphIndex, bold);
        chars[k].x = pen;
        if (k < i) pen += chars[k].glyph->advance;
        if (k < i && (IsSpace(chars[k].cp) || BreaksAnywhere(chars[k].cp))) lastBreak = k;
      }
    }
    pen += c.glyph->advance;
    if (IsSpace(c.cp) || BreaksAnywhere(c.cp)) lastBreak = i;
  }
  // Also runs after an ending newline, so "a\n" yields two lines, the second empty.
  finish(chars.size(), chars.size());
}
}  // namespace

void DecodeUtf8(std::string_view s, std::vector<uint32_t>& out) {
  for (size_t i = 0; i < s.size();) {
    const unsigned char b = static_cast<unsigned char>(s[i]);
    int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    uint32_t cp = len == 1 ? b : len == 2 ? (b & 0x1Fu) : len == 3 ? (b & 0x0Fu) : (b & 0x07u);
    bool ok = len > 0 && i + static_cast<size_t>(len) <= s.size();
    for (int k = 1; ok && k < len; ++k) {
      const unsigned char c = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      if ((c >> 6) != 2)
        ok = false;
      else
        cp = (cp << 6) | (c & 0x3Fu);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not characters.
    static const uint32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (ok && (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
    if (!ok) {
      out.push_back(0xFFFD);
      // Only one byte is skipped, so a broken sequence cannot swallow a valid character after it:
      // E2 41 gives U+FFFD, then "A".
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<size_t>(len);
  }
}

TextLayoutInfo LayoutText(Font& font, const std::vector<TextRun>& runs, const UiRect& rect,
                          const TextLayoutParams& params, std::vector<LaidGlyph>& out) {
  TextLayoutInfo info;
  float fs = params.fontSize;
  // The negated comparison also turns away a NaN size.
  if (!(fs > 0.f) || !font.Loaded()) return info;
  // Working memory reused across calls (main thread only).
  static thread_local std::vector<Char> chars;
  static thread_local std::vector<Line> lines;
  static thread_local std::vector<uint32_t> cps;
  chars.clear();
  lines.clear();
  for (const TextRun& run : runs) {
    cps.clear();
    DecodeUtf8(run.text, cps);
    for (uint32_t cp : cps) {
      // Dropped, so "\r\n" starts just one new line.
      if (cp == '\r') continue;
      chars.push_back(Char{cp, &font.GetGlyph(cp, params.bold), run.color, 0.f});
    }
  }
  if (chars.empty()) return info;
  if (params.shrinkToFit) {
    BreakLines(font, chars, params.bold, false, 0.f, lines);
    float widest = 0.f;
    for (const Line& l : lines) widest = std::max(widest, l.width);
    const float room = std::max(0.f, rect.Size().x);
    // At size 28 a line of 10 em needs 280. With room for 200 the size becomes 20; with room for
    // 100 and a minScale of 0.5 it stops at 14 and the text runs past the rectangle.
    if (widest * fs > room && widest > 0.f) fs = std::max(fs * params.minScale, room / widest);
  } else {
    const float maxWidth = std::max(0.f, rect.Size().x) / fs;
    BreakLines(font, chars, params.bold, params.wrap, maxWidth, lines);
  }

  const float lineH = font.LineHeight(params.bold) * params.lineSpacing;
  const float ascent = font.Ascent(params.bold), gap = font.LineGap(params.bold);
  const float blockH = lineH * static_cast<float>(lines.size()) * fs;
  float widest = 0.f;
  for (const Line& l : lines) widest = std::max(widest, l.width);
  info.lines = static_cast<int>(lines.size());
  info.size = glm::vec2(widest * fs, blockH);

  // Relies on the anchors being numbered row by row from the top left: 4 gives column 1 and row 1,
  // the centre.
  const int col = static_cast<int>(params.alignment) % 3, row = static_cast<int>(params.alignment) / 3;
  float top = rect.max.y;
  if (row == 1)
    top = rect.Center().y + blockH * 0.5f;
  else if (row == 2)
    top = rect.min.y + blockH;
  const size_t first = out.size();
  for (size_t li = 0; li < lines.size(); ++li) {
    const Line& l = lines[li];
    const float w = l.width * fs;
    float left = rect.min.x;
    if (col == 1)
      left = rect.Center().x - w * 0.5f;
    else if (col == 2)
      left = rect.max.x - w;
    // Half the line gap goes above the ascent. As y grows upwards, later lines subtract more.
    const float baseline = top - (static_cast<float>(li) * lineH + gap * 0.5f + ascent) * fs;
    for (size_t i = l.begin; i < l.end; ++i) {
      const Char& c = chars[i];
      if (!c.glyph->hasImage) continue;
      LaidGlyph g;
      g.min = glm::vec2(left + (c.x + c.glyph->min.x) * fs, baseline + c.glyph->min.y * fs);
      g.max = glm::vec2(left + (c.x + c.glyph->max.x) * fs, baseline + c.glyph->max.y * fs);
      g.uv0 = c.glyph->uv0;
      g.uv1 = c.glyph->uv1;
      g.color = c.color;
      out.push_back(g);
    }
  }
  if (out.size() > first) {
    const float margin = static_cast<float>(Font::kSdfPadding) / Font::kSdfPixelsPerEm * fs;
    info.ink = UiRect{glm::vec2(1e30f), glm::vec2(-1e30f)};
    for (size_t i = first; i < out.size(); ++i) {
      info.ink.min = glm::min(info.ink.min, out[i].min + margin);
      info.ink.max = glm::max(info.ink.max, out[i].max - margin);
    }
  }
  return info;
}

// Wrapping and line spacing keep their defaults, so a label that does not shrink wraps at the
// rectangle's width.
TextLayoutInfo LayoutLabel(Font& font, const Text& text, const UiRect& rect, std::vector<LaidGlyph>& out) {
  TextLayoutParams p;
  p.fontSize = static_cast<float>(text.fontSize);
  p.alignment = text.alignment;
  p.bold = text.bold;
  p.shrinkToFit = text.shrinkToFit;
  p.minScale = text.minFitScale;
  return LayoutText(font, text.Runs(), rect, p, out);
}

}  // namespace ll::render
