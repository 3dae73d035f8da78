/*
 * Builds the triangles of UI images and prepares pixels and places for a texture atlas.
 * AppendImage fits the rectangle to the sprite's aspect, then draws a radial fan, a cropped quad,
 * a nine-slice grid or a plain quad; all of them add their vertices through Emit. The append
 * functions only add to the mesh, so several shapes can share one and their indices count from the
 * vertices already there. The image helpers return new buffers, while ShelfPacker keeps its
 * position between calls.
 */
#include "platform/render/UiGeometry.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace ll::render {
namespace {
// Applies the transform here, so the stored positions need no matrix per shape. The returned index
// is what the callers build their triangles from.
uint32_t Emit(UiMesh& m, const glm::mat4& t, glm::vec2 p, glm::vec2 uv, uint32_t color, UiMode mode) {
  UiVertex v;
  v.pos = glm::vec3(t * glm::vec4(p, 0.f, 1.f));
  v.uv = uv;
  v.color = color;
  v.mode = static_cast<float>(mode);
  m.vertices.push_back(v);
  return static_cast<uint32_t>(m.vertices.size() - 1);
}

// uv of a point of the image rectangle (the sprite covers it whole, v up).
glm::vec2 UvAt(const UiRect& r, glm::vec2 p) {
  const glm::vec2 s = glm::max(r.Size(), glm::vec2(1e-6f));
  return (p - r.min) / s;
}

// The point where the ray from the centre at `angle` (0 = up, growing clockwise) leaves `r`.
glm::vec2 EdgePoint(const UiRect& r, float angle) {
  // Finds how far the ray travels to the vertical and to the horizontal sides; the nearer hit is
  // the edge. Half sizes of 10 at 45 degrees give t = 14.14 and the corner itself. A near-zero
  // component is skipped to avoid dividing by it.
  const glm::vec2 c = r.Center(), h = r.Size() * 0.5f;
  const glm::vec2 d(std::sin(angle), std::cos(angle));
  float t = 1e9f;
  if (std::abs(d.x) > 1e-6f) t = std::min(t, h.x / std::abs(d.x));
  if (std::abs(d.y) > 1e-6f) t = std::min(t, h.y / std::abs(d.y));
  return c + d * t;
}

// The edge between two corners is straight, so the fan needs vertices only at its ends and at the
// corners between. A square filled a quarter clockwise from the top has angles 0, 45 and 90
// degrees, hence two triangles.
void AppendRadial(UiMesh& m, const glm::mat4& t, const UiRect& r, const ImageShape& s, uint32_t color, UiMode mode) {
  // Start direction by origin: 0 bottom, 1 right, 2 top, 3 left (angle 0 = up, clockwise).
  static const float kStart[4] = {glm::pi<float>(), glm::half_pi<float>(), 0.f, 1.5f * glm::pi<float>()};
  const float start = kStart[std::clamp(s.fillOrigin, 0, 3)];
  const float sweep = glm::two_pi<float>() * std::clamp(s.fillAmount, 0.f, 1.f);
  const float dir = s.clockwise ? 1.f : -1.f;
  // Fan vertices: the start, every rectangle corner inside the sweep, then the end.
  float angles[8];
  int n = 0;
  angles[n++] = 0.f;
  const glm::vec2 h = r.Size() * 0.5f;
  const float cornerA = std::atan2(h.x, h.y);  // angle of the top-right corner
  const float corners[4] = {cornerA, glm::pi<float>() - cornerA, glm::pi<float>() + cornerA,
                            glm::two_pi<float>() - cornerA};
  float rel[4];
  for (int k = 0; k < 4; ++k) {
    float a = (corners[k] - start) * dir;
    // Two added turns keep the argument positive, as fmod would otherwise return a negative angle.
    a = std::fmod(a + 2.f * glm::two_pi<float>(), glm::two_pi<float>());
    rel[k] = a;
  }
  std::sort(rel, rel + 4);
  // Corners that coincide with either end are left out, as they would add triangles without area.
  for (float a : rel)
    if (a > 1e-5f && a < sweep - 1e-5f) angles[n++] = a;
  angles[n++] = sweep;
  const glm::vec2 c = r.Center();
  const uint32_t ci = Emit(m, t, c, UvAt(r, c), color, mode);
  uint32_t prev = 0;
  for (int k = 0; k < n; ++k) {
    const glm::vec2 p = EdgePoint(r, start + dir * angles[k]);
    const uint32_t vi = Emit(m, t, p, UvAt(r, p), color, mode);
    if (k > 0) m.indices.insert(m.indices.end(), {ci, prev, vi});
    prev = vi;
  }
}

void AppendSliced(UiMesh& m, const glm::mat4& t, const UiRect& r, const ImageShape& s, uint32_t color, UiMode mode) {
  // Border widths in element units (sprite pixels = layout units), shrunk to fit small rects.
  glm::vec2 lo(s.border.x, s.border.y), hi(s.border.z, s.border.w);
  const glm::vec2 size = r.Size();
  // Borders of 20 and 20 in a width of 30 both shrink by 0.75 to 15. The uvs below keep the full
  // borders, so the corners are squeezed, not cropped.
  for (int a = 0; a < 2; ++a) {
    const float sum = lo[a] + hi[a];
    if (sum > size[a] && sum > 0.f) {
      lo[a] *= size[a] / sum;
      hi[a] *= size[a] / sum;
    }
  }
  const glm::vec2 ss = glm::max(s.spriteSize, glm::vec2(1.f));
  const float xs[4] = {r.min.x, r.min.x + lo.x, r.max.x - hi.x, r.max.x};
  const float ys[4] = {r.min.y, r.min.y + lo.y, r.max.y - hi.y, r.max.y};
  const float us[4] = {0.f, s.border.x / ss.x, 1.f - s.border.z / ss.x, 1.f};
  const float vs[4] = {0.f, s.border.y / ss.y, 1.f - s.border.w / ss.y, 1.f};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      if (xs[i + 1] - xs[i] <= 0.f || ys[j + 1] - ys[j] <= 0.f) continue;
      UiRect cell{{xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}};
      AppendQuad(m, t, cell, {us[i], vs[j]}, {us[i + 1], vs[j + 1]}, color, mode);
    }
}
}  // namespace

