// Index: set-up - textures - items (images, texts, outlines) - batching and drawing.
#include "platform/render/UiRenderer.h"

#include <stb_image.h>

#include <algorithm>
#include <cstddef>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <vector>

#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/render/UiShaders.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Outline.h"

namespace ll::render {
namespace {
constexpr uint64_t kTextCacheFrames = 120;  // a label unseen this long leaves the cache
// The atlas: the glyphs' square on the left, the sprites' square on the right. A sprite's cell
// repeats its edge kPad texels out and sits on a multiple of 16, so that its first four
// mipmap levels keep to the cell.
constexpr int kAtlasW = 2 * Font::kAtlasSize, kAtlasH = Font::kAtlasSize;
// At level 4 the 8 texel pad is half a texel, which is as far as a filtered lookup on the
// picture's edge reaches. More levels would need a wider pad and a larger cell alignment.
constexpr int kPad = 8, kCellAlign = 16, kAtlasLevels = 4;

// The 2D matrix keeps its translation in the third column; in the 4x4 that goes to the fourth, and
// the third stays the identity's, so z passes through unchanged.
glm::mat4 Embed(const glm::mat3& m) {
  glm::mat4 r(1.f);
  r[0] = glm::vec4(m[0].x, m[0].y, 0.f, 0.f);
  r[1] = glm::vec4(m[1].x, m[1].y, 0.f, 0.f);
  r[3] = glm::vec4(m[2].x, m[2].y, 0.f, 1.f);
  return r;
}

const glm::vec2 kOutlineSigns[4] = {{1.f, 1.f}, {-1.f, 1.f}, {1.f, -1.f}, {-1.f, -1.f}};
}  // namespace

// The packer knows only the sprites' square, so its positions start at 0 there; PlaceInAtlas adds
// the glyph square's width.
UiRenderer::UiRenderer() : m_packer(kAtlasW - Font::kAtlasSize, kAtlasH, kCellAlign) {}

UiRenderer::~UiRenderer() {
  if (!m_ready) return;
  for (auto& [file, img] : m_sprites) {
    // Packed sprites all carry the atlas's own name, which is deleted once below; only sprites
    // with a texture of their own are deleted here.
    if (img.texture && img.texture != m_atlasTex) glDeleteTextures(1, &img.texture);
  }
  glDeleteTextures(1, &m_atlasTex);
  glDeleteVertexArrays(1, &m_vao);
  glDeleteProgram(m_program);
}

// ---- set-up ----
bool UiRenderer::Init(const std::string& fontPath, const std::string& boldFontPath) {
  m_program = gl::BuildProgram("ui", shaders::kUiVs, shaders::kUiFs);
  if (!m_program) return false;
  // A missing font is logged but does not fail Init, so images are still drawn.
  if (!m_font.Load(fontPath, boldFontPath)) LogError("render: UI texts are not drawn without a font");
  glGenTextures(1, &m_atlasTex);
  glBindTexture(GL_TEXTURE_2D, m_atlasTex);
  // Storage for levels 0 to 4 only. The maximum level set below must match: with GL's default the
  // texture would count as incomplete for want of the smaller levels, and would not sample
  // properly.
  for (int level = 0; level <= kAtlasLevels; ++level) {
    glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, kAtlasW >> level, kAtlasH >> level, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, kAtlasLevels);
  // The nearest mipmap level, filtered: one level's four texels a pixel (software GL pays for
  // every texel; blending two levels would double the UI's lookups).
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  UploadGlyphs();

  m_vbo.Create(GL_ARRAY_BUFFER);
  m_ibo.Create(GL_ELEMENT_ARRAY_BUFFER);
  glGenVertexArrays(1, &m_vao);
  glBindVertexArray(m_vao);
  m_vbo.Bind();
  // The vertex array records the index buffer bound while it is current, and each attribute
  // pointer records the vertex buffer bound at that call, so both are bound before the pointers
  // are set.
  m_ibo.Bind();
  const GLsizei stride = sizeof(UiVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(UiVertex, pos)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(UiVertex, uv)));
  glEnableVertexAttribArray(2);
  // Four bytes read as 0..1 floats (255 becomes 1.0), matching what PackColor stores.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<const void*>(offsetof(UiVertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(UiVertex, mode)));
  glBindVertexArray(0);
  m_ready = gl::CheckErrors("UI renderer set-up");
  return m_ready;
}

