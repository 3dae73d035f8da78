#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/render/Font.h"
#include "platform/render/TextLayout.h"

using namespace ll;
using namespace ll::render;

namespace {

class TextLayoutTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    font = new Font();
    ASSERT_TRUE(font->Load(kUiFontRegular, kUiFontBold));
  }
  static void TearDownTestSuite() {
    delete font;
    font = nullptr;
  }
  TextLayoutInfo Lay(const std::string& text, UiRect rect, TextAnchor a = TextAnchor::UpperLeft, float size = 20.f) {
    out.clear();
    TextLayoutParams p;
    p.fontSize = size;
    p.alignment = a;
    return LayoutText(*font, {TextRun{text, glm::vec4(1.f)}}, rect, p, out);
  }
  UiRect Bounds() const {
    UiRect b{glm::vec2(1e9f), glm::vec2(-1e9f)};
    for (const LaidGlyph& g : out) {
      b.min = glm::min(b.min, g.min);
      b.max = glm::max(b.max, g.max);
    }
    return b;
  }
  static Font* font;
  std::vector<LaidGlyph> out;
};
Font* TextLayoutTest::font = nullptr;
}  // namespace

TEST_F(TextLayoutTest, AlignmentPlacesTheBlockInsideTheRectangle) {
  const UiRect rect{{0, 0}, {400, 200}};
  struct Case {
    TextAnchor a;
    int col, row;  // 0 left/top, 1 centre, 2 right/bottom
  };
  const Case cases[] = {{TextAnchor::UpperLeft, 0, 0},   {TextAnchor::UpperCenter, 1, 0},
                        {TextAnchor::MiddleRight, 2, 1}, {TextAnchor::MiddleCenter, 1, 1},
                        {TextAnchor::LowerLeft, 0, 2},   {TextAnchor::LowerRight, 2, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.a));
    TextLayoutInfo info = Lay("Gold 1234", rect, c.a, 30.f);
    ASSERT_EQ(out.size(), 8u);  // the space has no picture
    EXPECT_EQ(info.lines, 1);
    UiRect b = Bounds();
    EXPECT_GE(b.min.x, rect.min.x - 3.f);
    EXPECT_LE(b.max.x, rect.max.x + 3.f);
    const float cx = b.Center().x, cy = b.Center().y;
    if (c.col == 0) {
      EXPECT_LT(b.min.x, 5.f);
    }
    if (c.col == 1) {
      EXPECT_NEAR(cx, 200.f, 4.f);
    }
    if (c.col == 2) {
      EXPECT_GT(b.max.x, 395.f);
    }
    if (c.row == 0) {
      EXPECT_GT(b.max.y, 180.f);
    }
    if (c.row == 1) {
      EXPECT_NEAR(cy, 100.f, 8.f);
    }
    if (c.row == 2) {
      EXPECT_LT(b.min.y, 20.f);
    }
    EXPECT_NEAR(info.size.y, font->LineHeight(false) * 30.f, 1e-3f);
  }
}

TEST_F(TextLayoutTest, WrapsAtSpacesBreaksLongWordsAndKeepsNewlines) {
  // Narrow box: each word on its own line, nothing wider than the box.
  TextLayoutInfo info = Lay("Level 2 required!", UiRect{{0, 0}, {90, 300}});
  EXPECT_EQ(info.lines, 3);
  EXPECT_LE(info.size.x, 90.f + 1e-3f);
  EXPECT_LE(Bounds().max.x, 92.f);
  // Lines go down the box: the last glyph sits below the first.
  ASSERT_FALSE(out.empty());
  EXPECT_LT(out.back().min.y, out.front().min.y - 20.f);

  // A word longer than the line is broken between characters.
  info = Lay("Supercalifragilistic", UiRect{{0, 0}, {60, 300}});
  EXPECT_GT(info.lines, 2);
  EXPECT_LE(info.size.x, 60.f + 1e-3f);
  EXPECT_EQ(out.size(), 20u);  // every letter still drawn

  // "\n" always breaks; trailing spaces do not widen a line.
  info = Lay("Level 3\nrequired!   ", UiRect{{0, 0}, {1000, 300}});
  EXPECT_EQ(info.lines, 2);
  TextLayoutInfo one = Lay("required!", UiRect{{0, 0}, {1000, 300}});
  EXPECT_NEAR(info.size.x, one.size.x, 1e-3f);
  // Empty text and zero size draw nothing.
  EXPECT_EQ(Lay("", UiRect{{0, 0}, {100, 100}}).lines, 0);
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(Lay("abc", UiRect{{0, 0}, {100, 100}}, TextAnchor::UpperLeft, 0.f).lines, 0);
}

