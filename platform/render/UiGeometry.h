// UI geometry: the triangles of images (plain, sliced, filled horizontally, vertically or
// radially) and glyph quads, in element units mapped by a matrix to the target space (screen
// pixels, or world units for world-space canvases); the mipmap levels of sprite pictures.
// Pure. Main thread only.
#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace ll::render {

// How the UI shader colours a vertex.
enum class UiMode : uint8_t { Flat = 0, Sprite = 1, Text = 2 };

struct UiVertex {
  glm::vec3 pos{0.f};
  glm::vec2 uv{0.f};
  uint32_t color{0};  // RGBA8, red in the lowest byte
  float mode{0.f};    // UiMode
};

struct UiMesh {
  std::vector<UiVertex> vertices;
  std::vector<uint32_t> indices;
  void Clear() {
    vertices.clear();
    indices.clear();
  }
};

uint32_t PackColor(const glm::vec4& c);

// A quad of `r` with atlas corners uv0 (at r.min) and uv1 (at r.max).
void AppendQuad(UiMesh& mesh, const glm::mat4& toTarget, const UiRect& r, glm::vec2 uv0, glm::vec2 uv1, uint32_t color,
                UiMode mode);

struct ImageShape {
  Image::FillMethod fill{Image::FillMethod::None};
  int fillOrigin{0};
  float fillAmount{1.f};
  bool clockwise{true};
  bool preserveAspect{false};
  glm::vec2 spriteSize{0.f};  // natural size; zero without a sprite
  glm::vec4 border{0.f};      // nine-slice border (left, bottom, right, top), sprite pixels
};

// The rectangle an image draws in: `r`, or the largest centred part with the sprite's aspect
// when preserveAspect is set.
UiRect ImageRect(const UiRect& r, const ImageShape& shape);
// Appends an image: filled (fill amount 0 draws nothing), nine-sliced (a border and no fill;
// the border shrinks when the rectangle is smaller than both sides) or stretched whole.
void AppendImage(UiMesh& mesh, const glm::mat4& toTarget, const UiRect& r, const ImageShape& shape, uint32_t color,
                 UiMode mode);

// The next mipmap level of an RGBA8 picture of w x h: max(1, w / 2) x max(1, h / 2), each texel
// the mean of the 2 x 2 texels it covers (a last odd row or column joins the texels before
// it, so every source texel counts). Made on the CPU: software GL builds mipmaps by drawing,
// which costs the first frame a shader compile per format.
std::vector<uint8_t> HalveRgba(const uint8_t* rgba, int w, int h, int& outW, int& outH);

// An RGBA8 picture of w x h inside a cell of cellW x cellH (at least w + left, h + bottom):
// the picture `left` texels in and `bottom` rows up, its edge texels repeated out to the
// cell's edges, so that filtering and mipmaps next to the picture see its edge as with a
// texture of its own clamped to its edge.
std::vector<uint8_t> ExtrudeRgba(const uint8_t* rgba, int w, int h, int cellW, int cellH, int left, int bottom);

// Places rectangles on shelves in a w x h area, left to right, a new shelf above the tallest
// of the last; positions and sizes go to multiples of `align`. Pure.
class ShelfPacker {
 public:
  ShelfPacker(int w, int h, int align) : m_w(w), m_h(h), m_align(align) {}
  // The corner of a free w x h place (sizes rounded up to the alignment), or false when it
  // does not fit.
  bool Place(int w, int h, int& x, int& y);

 private:
  int m_w, m_h, m_align;
  int m_x{0}, m_y{0}, m_shelf{0};
};

}  // namespace ll::render
