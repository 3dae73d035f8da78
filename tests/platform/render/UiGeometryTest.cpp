#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/render/UiGeometry.h"
#include "platform/render/Window.h"

using namespace ll;
using namespace ll::render;

namespace {
using F = Image::FillMethod;

float Area(const UiMesh& m) {
  float a = 0.f;
  for (size_t i = 0; i < m.indices.size(); i += 3) {
    glm::vec2 p0(m.vertices[m.indices[i]].pos), p1(m.vertices[m.indices[i + 1]].pos),
        p2(m.vertices[m.indices[i + 2]].pos);
    a += std::abs((p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y)) * 0.5f;
  }
  return a;
}

UiRect Bounds(const UiMesh& m) {
  UiRect b{glm::vec2(1e9f), glm::vec2(-1e9f)};
  for (const UiVertex& v : m.vertices) {
    b.min = glm::min(b.min, glm::vec2(v.pos));
    b.max = glm::max(b.max, glm::vec2(v.pos));
  }
  return b;
}

const UiRect kSquare{{0, 0}, {100, 100}};
const glm::mat4 kId(1.f);
}  // namespace

TEST(UiGeometryTest, LinearFillsCoverTheirShareFromTheOrigin) {
  struct Case {
    F fill;
    int origin;
    float amount;
    UiRect expect;
  };
  const Case cases[] = {
      {F::Horizontal, 0, 0.25f, {{0, 0}, {25, 100}}}, {F::Horizontal, 1, 0.25f, {{75, 0}, {100, 100}}},
      {F::Vertical, 0, 0.6f, {{0, 0}, {100, 60}}},    {F::Vertical, 1, 0.6f, {{0, 40}, {100, 100}}},
      {F::Horizontal, 0, 1.5f, {{0, 0}, {100, 100}}},  // clamped
  };
  for (const Case& c : cases) {
    UiMesh m;
    ImageShape s;
    s.fill = c.fill;
    s.fillOrigin = c.origin;
    s.fillAmount = c.amount;
    AppendImage(m, kId, kSquare, s, 0xFFFFFFFFu, UiMode::Sprite);
    UiRect b = Bounds(m);
    for (int a = 0; a < 2; ++a) {
      EXPECT_NEAR(b.min[a], c.expect.min[a], 1e-3f);
      EXPECT_NEAR(b.max[a], c.expect.max[a], 1e-3f);
    }
    // The picture is cut, not squeezed: uv follows the position.
    for (const UiVertex& v : m.vertices) EXPECT_NEAR(v.uv.x * 100.f, v.pos.x, 1e-3f);
  }
  UiMesh empty;
  ImageShape s;
  s.fill = F::Horizontal;
  s.fillAmount = 0.f;
  AppendImage(empty, kId, kSquare, s, 0xFFFFFFFFu, UiMode::Flat);
  EXPECT_TRUE(empty.indices.empty());
}

TEST(UiGeometryTest, RadialFillSweepsFromItsOriginInItsDirection) {
  for (float amount : {0.125f, 0.25f, 0.5f, 0.75f, 0.9f, 1.f}) {
    UiMesh m;
    ImageShape s;
    s.fill = F::Radial360;
    s.fillAmount = amount;
    AppendImage(m, kId, kSquare, s, 0xFFFFFFFFu, UiMode::Flat);
    if (amount == 0.9f) {
      EXPECT_GT(Area(m), 0.75f * 10000.f);
      EXPECT_LT(Area(m), 10000.f);
    } else {
      EXPECT_NEAR(Area(m), amount * 10000.f, 1.f) << amount;
    }
  }
  // A quarter from the bottom: clockwise covers the lower left, counter-clockwise the lower right.
  for (bool cw : {true, false}) {
    UiMesh m;
    ImageShape s;
    s.fill = F::Radial360;
    s.fillAmount = 0.25f;
    s.clockwise = cw;
    AppendImage(m, kId, kSquare, s, 0xFFFFFFFFu, UiMode::Flat);
    UiRect b = Bounds(m);
    EXPECT_NEAR(b.max.y, 50.f, 1e-3f);
    if (cw) {
      EXPECT_NEAR(b.max.x, 50.f, 1e-3f);
    } else {
      EXPECT_NEAR(b.min.x, 50.f, 1e-3f);
    }
  }
  // Origin top (2), a half: clockwise takes the right half.
  UiMesh m;
  ImageShape s;
  s.fill = F::Radial360;
  s.fillOrigin = 2;
  s.fillAmount = 0.5f;
  AppendImage(m, kId, kSquare, s, 0xFFFFFFFFu, UiMode::Flat);
  EXPECT_NEAR(Bounds(m).min.x, 50.f, 1e-3f);
  EXPECT_NEAR(Area(m), 5000.f, 1.f);
}