TEST_F(TextLayoutTest, ShrinkToFitKeepsOneLineWithinTheWidthDownToHalfSize) {
  TextLayoutParams p;
  p.fontSize = 30.f;
  p.alignment = TextAnchor::MiddleLeft;
  p.shrinkToFit = true;
  const glm::vec4 white(1.f);
  struct Case {
    const char* text;
    float width;
    bool fits;  // false: even half the size is wider than the box
  };
  for (const Case c : {Case{"60000", 86.f, true}, Case{"123456", 86.f, true}, Case{"9", 86.f, true},
                       Case{"1234567890123", 86.f, false}}) {
    out.clear();
    TextLayoutInfo info = LayoutText(*font, {TextRun{c.text, white}}, UiRect{{0, 0}, {c.width, 64}}, p, out);
    SCOPED_TRACE(c.text);
    EXPECT_EQ(info.lines, 1);  // digits never split across lines
    if (c.fits) {
      EXPECT_LE(info.size.x, c.width + 1e-3f);
    } else {
      EXPECT_GT(info.size.x, c.width);
    }
    // Never below half the size: the line is at least half as tall as at full size.
    EXPECT_GE(info.size.y, font->LineHeight(false) * 15.f - 1e-3f);
  }
  // Text that fits keeps its size.
  out.clear();
  TextLayoutInfo small = LayoutText(*font, {TextRun{"9", white}}, UiRect{{0, 0}, {86, 64}}, p, out);
  EXPECT_NEAR(small.size.y, font->LineHeight(false) * 30.f, 1e-3f);
}

TEST_F(TextLayoutTest, ALabelIsLaidOutWithItsOwnFieldsAndReportsTheExtentItDraws) {
  // A label's letters land where the layout says they do: the reported ink is the bounds of the
  // quads appended by that call alone (the output already holds another label's glyphs), less
  // the distance field's margin at the size drawn.
  const UiRect box{{0, 0}, {150, 60}};
  struct Case {
    const char* text;
    bool shrinkToFit;
    bool bold;
    TextAnchor alignment;
    float minFitScale;
    int lines;
    bool inside;  // every glyph within the box's width
  };
  const Case cases[] = {
      {"2,147,483,647", true, false, TextAnchor::MiddleCenter, 0.5f, 1, true},
      {"2,147,483,647", true, true, TextAnchor::MiddleRight, 0.5f, 1, true},
      {"2,147,483,647", false, false, TextAnchor::MiddleCenter, 0.5f, 2, true},            // wraps between digits
      {"2,147,483,647,000,000,000", true, false, TextAnchor::MiddleLeft, 0.5f, 1, false},  // past half size
      {"2,147,483,647,000,000,000", true, false, TextAnchor::MiddleLeft, 0.2f, 1, true},   // a lower floor
      {"9", true, false, TextAnchor::UpperLeft, 0.5f, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + std::string(c.shrinkToFit ? " shrinking" : " wrapping") + (c.bold ? " bold" : "") + " to " +
                 std::to_string(c.minFitScale));
    Text label;
    label.SetText(c.text);
    label.fontSize = 30;
    label.shrinkToFit = c.shrinkToFit;
    label.bold = c.bold;
    label.alignment = c.alignment;
    label.minFitScale = c.minFitScale;
    label.richText = false;
    out.assign(3, LaidGlyph{{-500.f, -500.f}, {-400.f, -400.f}});
    const TextLayoutInfo info = LayoutLabel(*font, label, box, out);
    ASSERT_GT(out.size(), 3u);
    const std::vector<LaidGlyph> mine(out.begin() + 3, out.end());
    out = mine;
    const UiRect b = Bounds();
    EXPECT_EQ(info.lines, c.lines);
    const float drawnSize = info.size.y / (static_cast<float>(info.lines) * font->LineHeight(c.bold));
    const float margin = static_cast<float>(Font::kSdfPadding) / Font::kSdfPixelsPerEm * drawnSize;
    EXPECT_NEAR(info.ink.min.x, b.min.x + margin, 1e-3f);
    EXPECT_NEAR(info.ink.min.y, b.min.y + margin, 1e-3f);
    EXPECT_NEAR(info.ink.max.x, b.max.x - margin, 1e-3f);
    EXPECT_NEAR(info.ink.max.y, b.max.y - margin, 1e-3f);
    EXPECT_EQ(info.ink.min.x >= box.min.x && info.ink.max.x <= box.max.x, c.inside);
    // The same as laying out the runs by hand with the label's settings.
    TextLayoutParams p;
    p.fontSize = 30.f;
    p.alignment = c.alignment;
    p.bold = c.bold;
    p.shrinkToFit = c.shrinkToFit;
    p.minScale = c.minFitScale;
    std::vector<LaidGlyph> direct;
    const TextLayoutInfo byHand = LayoutText(*font, label.Runs(), box, p, direct);
    EXPECT_EQ(byHand.lines, info.lines);
    EXPECT_EQ(byHand.ink.min, info.ink.min);
    EXPECT_EQ(byHand.ink.max, info.ink.max);
  }
  // Nothing drawn, nothing inked.
  out.clear();
  Text empty;
  const TextLayoutInfo none = LayoutLabel(*font, empty, box, out);
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(none.ink.min, glm::vec2(0.f));
  EXPECT_EQ(none.ink.max, glm::vec2(0.f));
}

