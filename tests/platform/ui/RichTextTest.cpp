/*
 * Checks how text with colour tags becomes a list of runs, each a piece of text with its colour,
 * and how the same markup is stripped or a single hex colour parsed. A tag that is not understood
 * has to survive as visible text.
 */
#include <gtest/gtest.h>

#include "platform/ui/RichText.h"

namespace ll {
namespace {

const glm::vec4 kWhite(1.f);
// The same colour as #0BFD3F in the cases. Runs are compared exactly, so it is built by the same
// division by 255.
const glm::vec4 kGreen(11 / 255.f, 253 / 255.f, 63 / 255.f, 1.f);

struct RichCase {
  const char* text;
  std::vector<TextRun> runs;
};

TEST(RichText, ParsesColourTagsIntoRuns) {
  const glm::vec4 red(1, 0, 0, 1), halfBlue(0, 0, 1, 128 / 255.f);
  const RichCase cases[] = {
      {"10 to <color=#0BFD3F>12</color>", {{"10 to ", kWhite}, {"12", kGreen}}},
      {"from 1 to <color=#0bfd3f>2</color>", {{"from 1 to ", kWhite}, {"2", kGreen}}},
      {"<color=#0000FF80>a</color>b", {{"a", halfBlue}, {"b", kWhite}}},
      // nested: the inner colour wins, the outer comes back after it
      {"<color=#FF0000>r<color=#0BFD3F>g</color>r</color>", {{"r", red}, {"g", kGreen}, {"r", red}}},
      // left open: runs to the end
      {"a<color=#FF0000>bc", {{"a", kWhite}, {"bc", red}}},
      // malformed or unknown tags are shown as written
      {"<color=#12>x</color>", {{"<color=#12>x</color>", kWhite}}},
      {"<color=red>x", {{"<color=red>x", kWhite}}},
      {"<b>bold</b>", {{"<b>bold</b>", kWhite}}},
      {"a</color>b", {{"a</color>b", kWhite}}},
      {"a < b > c", {{"a < b > c", kWhite}}},
      {"<color=#GG0000>x", {{"<color=#GG0000>x", kWhite}}},
      // empty runs dropped, same colours merged
      {"<color=#FFFFFF></color>x<color=#FFFFFF>y</color>", {{"xy", kWhite}}},
      {"", {}},
  };
  for (const RichCase& c : cases) {
    SCOPED_TRACE(c.text);
    // White is passed as the colour for text outside any tag, which is why a #FFFFFF tag merges
    // with its neighbours.
    EXPECT_EQ(ParseRichText(c.text, kWhite), c.runs);
  }
}

TEST(RichText, StripKeepsOnlyShownText) {
  EXPECT_EQ(StripRichText("10 to <color=#0BFD3F>12</color>"), "10 to 12");
  // A closing tag with nothing open counts as shown text, matching the parser.
  EXPECT_EQ(StripRichText("a</color>b"), "a</color>b");
}

TEST(RichText, HexColours) {
  EXPECT_EQ(ParseHexColor("#5CC602FF"), glm::vec4(0x5C / 255.f, 0xC6 / 255.f, 0x02 / 255.f, 1.f));
  EXPECT_EQ(ParseHexColor("#006A00ff"), glm::vec4(0.f, 0x6A / 255.f, 0.f, 1.f));
  EXPECT_FALSE(ParseHexColor("5CC602"));
  // Five digits fit neither the six-digit nor the eight-digit form.
  EXPECT_FALSE(ParseHexColor("#5CC60"));
  EXPECT_FALSE(ParseHexColor("#5CC60Z"));
}

}  // namespace
}  // namespace ll