// Red lands in the lowest byte and alpha in the highest.
uint32_t PackColor(const glm::vec4& c) {
  auto b = [](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
  return b(c.r) | (b(c.g) << 8) | (b(c.b) << 16) | (b(c.a) << 24);
}

void AppendQuad(UiMesh& m, const glm::mat4& t, const UiRect& r, glm::vec2 uv0, glm::vec2 uv1, uint32_t color,
                UiMode mode) {
  const uint32_t a = Emit(m, t, r.min, uv0, color, mode);
  Emit(m, t, {r.max.x, r.min.y}, {uv1.x, uv0.y}, color, mode);
  Emit(m, t, r.max, uv1, color, mode);
  Emit(m, t, {r.min.x, r.max.y}, {uv0.x, uv1.y}, color, mode);
  m.indices.insert(m.indices.end(), {a, a + 1, a + 2, a, a + 2, a + 3});
}

UiRect ImageRect(const UiRect& r, const ImageShape& s) {
  if (!s.preserveAspect || s.spriteSize.x <= 0.f || s.spriteSize.y <= 0.f) return r;
  const glm::vec2 size = r.Size();
  const float aspect = s.spriteSize.x / s.spriteSize.y;
  glm::vec2 fit = size;
  // A square sprite in a 200x100 rectangle has aspect 1 against 2, so it becomes 100x100, centred.
  if (size.x / std::max(size.y, 1e-6f) > aspect)
    fit.x = size.y * aspect;
  else
    fit.y = size.x / aspect;
  const glm::vec2 c = r.Center();
  return UiRect{c - fit * 0.5f, c + fit * 0.5f};
}

void AppendImage(UiMesh& m, const glm::mat4& t, const UiRect& rect, const ImageShape& s, uint32_t color, UiMode mode) {
  const UiRect r = ImageRect(rect, s);
  const float amount = std::clamp(s.fillAmount, 0.f, 1.f);
  using F = Image::FillMethod;
  // A fill takes precedence over the border: a filled image is not sliced.
  if (s.fill != F::None) {
    if (amount <= 0.f) return;
    // A full circle falls through to the plain quad, which covers the same area with fewer
    // vertices.
    if (s.fill == F::Radial360 && amount < 1.f) {
      AppendRadial(m, t, r, s, color, mode);
      return;
    }
    UiRect part = r;
    glm::vec2 uv0(0.f), uv1(1.f);
    const int axis = s.fill == F::Vertical ? 1 : 0;
    if (s.fill != F::Radial360) {
      const float len = r.Size()[axis] * amount;
      // Rectangle and uv are cropped together, so the picture is revealed and not squeezed: a
      // quarter of a 200 wide image is 50 wide with u from 0 to 0.25. Origin 1 keeps the right or
      // top edge.
      if (s.fillOrigin == 1) {
        part.min[axis] = r.max[axis] - len;
        uv0[axis] = 1.f - amount;
      } else {
        part.max[axis] = r.min[axis] + len;
        uv1[axis] = amount;
      }
    }
    AppendQuad(m, t, part, uv0, uv1, color, mode);
    return;
  }
  if (s.border != glm::vec4(0.f) && s.spriteSize.x > 0.f) {
    AppendSliced(m, t, r, s, color, mode);
    return;
  }
  AppendQuad(m, t, r, {0.f, 0.f}, {1.f, 1.f}, color, mode);
}

std::vector<uint8_t> HalveRgba(const uint8_t* rgba, int w, int h, int& outW, int& outH) {
  outW = std::max(1, w / 2);
  outH = std::max(1, h / 2);
  std::vector<uint8_t> out(static_cast<size_t>(outW) * static_cast<size_t>(outH) * 4u);
  // Source columns [x0, x1) and rows [y0, y1) of a destination texel: two each, three for the
  // last one of an odd side, one when the side is 1.
  auto span = [](int i, int n, int outN, int& a, int& b) {
    a = n == 1 ? 0 : i * 2;
    b = n == 1 ? 1 : (i == outN - 1 ? n : a + 2);
  };
  for (int y = 0; y < outH; ++y) {
    int y0 = 0, y1 = 0;
    span(y, h, outH, y0, y1);
    for (int x = 0; x < outW; ++x) {
      int x0 = 0, x1 = 0;
      span(x, w, outW, x0, x1);
      unsigned sum[4] = {0, 0, 0, 0};
      for (int sy = y0; sy < y1; ++sy) {
        for (int sx = x0; sx < x1; ++sx) {
          for (int c = 0; c < 4; ++c) {
            sum[c] += rgba[(static_cast<size_t>(sy) * static_cast<size_t>(w) + static_cast<size_t>(sx)) * 4u +
                           static_cast<size_t>(c)];
          }
        }
      }
      const unsigned n = static_cast<unsigned>((x1 - x0) * (y1 - y0));
      for (int c = 0; c < 4; ++c) {
        // Adding half the count rounds to nearest: a sum of 10 over 4 texels gives 3.
        out[(static_cast<size_t>(y) * static_cast<size_t>(outW) + static_cast<size_t>(x)) * 4u +
            static_cast<size_t>(c)] = static_cast<uint8_t>((sum[c] + n / 2) / n);
      }
    }
  }
  return out;
}

// Clamping the source position repeats the edge texels around the image. A width of 4 at left 2 in
// a cell of 8 reads columns 0 0 0 1 2 3 3 3.
std::vector<uint8_t> ExtrudeRgba(const uint8_t* rgba, int w, int h, int cellW, int cellH, int left, int bottom) {
  std::vector<uint8_t> out(static_cast<size_t>(cellW) * static_cast<size_t>(cellH) * 4u);
  for (int y = 0; y < cellH; ++y) {
    const int sy = std::clamp(y - bottom, 0, h - 1);
    for (int x = 0; x < cellW; ++x) {
      const int sx = std::clamp(x - left, 0, w - 1);
      const size_t from = (static_cast<size_t>(sy) * static_cast<size_t>(w) + static_cast<size_t>(sx)) * 4u;
      const size_t to = (static_cast<size_t>(y) * static_cast<size_t>(cellW) + static_cast<size_t>(x)) * 4u;
      std::copy_n(rgba + from, 4, out.data() + to);
    }
  }
  return out;
}

bool ShelfPacker::Place(int w, int h, int& x, int& y) {
  // With an alignment of 4, a side of 10 takes 12.
  auto up = [this](int v) { return (v + m_align - 1) / m_align * m_align; };
  w = up(std::max(w, 1));
  h = up(std::max(h, 1));
  if (w > m_w || h > m_h) return false;
  if (m_x + w > m_w) {  // the shelf is full: a new one above it
    m_y += m_shelf;
    m_x = 0;
    m_shelf = 0;
  }
  // Fails without writing x or y, though a new shelf opened just above stays open for later, lower
  // items.
  if (m_y + h > m_h) return false;
  x = m_x;
  y = m_y;
  m_x += w;
  m_shelf = std::max(m_shelf, h);
  return true;
}

}  // namespace ll::render