TEST_F(TextLayoutTest, RunsKeepTheirColoursAndScaleWithSize) {
  TextLayoutParams p;
  p.fontSize = 20.f;
  p.alignment = TextAnchor::MiddleLeft;
  const glm::vec4 red(1, 0, 0, 1), white(1.f);
  LayoutText(*font, {TextRun{"ab", white}, TextRun{"cd", red}}, UiRect{{0, 0}, {500, 100}}, p, out);
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(out[1].color, white);
  EXPECT_EQ(out[2].color, red);
  EXPECT_GT(out[2].min.x, out[1].min.x);  // one line, left to right across the runs
  const float w20 = Bounds().Size().x;
  out.clear();
  p.fontSize = 40.f;
  LayoutText(*font, {TextRun{"abcd", white}}, UiRect{{0, 0}, {500, 100}}, p, out);
  EXPECT_NEAR(Bounds().Size().x, 2.f * w20, 1.f);
}

TEST_F(TextLayoutTest, Utf8DecodingAndMissingGlyphs) {
  std::vector<uint32_t> cps;
  DecodeUtf8("A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", cps);  // A, e acute, euro, emoji
  EXPECT_EQ(cps, (std::vector<uint32_t>{0x41, 0xE9, 0x20AC, 0x1F600}));
  cps.clear();
  DecodeUtf8(
      "\xFF"
      "a\xC3"
      "\xE0\x80\x80",
      cps);  // bad byte, truncated, overlong
  EXPECT_EQ(cps.front(), 0xFFFDu);
  EXPECT_EQ(cps[1], static_cast<uint32_t>('a'));
  EXPECT_TRUE(std::all_of(cps.begin() + 2, cps.end(), [](uint32_t c) { return c == 0xFFFD; }));

  // The UI font has no CJK glyphs: they show as boxes, logged once, and layout goes on.
  LogCapture cap;
  TextLayoutInfo info = Lay("\xE9\x87\x91\xE5\xB8\x81 100", UiRect{{0, 0}, {500, 100}});
  EXPECT_EQ(info.lines, 1);
  EXPECT_EQ(out.size(), 5u);
  EXPECT_EQ(cap.Count(LogLevel::Warning), 1);
  Lay("\xE5\xAE\x9D", UiRect{{0, 0}, {500, 100}});
  EXPECT_EQ(cap.Count(LogLevel::Warning), 1);
}

TEST(FontTest, UnreadableFontIsAnErrorAndDrawsNothing) {
  LogCapture cap;
  Font f;
  EXPECT_FALSE(f.Load("/nonexistent/font.ttf", ""));
  EXPECT_TRUE(cap.Contains(LogLevel::Error, "cannot read the UI font /nonexistent/font.ttf"));
  std::vector<LaidGlyph> out;
  EXPECT_EQ(LayoutText(f, {TextRun{"abc", glm::vec4(1.f)}}, UiRect{{0, 0}, {100, 100}}, {}, out).lines, 0);
  // A file that is not a font is refused the same way.
  Font g;
  EXPECT_FALSE(g.Load("/etc/hostname", ""));
}
