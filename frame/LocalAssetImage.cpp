/*
 * Converts between Texture2D and picture bytes in memory, with no file access. EncodePng checks
 * the sizes before the codec sees the pixels and collects the output through Append; DecodeImage
 * asks for four channels whatever the source has, so its result meets the size rule EncodePng
 * checks.
 */
#include "frame/LocalAssetImage.h"

// The codecs are compiled here with internal linkage, so no other copy in the program clashes.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wshadow"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

#include <climits>
#include <cstring>

namespace {
void Append(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}
}  // namespace

std::optional<std::string> EncodePng(const Texture2D& texture) {
  // The signs are tested first, so the division by height cannot hit zero. The limit keeps the
  // byte count within int: at height 1000 the widest picture accepted is 536870, and the row
  // stride width * 4 passed below fits too.
  if (texture.width <= 0 || texture.height <= 0 || texture.width > INT_MAX / 4 / texture.height) return std::nullopt;
  const size_t want = static_cast<size_t>(texture.width) * static_cast<size_t>(texture.height) * 4u;
  if (texture.rgba.size() != want) return std::nullopt;
  std::string out;
  if (!stbi_write_png_to_func(&Append, &out, texture.width, texture.height, 4, texture.rgba.data(), texture.width * 4))
    return std::nullopt;
  return out;
}

std::optional<Texture2D> DecodeImage(std::string_view bytes) {
  if (bytes.empty() || bytes.size() > static_cast<size_t>(INT_MAX)) return std::nullopt;
  int w = 0, h = 0, n = 0;
  stbi_uc* px = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()),
                                      &w, &h, &n, 4);
  if (!px) return std::nullopt;
  Texture2D t;
  t.width = w;
  t.height = h;
  t.rgba.assign(px, px + static_cast<size_t>(w) * static_cast<size_t>(h) * 4u);
  // The decoder owns px until here, so the pixels are copied out first.
  stbi_image_free(px);
  return t;
}
