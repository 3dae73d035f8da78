// UiRenderer (private to platform/render): draws the UI draw list of platform/ui: world-space
// canvases inside the 3D view (depth-tested against the scene), then the screen canvases in
// their layer order over it. Images (flat, sprite, sliced, filled), texts (signed-distance
// glyphs of the UI font, coloured runs), outlines and group alpha. Everything of one pass goes
// into one vertex stream and one texture, the UI atlas: the glyphs in one half, the sprites
// packed in the other (with their mipmaps), so that a pass is one draw call; a draw call is
// cut only where a sprite too large for the atlas (its own texture) comes. Text
// layouts are cached per label while their inputs stay the same. Needs a current GL 3.3 core
// context; main thread only.
#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/Font.h"
#include "platform/render/GlUtil.h"
#include "platform/render/TextLayout.h"
#include "platform/render/UiGeometry.h"
#include "platform/ui/UiDraw.h"

namespace ll {
class Text;
}  // namespace ll

namespace ll::render {

struct UiStats {
  int items{0};
  int drawCalls{0};
  int triangles{0};
};

class UiRenderer {
 public:
  UiRenderer();
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  // Compiles the shader, loads the UI font; false (with an error line) when it cannot draw.
  bool Init(const std::string& fontPath, const std::string& boldFontPath);
  // Takes this frame's UI draw list from the scene (once per frame, before the two draws).
  void BeginFrame();
  // Draws the world-space canvases with the 3D camera's matrices (call after the scene).
  void DrawWorld(const glm::mat4& viewProj, UiStats& stats);
  // Lays out the screen canvases' triangles (no GL drawing), so that the work can run while
  // the GL draws something else; DrawScreen then only uploads and draws them.
  void BuildScreen(UiStats& stats);
  // Draws the screen canvases over everything, on a screen of `pixels` (built first unless
  // BuildScreen ran this frame).
  void DrawScreen(glm::ivec2 pixels, UiStats& stats);
  Font& GetFont() { return m_font; }

 private:
  struct Batch {
    GLuint texture{0};
    uint32_t firstIndex{0};
    uint32_t count{0};
  };
  // Where a sprite's picture is: its own texture, or a rectangle of the atlas.
  struct SpriteImage {
    GLuint texture{0};  // 0: unreadable
    glm::vec2 uvMin{0.f};
    glm::vec2 uvSize{1.f};
  };
  struct CachedText {
    std::string text;
    glm::vec4 color{0.f};
    UiRect rect;
    int fontSize{0};
    int alignment{0};
    bool richText{false}, bold{false}, shrinkToFit{false};
    float minFitScale{0.f};
    bool valid{false};
    uint64_t lastFrame{0};
    std::vector<LaidGlyph> glyphs;
  };

  int CoverIndex() const;
  void AddItem(const ui::UiDrawItem& item, const glm::mat4& toTarget);
  void AddImage(const ui::UiDrawItem& item, const glm::mat4& toTarget);
  void AddText(const ui::UiDrawItem& item, const glm::mat4& toTarget);
  const std::vector<LaidGlyph>& LayoutFor(const Text& text, const UiRect& rect);
  const SpriteImage& SpriteFor(const std::string& file);
  // Into the atlas (true), with `pixels` of w x h RGBA, rows bottom-up.
  bool PlaceInAtlas(const uint8_t* pixels, int w, int h, SpriteImage& out);
  void UploadGlyphs();
  void UseTexture(GLuint tex);
  void Flush(const glm::mat4& matrix, UiStats& stats);
  void PruneTextCache();

  bool m_ready{false};
  Font m_font;
  GLuint m_program{0}, m_vao{0}, m_atlasTex{0};
  ShelfPacker m_packer;  // the sprite half of the atlas
  gl::StreamBuffer m_vbo, m_ibo;
  UiMesh m_mesh;  // the mesh being built or drawn
  std::vector<Batch> m_batches;
  UiMesh m_screenMesh;  // the screen canvases between BuildScreen and DrawScreen
  std::vector<Batch> m_screenBatches;
  bool m_screenBuilt{false};
  std::unordered_map<std::string, SpriteImage> m_sprites;  // sprite file -> where its picture is
  std::unordered_map<const Text*, CachedText> m_textCache;
  uint64_t m_frame{0};
  std::vector<ui::UiCanvasDraw> m_drawList;
};

}  // namespace ll::render
