/*
 * Loads the size and border of a sprite without decoding its picture. LoadSprite answers from a
 * cache keyed by path; otherwise it finds the PNG, takes the size from its header, adds the border
 * from an optional .json of the same name and stores the result. Failures are not stored, so a
 * missing picture is looked for again on each call.
 */
#include "platform/ui/Sprite.h"

#include <nlohmann/json.hpp>
#include <unordered_map>

#include "platform/core/Log.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scene.h"

namespace ll {
namespace {
std::unordered_map<std::string, std::shared_ptr<const Sprite>>& Cache() {
  static std::unordered_map<std::string, std::shared_ptr<const Sprite>> c;
  static bool resetRegistered = false;
  if (!resetRegistered) {
    resetRegistered = true;
    // Clearing drops only the cache's own references: a sprite still held by an Image lives on,
    // while the next load of its path creates a new object.
    RegisterReset([] { c.clear(); });
  }
  return c;
}

uint32_t BigEndian32(std::string_view b, size_t at) {
  // The cast to uint8_t comes first because char may be signed, and a byte such as 0x89 would then
  // fill the upper bits with ones. Bytes 0, 0, 1, 0 give 256. The caller must ensure that four
  // bytes exist from `at`.
  return (uint32_t(uint8_t(b[at])) << 24) | (uint32_t(uint8_t(b[at + 1])) << 16) | (uint32_t(uint8_t(b[at + 2])) << 8) |
         uint32_t(uint8_t(b[at + 3]));
}

void ReadBorder(const std::string& path, Sprite& s) {
  auto text = res::ReadText(path, {".json"});
  if (!text) return;  // no border file: the sprite has no border
  // With exceptions turned off, broken JSON yields a discarded value, which is not an object and
  // so ends in the warning below.
  auto j = nlohmann::json::parse(*text, nullptr, false);
  const nlohmann::json* b = (j.is_object() && j.contains("border")) ? &j["border"] : nullptr;
  if (!b || !b->is_array() || b->size() != 4) {
    LogWarning(path + ".json: expected a \"border\" of [left, bottom, right, top]; no border");
    return;
  }
  for (size_t i = 0; i < 4; ++i) {
    if (!(*b)[i].is_number()) {
      LogWarning(path + ".json: border values must be numbers; no border");
      return;
    }
    s.border[static_cast<int>(i)] = (*b)[i].get<float>();
  }
}
}  // namespace

bool ReadPngSize(std::string_view bytes, int& width, int& height) {
  static const char kSig[8] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};
  // The length test must come first, as it covers every later read: the signature at 0, the chunk
  // name at 12, the width at 16 and the height at 20.
  if (bytes.size() < 24 || bytes.substr(0, 8) != std::string_view(kSig, 8) || bytes.substr(12, 4) != "IHDR")
    return false;
  const uint32_t w = BigEndian32(bytes, 16), h = BigEndian32(bytes, 20);
  // Checking the limit while the values are unsigned keeps the casts to int in range. The outputs
  // are written only on success.
  if (w == 0 || h == 0 || w > 16384 || h > 16384) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

std::shared_ptr<const Sprite> LoadSprite(std::string_view path) {
  auto& cache = Cache();
  std::string key(path);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  auto file = res::Resolve(path, {".png"});
  // A missing file is reported by the return value alone, and the caller decides whether to warn;
  // a file that exists but cannot be read as a PNG is logged here.
  if (!file) return nullptr;
  auto bytes = res::ReadBytes(path, {".png"});
  auto s = std::make_shared<Sprite>();
  if (!bytes || !ReadPngSize(*bytes, s->width, s->height)) {
    LogWarning(key + ".png is not a PNG picture");
    return nullptr;
  }
  s->path = key;
  s->file = file->string();
  // The border has to be filled in before the sprite is cached, because from then on it is shared
  // as const.
  ReadBorder(key, *s);
  cache.emplace(key, s);
  return s;
}

void ClearSpriteCache() { Cache().clear(); }

}  // namespace ll