// ---- textures ----
void UiRenderer::UploadGlyphs() {
  // One byte of distance a texel, into all four channels of the atlas's glyph square, with the
  // square's mipmaps (means of distances: small text reads the smaller levels like a sprite).
  std::vector<uint8_t> level = m_font.Atlas(), rgba;
  glBindTexture(GL_TEXTURE_2D, m_atlasTex);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  int side = Font::kAtlasSize;
  for (int k = 0; k <= kAtlasLevels; ++k) {
    // Each level is made from the one before, so the side must halve evenly four times. The + 2
    // rounds to nearest: 10, 11, 11, 11 sum to 43, and 45 / 4 gives 11.
    if (k > 0) {
      const int half = side / 2;
      std::vector<uint8_t> next(static_cast<size_t>(half) * static_cast<size_t>(half));
      for (size_t y = 0; y < static_cast<size_t>(half); ++y) {
        const uint8_t* a = &level[2 * y * static_cast<size_t>(side)];
        const uint8_t* b = a + side;
        for (size_t x = 0; x < static_cast<size_t>(half); ++x) {
          next[y * static_cast<size_t>(half) + x] =
              static_cast<uint8_t>((a[2 * x] + a[2 * x + 1] + b[2 * x] + b[2 * x + 1] + 2) / 4);
        }
      }
      level.swap(next);
      side = half;
    }
    rgba.resize(level.size() * 4u);
    for (size_t i = 0; i < level.size(); ++i) std::fill_n(rgba.data() + i * 4u, 4, level[i]);
    // Written at the corner 0, 0 and never wider than the glyph square, so the sprites packed
    // beside it survive a later upload.
    glTexSubImage2D(GL_TEXTURE_2D, k, 0, 0, side, side, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  }
  m_font.MarkAtlasUploaded();
}

bool UiRenderer::PlaceInAtlas(const uint8_t* px, int w, int h, SpriteImage& out) {
  // Pad on both sides, rounded up to the alignment: a width of 48 gives 79 / 16 = 4 steps, a cell
  // of 64; a width of 50 gives 81 / 16 = 5 steps, a cell of 80, the spare texels falling on the
  // right.
  const int cellW = (w + 2 * kPad + kCellAlign - 1) / kCellAlign * kCellAlign;
  const int cellH = (h + 2 * kPad + kCellAlign - 1) / kCellAlign * kCellAlign;
  int x = 0, y = 0;
  // On failure `out` is untouched, and SpriteFor gives the picture its own texture instead.
  if (!m_packer.Place(cellW, cellH, x, y)) return false;
  x += Font::kAtlasSize;
  std::vector<uint8_t> level = ExtrudeRgba(px, w, h, cellW, cellH, kPad, kPad);
  glBindTexture(GL_TEXTURE_2D, m_atlasTex);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  int lw = cellW, lh = cellH;
  for (int k = 0; k <= kAtlasLevels; ++k) {
    // Mipmaps made here rather than by glGenerateMipmap: software GL draws those, and the
    // first frame would wait for that drawing's shaders to compile.
    if (k > 0) level = HalveRgba(level.data(), lw, lh, lw, lh);
    // The shifts lose nothing because cell corners and sizes are multiples of 16: a cell 80 wide
    // goes 80, 40, 20, 10, 5, and each level lands exactly on its own cell.
    glTexSubImage2D(GL_TEXTURE_2D, k, x >> k, y >> k, lw, lh, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
  }
  out.texture = m_atlasTex;
  // The rectangle is the picture without its pad, so coordinates 0..1 never name the repeated
  // edge; only filtering reaches into it.
  out.uvMin = glm::vec2(static_cast<float>(x + kPad) / kAtlasW, static_cast<float>(y + kPad) / kAtlasH);
  out.uvSize = glm::vec2(static_cast<float>(w) / kAtlasW, static_cast<float>(h) / kAtlasH);
  return true;
}

const UiRenderer::SpriteImage& UiRenderer::SpriteFor(const std::string& file) {
  // Keyed by file name alone, and failures are kept too: an unreadable picture is tried and logged
  // once, then answered with texture 0. A first use uploads to GL, even when it comes from
  // BuildScreen, and changes the bound texture.
  if (auto it = m_sprites.find(file); it != m_sprites.end()) return it->second;
  int w = 0, h = 0, n = 0;
  stbi_set_flip_vertically_on_load(1);  // v grows upward like the UI's y
  // The 4 asks for RGBA whatever the file holds; n receives the file's own channel count and is
  // not used.
  unsigned char* px = stbi_load(file.c_str(), &w, &h, &n, 4);
  SpriteImage img;
  if (!px) {
    LogError(Format("render: cannot decode the sprite picture {0}", file));
  } else if (!PlaceInAtlas(px, w, h, img)) {
    // Too large for the atlas, or the atlas is full: a texture of its own (a draw call).
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    std::vector<uint8_t> level;
    const uint8_t* src = px;
    int lw = w, lh = h, levels = 0;
    // Down to 1 x 1, the side that reaches 1 first staying there: 300 x 100 passes 4 x 1 and 2 x 1
    // and ends after 8 levels.
    while (lw > 1 || lh > 1) {
      int nw = 0, nh = 0;
      // src may point into `level`; the new picture is complete before the assignment replaces the
      // old one, and src is then pointed at the new data.
      level = HalveRgba(src, lw, lh, nw, nh);
      glTexImage2D(GL_TEXTURE_2D, ++levels, GL_RGBA8, nw, nh, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
      lw = nw;
      lh = nh;
      src = level.data();
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    img.texture = tex;
  }
  if (px) stbi_image_free(px);
  // AddImage keeps a pointer to this entry; unordered_map does not move its elements when it
  // grows.
  return m_sprites.emplace(file, img).first->second;
}

// ---- items ----
void UiRenderer::UseTexture(GLuint tex) {
  // A pixel samples one texture, the batch's: a sprite's, or the font atlas for glyphs. Flat
  // colours sample none, so they join any batch; a batch is cut only where one texture follows
  // another.
  if (m_batches.empty()) {
    m_batches.push_back(Batch{tex, 0, 0});
    return;
  }
  Batch& b = m_batches.back();
  if (b.texture == tex) return;
  if (b.texture == 0) {
    b.texture = tex;
    return;
  }
  // Runs before the caller appends its triangles, so the current end of the indices is the border:
  // at 600 indices the old batch ends there and the new one starts at 600. The last batch's count
  // stays open until Flush.
  const uint32_t end = static_cast<uint32_t>(m_mesh.indices.size());
  b.count = end - b.firstIndex;
  m_batches.push_back(Batch{tex, end, 0});
}

void UiRenderer::AddImage(const ui::UiDrawItem& item, const glm::mat4& toTarget) {
  const Image& img = *item.image;
  ImageShape shape;
  shape.fill = img.fillMethod;
  shape.fillOrigin = img.fillOrigin;
  shape.fillAmount = img.FillAmount();
  shape.clockwise = img.fillClockwise;
  shape.preserveAspect = img.preserveAspect;
  UiMode mode = UiMode::Flat;
  const SpriteImage* picture = nullptr;
  if (img.sprite) {
    shape.spriteSize = glm::vec2(static_cast<float>(img.sprite->width), static_cast<float>(img.sprite->height));
    shape.border = img.sprite->border;
    picture = &SpriteFor(img.sprite->file);
    // Without a readable picture the mode stays Flat, and the image is drawn in its plain colour.
    if (picture->texture) {
      UseTexture(picture->texture);
      mode = UiMode::Sprite;
    }
  }
  const size_t first = m_mesh.vertices.size();
  if (item.outline) {
    // Only the outline's colour is multiplied by groupAlpha here; item.color is used as it comes.
    glm::vec4 oc = item.outline->effectColor;
    oc.a *= item.groupAlpha;
    if (oc.a >= 0.999f && mode == UiMode::Flat && shape.fill == Image::FillMethod::None) {
      // Four opaque offset copies of a plain rectangle cover exactly the rectangle grown by
      // the distance: one quad instead of four (a quarter of the fill on software GL).
      const glm::vec2 d = glm::abs(item.outline->effectDistance);
      AppendQuad(m_mesh, toTarget, UiRect{item.rect.min - d, item.rect.max + d}, {0.f, 0.f}, {1.f, 1.f}, PackColor(oc),
                 mode);
    } else if (oc.a > 0.f) {
      const uint32_t packed = PackColor(oc);
      for (const glm::vec2& s : kOutlineSigns) {
        // The shift is applied before toTarget, so it is in element units and turns and scales
        // with the element: a distance of 2 at 1.5 pixels per unit is 3 pixels on an unscaled
        // element.
        const glm::vec3 off(item.outline->effectDistance * s, 0.f);
        AppendImage(m_mesh, toTarget * glm::translate(glm::mat4(1.f), off), item.rect, shape, packed, mode);
      }
    }
  }
  if (item.color.a > 0.f) AppendImage(m_mesh, toTarget, item.rect, shape, PackColor(item.color), mode);
  // The image's 0..1 texture coordinates into its rectangle of the atlas.
  if (mode == UiMode::Sprite) {
    // Covers the outline copies as well, everything since `first`. With uvMin 0.5 and uvSize 0.25,
    // a coordinate of 1 becomes 0.75; a sprite with its own texture has 0 and 1 and keeps its
    // values.
    for (size_t i = first; i < m_mesh.vertices.size(); ++i)
      m_mesh.vertices[i].uv = picture->uvMin + m_mesh.vertices[i].uv * picture->uvSize;
  }
}

const std::vector<LaidGlyph>& UiRenderer::LayoutFor(const Text& text, const UiRect& rect) {
  // Keyed by the label's address. Should another label later get the same address, the comparison
  // below either finds a difference or the old layout fits it as well.
  CachedText& c = m_textCache[&text];
  c.lastFrame = m_frame;
  const int align = static_cast<int>(text.alignment);
  // A property that affects the layout must be both compared here and copied below, or a change to
  // it would keep showing the old glyphs. groupAlpha is left out on purpose: AddText applies it,
  // so a fade needs no new layout.
  const bool same = c.text == text.GetText() && c.color == text.color && c.rect.min == rect.min &&
                    c.rect.max == rect.max && c.fontSize == text.fontSize && c.alignment == align &&
                    c.richText == text.richText && c.bold == text.bold && c.shrinkToFit == text.shrinkToFit &&
                    c.minFitScale == text.minFitScale && c.valid;
  if (same) return c.glyphs;
  c.text = text.GetText();
  c.color = text.color;
  c.rect = rect;
  c.fontSize = text.fontSize;
  c.alignment = align;
  c.richText = text.richText;
  c.bold = text.bold;
  c.shrinkToFit = text.shrinkToFit;
  c.minFitScale = text.minFitScale;
  c.valid = true;
  c.glyphs.clear();
  LayoutLabel(m_font, text, rect, c.glyphs);
  return c.glyphs;
}

void UiRenderer::AddText(const ui::UiDrawItem& item, const glm::mat4& toTarget) {
  if (item.text->GetText().empty() || item.groupAlpha <= 0.f) return;
  const std::vector<LaidGlyph>& glyphs = LayoutFor(*item.text, item.rect);
  if (glyphs.empty()) return;
  // Asked for only once there are glyphs, so an empty label cannot cut a batch.
  UseTexture(m_atlasTex);
  const size_t first = m_mesh.vertices.size();
  if (item.outline) {
    glm::vec4 oc = item.outline->effectColor;
    oc.a *= item.groupAlpha;
    if (oc.a > 0.f) {
      const uint32_t packed = PackColor(oc);
      // All the outline's glyphs go in before the label's own, or one letter's outline would cover
      // its neighbour.
      for (const glm::vec2& s : kOutlineSigns) {
        const glm::mat4 t = toTarget * glm::translate(glm::mat4(1.f), glm::vec3(item.outline->effectDistance * s, 0.f));
        for (const LaidGlyph& g : glyphs)
          AppendQuad(m_mesh, t, UiRect{g.min, g.max}, g.uv0, g.uv1, packed, UiMode::Text);
      }
    }
  }
  for (const LaidGlyph& g : glyphs) {
    glm::vec4 c = g.color;
    c.a *= item.groupAlpha;
    if (c.a <= 0.f) continue;
    AppendQuad(m_mesh, toTarget, UiRect{g.min, g.max}, g.uv0, g.uv1, PackColor(c), UiMode::Text);
  }
  // Glyph coordinates are the font's square's; it is the atlas's left half.
  const float u = static_cast<float>(Font::kAtlasSize) / kAtlasW;
  // Changed in the mesh, not in the cached glyphs, which would otherwise shrink again each frame.
  // The factor is 0.5, so 0.8 becomes 0.4; v stays, as both squares have the atlas's full height.
  for (size_t i = first; i < m_mesh.vertices.size(); ++i) m_mesh.vertices[i].uv.x *= u;
}

void UiRenderer::AddItem(const ui::UiDrawItem& item, const glm::mat4& toTarget) {
  if (item.image)
    AddImage(item, toTarget);
  else if (item.text)
    AddText(item, toTarget);
}

// ---- batching and drawing ----
void UiRenderer::BeginFrame() {
  ++m_frame;
  // Drops a screen mesh that was built but not drawn, since it belongs to the previous draw list.
  m_screenBuilt = false;
  m_drawList = ui::BuildDrawList();
  if (m_frame % kTextCacheFrames == 0) PruneTextCache();
}

// The topmost screen canvas of the draw list that covers the screen, or -1.
int UiRenderer::CoverIndex() const {
  for (int i = static_cast<int>(m_drawList.size()) - 1; i >= 0; --i) {
    const ui::UiCanvasDraw& c = m_drawList[static_cast<size_t>(i)];
    if (!c.worldSpace && c.canvas && c.canvas->coversScreen) return i;
  }
  return -1;
}

void UiRenderer::PruneTextCache() {
  for (auto it = m_textCache.begin(); it != m_textCache.end();) {
    // Checked only every 120 frames, so an unseen label really stays between 121 and 240 frames.
    if (m_frame - it->second.lastFrame > kTextCacheFrames)
      it = m_textCache.erase(it);
    else
      ++it;
  }
}

void UiRenderer::Flush(const glm::mat4& matrix, UiStats& stats) {
  if (m_mesh.indices.empty()) return;
  // Flat images ask for no texture, so a pass of nothing else arrives here without a batch.
  if (m_batches.empty()) m_batches.push_back(Batch{0, 0, 0});
  m_batches.back().count = static_cast<uint32_t>(m_mesh.indices.size()) - m_batches.back().firstIndex;
  // Must come after all layouts of the pass and before its drawing, so that glyphs the font has
  // added are in the texture.
  if (m_font.AtlasDirty()) UploadGlyphs();
  glBindVertexArray(m_vao);
  m_vbo.Upload(m_mesh.vertices.data(), m_mesh.vertices.size() * sizeof(UiVertex));
  m_ibo.Upload(m_mesh.indices.data(), m_mesh.indices.size() * sizeof(uint32_t));
  glUseProgram(m_program);
  glUniformMatrix4fv(gl::Uniform(m_program, "uMatrix"), 1, GL_FALSE, glm::value_ptr(matrix));
  glUniform1i(gl::Uniform(m_program, "uTexture"), 0);
  glActiveTexture(GL_TEXTURE0);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that an opaque target stays opaque: 0.5 over 1 gives 0.5 + 0.5 =
  // 1, where the colour factors would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Mirrored elements, and world canvases seen from behind, have their triangles wound the other
  // way.
  glDisable(GL_CULL_FACE);
  for (const Batch& b : m_batches) {
    // A texture may have been asked for by an image that then appended nothing.
    if (!b.count) continue;
    glBindTexture(GL_TEXTURE_2D, b.texture ? b.texture : m_atlasTex);
    // The last argument is an offset in bytes: first index 600 is byte 2400.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.count), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<size_t>(b.firstIndex) * sizeof(uint32_t)));
    ++stats.drawCalls;
  }
  stats.triangles += static_cast<int>(m_mesh.indices.size() / 3);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

void UiRenderer::DrawWorld(const glm::mat4& viewProj, UiStats& stats) {
  if (!m_ready) return;
  m_mesh.Clear();
  m_batches.clear();
  if (CoverIndex() >= 0) return;  // hidden under a full-screen canvas
  for (const ui::UiCanvasDraw& c : m_drawList) {
    if (!c.worldSpace) continue;
    for (const ui::UiDrawItem& item : c.items) {
      AddItem(item, c.canvasToWorld * Embed(item.toCanvas));
      ++stats.items;
    }
  }
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Tested against the scene but not written, so that elements lying in one plane cover each other
  // by draw order alone.
  glDepthMask(GL_FALSE);
  Flush(viewProj, stats);
  // Restored because a depth clear obeys the mask too.
  glDepthMask(GL_TRUE);
}

void UiRenderer::BuildScreen(UiStats& stats) {
  if (!m_ready) return;
  m_mesh.Clear();
  m_batches.clear();
  const int cover = CoverIndex();
  // Starts at the covering canvas itself, as what lies below it cannot be seen: with cover 2 of 5
  // canvases, 2, 3 and 4 are laid out; with -1, all screen canvases are.
  for (int i = std::max(cover, 0); i < static_cast<int>(m_drawList.size()); ++i) {
    const ui::UiCanvasDraw& c = m_drawList[static_cast<size_t>(i)];
    if (c.worldSpace) continue;
    const glm::mat4 toPixels = glm::scale(glm::mat4(1.f), glm::vec3(c.pixelsPerUnit, c.pixelsPerUnit, 1.f));
    for (const ui::UiDrawItem& item : c.items) {
      AddItem(item, toPixels * Embed(item.toCanvas));
      ++stats.items;
    }
  }
  // Kept aside (capacity and all) while the world-space canvases use the working mesh.
  std::swap(m_mesh, m_screenMesh);
  std::swap(m_batches, m_screenBatches);
  m_screenBuilt = true;
}

void UiRenderer::DrawScreen(glm::ivec2 pixels, UiStats& stats) {
  if (!m_ready) return;
  if (!m_screenBuilt) BuildScreen(stats);
  // Cleared because the swap below leaves the world pass's mesh in m_screenMesh; a second call
  // must build again rather than draw that.
  m_screenBuilt = false;
  std::swap(m_mesh, m_screenMesh);
  std::swap(m_batches, m_screenBatches);
  glDisable(GL_DEPTH_TEST);
  // One unit is one pixel with the origin at the bottom left, matching BuildScreen's coordinates.
  // The viewport is not set here, so the caller's must already be the game area.
  const glm::mat4 ortho = glm::ortho(0.f, static_cast<float>(pixels.x), 0.f, static_cast<float>(pixels.y), -1.f, 1.f);
  Flush(ortho, stats);
}

}  // namespace ll::render