TEST(UiGeometryTest, NineSliceKeepsCornersAndShrinksOnSmallRects) {
  ImageShape s;
  s.spriteSize = {40, 40};
  s.border = {10, 10, 10, 10};
  UiMesh m;
  AppendImage(m, kId, UiRect{{0, 0}, {200, 80}}, s, 0xFFFFFFFFu, UiMode::Sprite);
  ASSERT_EQ(m.indices.size(), 9u * 6u);
  // The first cell is the bottom-left corner: 10 x 10 units with a quarter of the picture.
  EXPECT_EQ(glm::vec2(m.vertices[2].pos), glm::vec2(10, 10));
  EXPECT_EQ(m.vertices[2].uv, glm::vec2(0.25f, 0.25f));
  EXPECT_NEAR(Area(m), 200.f * 80.f, 1e-2f);
  // A rect smaller than both borders: corners shrink, nothing overlaps or inverts.
  UiMesh small;
  AppendImage(small, kId, UiRect{{0, 0}, {10, 10}}, s, 0xFFFFFFFFu, UiMode::Sprite);
  EXPECT_NEAR(Area(small), 100.f, 1e-3f);
  EXPECT_EQ(small.indices.size(), 4u * 6u);
}

TEST(UiGeometryTest, PreserveAspectMatrixAndColourPacking) {
  ImageShape s;
  s.spriteSize = {50, 100};
  s.preserveAspect = true;
  UiRect r = ImageRect(UiRect{{0, 0}, {200, 100}}, s);
  EXPECT_EQ(r.min, glm::vec2(75, 0));
  EXPECT_EQ(r.max, glm::vec2(125, 100));
  // The target matrix maps element units (here: x2 and a shift, like pixels per unit).
  UiMesh m;
  glm::mat4 t(1.f);
  t[0][0] = 2.f;
  t[1][1] = 2.f;
  t[3] = glm::vec4(5, 7, 0, 1);
  AppendQuad(m, t, UiRect{{0, 0}, {10, 20}}, {0, 0}, {1, 1}, PackColor({1, 0.5f, 0, 1}), UiMode::Flat);
  EXPECT_EQ(glm::vec2(m.vertices[2].pos), glm::vec2(25, 47));
  EXPECT_EQ(m.vertices[0].color, 0xFF0080FFu);
  EXPECT_EQ(PackColor({2.f, -1.f, 0.f, 0.f}), 0x000000FFu);  // clamped
}

TEST(WindowHelpersTest, ReferenceFitsTheDisplayAndPointsMapToPixelsBottomUp) {
  EXPECT_EQ(FitReferenceSize({1920, 1080}), glm::ivec2(558, 993));
  EXPECT_EQ(FitReferenceSize({3840, 2160}), glm::ivec2(750, 1334));  // never above the reference
  EXPECT_EQ(FitReferenceSize({0, 0}), glm::ivec2(750, 1334));
  // HiDPI: 2 pixels per point; the top-left point is the top row of pixels.
  EXPECT_EQ(PointsToPixels({0, 0}, {375, 667}, {750, 1334}), glm::vec2(0, 1334));
  EXPECT_EQ(PointsToPixels({100, 600}, {375, 667}, {750, 1334}), glm::vec2(200, 134));
  EXPECT_EQ(PointsToPixels({10, 10}, {0, 0}, {100, 100}), glm::vec2(10, 90));
}

TEST(WindowHelpersTest, TheGameIsAPortraitColumnCentredInAWideWindow) {
  struct Case {
    glm::ivec2 drawable, origin, size;
  };
  const Case cases[] = {
      {{750, 1334}, {0, 0}, {750, 1334}},     // the reference: all of it
      {{750, 1000}, {0, 0}, {750, 1000}},     // 3:4, the widest portrait shape: all of it
      {{1080, 2400}, {0, 0}, {1080, 2400}},   // a tall phone: all of it
      {{1280, 800}, {340, 0}, {600, 800}},    // landscape desktop: a centred 3:4 column
      {{1000, 1000}, {125, 0}, {750, 1000}},  // square
      {{1921, 1080}, {555, 0}, {810, 1080}},  // odd widths round to whole pixels
      {{0, 0}, {0, 0}, {0, 0}},               // not yet shown
  };
  for (const Case& c : cases) {
    const Window::Viewport v = GameViewport(c.drawable);
    EXPECT_EQ(v.origin, c.origin) << c.drawable.x << "x" << c.drawable.y;
    EXPECT_EQ(v.size, c.size) << c.drawable.x << "x" << c.drawable.y;
  }
}

