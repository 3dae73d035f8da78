/*
 * Turns font files into signed-distance glyph images, made on first request and packed into one
 * square atlas. GetGlyph answers from the face's cache or else renders the glyph, has Place find
 * room, copies the image in and marks the atlas dirty. Both faces share the atlas and its packing
 * position, but each keeps its own glyph cache. Load has to come before the first GetGlyph,
 * because a glyph requested without a loaded face is cached empty. Metrics and glyph boxes are in
 * ems, to be scaled by the text size.
 */
#include "platform/render/Font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/core/Format.h"
#include "platform/core/Log.h"

namespace ll::render {
namespace {
stbtt_fontinfo* Info(void* p) { return static_cast<stbtt_fontinfo*>(p); }
}  // namespace

Font::Font() : m_atlas(static_cast<size_t>(kAtlasSize) * kAtlasSize, 0) {}

Font::~Font() {
  for (FaceData& f : m_faces) delete Info(f.info);
}

// Without a loaded bold face, bold requests use the regular face and its cache too. GetGlyph and
// Kerning both choose through here, so glyph indices and kerning agree on the face for the same
// `bold`.
const Font::FaceData& Font::Face(bool bold) const { return bold && m_faces[1].loaded ? m_faces[1] : m_faces[0]; }
Font::FaceData& Font::Face(bool bold) { return bold && m_faces[1].loaded ? m_faces[1] : m_faces[0]; }

bool Font::LoadFace(FaceData& face, const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  // stb_truetype keeps a pointer into these bytes, not a copy, so `ttf` must stay unchanged while
  // `info` is in use.
  face.ttf.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  auto* info = new stbtt_fontinfo{};
  const int offset = stbtt_GetFontOffsetForIndex(face.ttf.data(), 0);
  if (face.ttf.size() < 12 || offset < 0 || !stbtt_InitFont(info, face.ttf.data(), offset)) {
    delete info;
    face.ttf.clear();
    return false;
  }
  face.info = info;
  // Converts font units to ems: at 2048 units per em, an ascent of 1536 becomes 0.75.
  face.scale = stbtt_ScaleForMappingEmToPixels(info, 1.f);
  int asc = 0, desc = 0, gap = 0;
  stbtt_GetFontVMetrics(info, &asc, &desc, &gap);
  face.ascent = static_cast<float>(asc) * face.scale;
  face.descent = static_cast<float>(desc) * face.scale;
  face.lineGap = static_cast<float>(gap) * face.scale;
  face.loaded = true;
  return true;
}

bool Font::Load(const std::string& regularPath, const std::string& boldPath) {
  if (!LoadFace(m_faces[0], regularPath)) {
    LogError(Format("render: cannot read the UI font {0}", regularPath));
    return false;
  }
  if (!boldPath.empty() && !LoadFace(m_faces[1], boldPath))
    LogWarning(Format("render: cannot read the bold UI font {0}; bold text uses the regular face", boldPath));
  return true;
}

bool Font::Place(int w, int h, int& x, int& y) {
  // Shelf packing: left to right in rows, a new row when the current one is full.
  if (m_penX + w + 1 > kAtlasSize) {
    m_penX = 1;
    m_penY += m_rowHeight + 1;
    m_rowHeight = 0;
  }
  // The second test catches an image too wide even for an empty row, which starts at x = 1 and
  // keeps a texel free on the right.
  if (m_penY + h + 1 > kAtlasSize || w + 2 > kAtlasSize) return false;
  x = m_penX;
  y = m_penY;
  // One texel stays free between images. The tallest image sets the row height: after heights 20
  // and 30 the next row starts 31 texels further down.
  m_penX += w + 1;
  m_rowHeight = std::max(m_rowHeight, h);
  return true;
}

const Glyph& Font::GetGlyph(uint32_t codepoint, bool bold) {
  FaceData& face = Face(bold);
  if (auto it = face.glyphs.find(codepoint); it != face.glyphs.end()) return it->second;
  Glyph g;
  if (!face.loaded) return face.glyphs.emplace(codepoint, g).first->second;
  stbtt_fontinfo* info = Info(face.info);
  g.glyphIndex = stbtt_FindGlyphIndex(info, static_cast<int>(codepoint));
  if (g.glyphIndex == 0 && codepoint > 32 && !m_warnedMissing) {
    m_warnedMissing = true;
    char hex[16];
    std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(codepoint));
    LogWarning(
        Format("render: the UI font has no glyph for U+{0}; a box is shown (further misses are not logged)", hex));
  }
  int adv = 0, lsb = 0;
  stbtt_GetGlyphHMetrics(info, g.glyphIndex, &adv, &lsb);
  g.advance = static_cast<float>(adv) * face.scale;
  int w = 0, h = 0, xoff = 0, yoff = 0;
  const float px = kSdfPixelsPerEm * face.scale;
  // The outline gets the value 128, which falls to 0 at the padding's outer edge: a padding of 8
  // would give 16 per pixel. The result is null for a glyph without an outline, such as a space,
  // which then keeps just its advance.
  unsigned char* sdf = stbtt_GetGlyphSDF(info, px, g.glyphIndex, kSdfPadding, 128,
                                         128.f / static_cast<float>(kSdfPadding), &w, &h, &xoff, &yoff);
  int ax = 0, ay = 0;
  if (sdf && w > 0 && h > 0 && Place(w, h, ax, ay)) {
    for (int row = 0; row < h; ++row)
      std::memcpy(&m_atlas[static_cast<size_t>(ay + row) * kAtlasSize + static_cast<size_t>(ax)],
                  sdf + static_cast<size_t>(row) * static_cast<size_t>(w), static_cast<size_t>(w));
    const float inv = 1.f / kSdfPixelsPerEm;
    // The bitmap's y runs down and the glyph's runs up, hence the negation: yoff -30 with h 40
    // spans -10 to 30 before the division into ems.
    g.min = glm::vec2(static_cast<float>(xoff), -static_cast<float>(yoff + h)) * inv;
    g.max = glm::vec2(static_cast<float>(xoff + w), -static_cast<float>(yoff)) * inv;
    const float ta = 1.f / static_cast<float>(kAtlasSize);
    // uv0 belongs to the bottom-left corner: the bitmap's last row.
    g.uv0 = glm::vec2(static_cast<float>(ax), static_cast<float>(ay + h)) * ta;
    g.uv1 = glm::vec2(static_cast<float>(ax + w), static_cast<float>(ay)) * ta;
    g.hasImage = true;
    m_dirty = true;
  } else if (sdf && !m_warnedFull) {
    m_warnedFull = true;
    LogWarning("render: the UI glyph atlas is full; further new glyphs are not drawn");
  }
  if (sdf) stbtt_FreeSDF(sdf, nullptr);
  // Glyphs that found no room are cached as well, so they are not rendered again on each request.
  return face.glyphs.emplace(codepoint, g).first->second;
}

// Takes glyph indices, not code points; index 0, the missing glyph, gets no kerning.
float Font::Kerning(int glyphA, int glyphB, bool bold) const {
  const FaceData& face = Face(bold);
  if (!face.loaded || !glyphA || !glyphB) return 0.f;
  return static_cast<float>(stbtt_GetGlyphKernAdvance(Info(face.info), glyphA, glyphB)) * face.scale;
}

}  // namespace ll::render
