// Sprite: one UI picture, a PNG file under resources/ addressed as "Atlas/{pack}/{name}".
// The toolkit only needs its natural size; the renderer decodes `file` itself.
// An optional sidecar "Atlas/{pack}/{name}.json" gives a nine-slice border:
//   { "border": [left, bottom, right, top] }   (pixels of the picture)
// Main thread only.
#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>

namespace ll {

struct Sprite {
  std::string path;  // resource path without extension, "Atlas/Common/coin"
  std::string file;  // the PNG file on disk, for the renderer
  int width{0};      // natural size in pixels (= layout units at the 750 reference)
  int height{0};
  glm::vec4 border{0.f};  // nine-slice border (left, bottom, right, top); zero: stretch whole
};

// Loads (and caches) the sprite at a resource path ("Atlas/Common/coin", ".png" added).
// Missing or not a PNG: nothing, no log (callers log their own line).
std::shared_ptr<const Sprite> LoadSprite(std::string_view path);
// Reads width and height from PNG bytes; false when the bytes are not a PNG.
bool ReadPngSize(std::string_view bytes, int& width, int& height);
void ClearSpriteCache();

}  // namespace ll
