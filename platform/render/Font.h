// Font: the UI typeface (a regular and a bold face) rasterised on demand into one glyph atlas
// of signed distance fields, so that one atlas entry serves every size and an edge stays crisp
// when scaled. Pure CPU (stb_truetype); the UI renderer uploads the atlas when it changes.
// Metrics are in em units: multiply by the font size. Main thread only.
#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <unordered_map>
#include <vector>

namespace ll::render {

struct Glyph {
  float advance{0.f};  // pen advance, em
  glm::vec2 min{0.f};  // quad corners relative to the pen on the baseline, em, y up
  glm::vec2 max{0.f};
  glm::vec2 uv0{0.f};  // atlas corners (uv0 at min)
  glm::vec2 uv1{0.f};
  bool hasImage{false};  // false for spaces and glyphs that did not fit
  int glyphIndex{0};
};

// The faces the game window draws its UI with.
inline constexpr const char* kUiFontRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kUiFontBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

class Font {
 public:
  static constexpr int kAtlasSize = 1024;
  static constexpr float kSdfPixelsPerEm = 40.f;
  static constexpr int kSdfPadding = 5;

  Font();
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Loads the two faces (the bold one may fail: bold text then uses the regular face).
  // False, with an error line, when the regular face cannot be read.
  bool Load(const std::string& regularPath, const std::string& boldPath);
  bool Loaded() const { return m_faces[0].loaded; }

  // The glyph of `codepoint`, rasterised into the atlas at first use. A codepoint the face
  // lacks shows the face's missing-glyph box (logged once per font).
  const Glyph& GetGlyph(uint32_t codepoint, bool bold);
  // Kerning between two glyph indices of one face, em.
  float Kerning(int glyphA, int glyphB, bool bold) const;
  float Ascent(bool bold) const { return Face(bold).ascent; }    // em, above the baseline
  float Descent(bool bold) const { return Face(bold).descent; }  // em, negative
  float LineGap(bool bold) const { return Face(bold).lineGap; }
  // Baseline-to-baseline distance of one line, em.
  float LineHeight(bool bold) const { return Face(bold).ascent - Face(bold).descent + Face(bold).lineGap; }

  // The atlas (one byte per texel, distance 128 on the edge) and whether it changed since
  // the last MarkAtlasUploaded.
  const std::vector<uint8_t>& Atlas() const { return m_atlas; }
  bool AtlasDirty() const { return m_dirty; }
  void MarkAtlasUploaded() { m_dirty = false; }

 private:
  struct FaceData;
  const FaceData& Face(bool bold) const;
  FaceData& Face(bool bold);
  bool LoadFace(FaceData& face, const std::string& path);
  bool Place(int w, int h, int& x, int& y);

  struct FaceData {
    bool loaded{false};
    std::vector<unsigned char> ttf;
    void* info{nullptr};  // stbtt_fontinfo
    float scale{0.f};     // font units -> em
    float ascent{0.8f}, descent{-0.2f}, lineGap{0.f};
    std::unordered_map<uint32_t, Glyph> glyphs;
  };
  FaceData m_faces[2];
  std::vector<uint8_t> m_atlas;
  int m_penX{1}, m_penY{1}, m_rowHeight{0};
  bool m_dirty{true};
  bool m_warnedMissing{false};
  bool m_warnedFull{false};
};

}  // namespace ll::render