// Each mipmap texel is the mean of the texels it covers, every source texel counts once, and
// odd or single sides shrink as GL's level sizes do.
TEST(HalveRgbaTest, LevelsAreTheMeansOfTheTexelsTheyCover) {
  struct Case {
    int w, h;
    std::vector<uint8_t> red;  // the red channel, rows from the first
    int outW, outH;
    std::vector<uint8_t> want;
    const char* what;
  };
  const std::vector<Case> cases = {
      {2, 2, {0, 100, 200, 255}, 1, 1, {139}, "2x2 to one texel, rounded to nearest"},
      {4, 2, {10, 20, 30, 40, 50, 60, 70, 80}, 2, 1, {35, 55}, "two blocks side by side"},
      {3, 1, {0, 30, 90}, 1, 1, {40}, "an odd side: the last texel joins"},
      {5, 3, {1, 1, 1, 1, 7, 1, 1, 1, 1, 7, 1, 1, 1, 1, 7}, 2, 1, {1, 3}, "odd both ways"},
      {1, 4, {0, 0, 100, 100}, 1, 2, {0, 100}, "a single column keeps its width"},
      {1, 1, {77}, 1, 1, {77}, "one texel stays"},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> px;
    for (uint8_t r : c.red) px.insert(px.end(), {r, 9, static_cast<uint8_t>(255 - r), 255});
    int w = 0, h = 0;
    const std::vector<uint8_t> out = HalveRgba(px.data(), c.w, c.h, w, h);
    EXPECT_EQ(w, c.outW) << c.what;
    EXPECT_EQ(h, c.outH) << c.what;
    ASSERT_EQ(out.size(), c.want.size() * 4) << c.what;
    for (size_t i = 0; i < c.want.size(); ++i) {
      EXPECT_EQ(out[i * 4], c.want[i]) << c.what << " texel " << i;
      EXPECT_EQ(out[i * 4 + 1], 9) << c.what;
      EXPECT_NEAR(out[i * 4 + 2], 255 - c.want[i], 1) << c.what;
      EXPECT_EQ(out[i * 4 + 3], 255) << c.what;
    }
  }
}

// The atlas's packing: aligned places inside the area that never overlap, a refusal when a
// rectangle does not fit; a picture in its cell with its edge repeated out to the cell's edges.
TEST(AtlasTest, ShelvesPlaceAlignedRectanglesApartAndRefuseWhatDoesNotFit) {
  ShelfPacker p(256, 160, 16);
  struct Placed {
    int x, y, w, h;
  };
  std::vector<Placed> placed;
  const std::vector<std::pair<int, int>> sizes = {{100, 40}, {100, 60}, {60, 20}, {200, 30}, {17, 17}, {250, 10}};
  for (auto [w, h] : sizes) {
    int x = -1, y = -1;
    ASSERT_TRUE(p.Place(w, h, x, y)) << w << "x" << h;
    EXPECT_EQ(x % 16, 0);
    EXPECT_EQ(y % 16, 0);
    EXPECT_LE(x + w, 256);
    EXPECT_LE(y + h, 160);
    for (const Placed& o : placed) {
      const bool apart = x >= o.x + o.w || o.x >= x + w || y >= o.y + o.h || o.y >= y + h;
      EXPECT_TRUE(apart) << w << "x" << h << " at " << x << "," << y << " overlaps " << o.x << "," << o.y;
    }
    placed.push_back({x, y, w, h});
  }
  int x = 0, y = 0;
  EXPECT_FALSE(p.Place(300, 10, x, y)) << "wider than the area";
  EXPECT_FALSE(p.Place(100, 100, x, y)) << "no room left above the shelves";
}

TEST(AtlasTest, ExtrudedCellRepeatsThePicturesEdges) {
  // A 2x2 picture (red 10, 20 / 30, 40, bottom row first) one texel in, one row up, in 4x4.
  const std::vector<uint8_t> px = {10, 0, 0, 255, 20, 0, 0, 255, 30, 0, 0, 255, 40, 0, 0, 255};
  const std::vector<uint8_t> cell = ExtrudeRgba(px.data(), 2, 2, 4, 4, 1, 1);
  const uint8_t want[16] = {10, 10, 20, 20, 10, 10, 20, 20, 30, 30, 40, 40, 30, 30, 40, 40};
  ASSERT_EQ(cell.size(), 64u);
  for (size_t i = 0; i < 16; ++i) {
    EXPECT_EQ(cell[i * 4], want[i]) << "texel " << i;
    EXPECT_EQ(cell[i * 4 + 3], 255);
  }
}
