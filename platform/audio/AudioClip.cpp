// WAV decoding and the clip cache (Ogg Vorbis: OggClip.cpp).
#include <cstring>
#include <unordered_map>

#include "platform/audio/Audio.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/scene/Resources.h"

namespace ll {
namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
// Extensible headers put this code in the first field and the real sample format in a sub-format
// field; ReadFmt swaps it for that one before CheckFormat runs.
constexpr uint16_t kFormatExtensible = 0xFFFE;
constexpr int kMaxChannels = 16;
constexpr int kMaxSampleRate = 1'000'000;

// WAV numbers are little-endian. Building them from single bytes works whatever the host's byte
// order and alignment rules: bytes 44 AC give 0xAC44, which is 44100.
uint16_t U16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

struct WavFormat {
  uint16_t code{0};
  int channels{0};
  int sampleRate{0};
  int blockAlign{0};
  int bits{0};
};

// One sample at `p` as a float in [-1, 1].
float DecodeSample(const unsigned char* p, const WavFormat& f) {
  // Relies on CheckFormat having passed: a float that is not 32 bits wide is read as 64, and a PCM
  // width outside the listed cases as 32.
  if (f.code == kFormatFloat) {
    if (f.bits == 32) {
      float v;
      uint32_t u = U32(p);
      std::memcpy(&v, &u, sizeof v);
      return v;
    }
    uint64_t u = static_cast<uint64_t>(U32(p)) | (static_cast<uint64_t>(U32(p + 4)) << 32);
    double v;
    std::memcpy(&v, &u, sizeof v);
    return static_cast<float>(v);
  }
  switch (f.bits) {
    case 8:
      return (static_cast<int>(p[0]) - 128) / 128.f;  // 8-bit WAV is unsigned
    case 16:
      return static_cast<int16_t>(U16(p)) / 32768.f;
    case 24: {
      // The three bytes go into the top of a 32-bit word so that the shift right by 8 carries the
      // sign down. FF FF FF becomes 0xFFFFFF00, then -1, and so -1/8388608.
      int32_t v = static_cast<int32_t>((static_cast<uint32_t>(p[0]) << 8) | (static_cast<uint32_t>(p[1]) << 16) |
                                       (static_cast<uint32_t>(p[2]) << 24)) >>
                  8;
      return static_cast<float>(v) / 8388608.f;
    }
    default:
      return static_cast<float>(static_cast<int32_t>(U32(p))) / 2147483648.f;
  }
}

// Empty when the format is one we can decode, else the reason.
std::string CheckFormat(const WavFormat& f) {
  if (f.code == kFormatPcm) {
    if (f.bits != 8 && f.bits != 16 && f.bits != 24 && f.bits != 32)
      return Format("{0}-bit PCM is not supported", f.bits);
  } else if (f.code == kFormatFloat) {
    if (f.bits != 32 && f.bits != 64) return Format("{0}-bit float is not supported", f.bits);
  } else {
    return Format("sample format {0} is not supported (PCM or float only)", static_cast<int>(f.code));
  }
  if (f.channels < 1 || f.channels > kMaxChannels) return Format("{0} channels is out of range", f.channels);
  if (f.sampleRate < 1 || f.sampleRate > kMaxSampleRate) return Format("sample rate {0} is out of range", f.sampleRate);
  // With this equality the samples lie back to back, as Decode's indexing needs, and the block
  // size cannot be 0, since channels and bits were checked above. Stereo 16-bit must give 2 * 2 =
  // 4.
  if (f.blockAlign != f.channels * (f.bits / 8))
    return Format("block size {0} does not match {1} channels of {2} bits", f.blockAlign, f.channels, f.bits);
  return {};
}

bool ReadFmt(const unsigned char* p, uint32_t size, WavFormat& f) {
  if (size < 16) return false;
  f.code = U16(p);
  f.channels = U16(p + 2);
  // A rate above the int range turns negative here and is then refused by CheckFormat's lower
  // bound.
  f.sampleRate = static_cast<int>(U32(p + 4));
  f.blockAlign = U16(p + 12);
  f.bits = U16(p + 14);
  if (f.code == kFormatExtensible) {
    if (size < 40) return false;
    f.code = U16(p + 24);  // first two bytes of the sub-format GUID
  }
  return true;
}

std::unordered_map<std::string, std::shared_ptr<const AudioClip>>& Cache() {
  static std::unordered_map<std::string, std::shared_ptr<const AudioClip>> c;
  return c;
}

// Decodes `bytes`; `name` goes into the error lines and the clip.
std::shared_ptr<AudioClip> Decode(std::string_view name, std::string_view bytes) {
  auto fail = [&](std::string_view reason) -> std::shared_ptr<AudioClip> {
    LogError(Format("{0}: {1}", name, reason));
    return nullptr;
  };
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t n = bytes.size();
  if (n < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
    return fail("not a RIFF/WAVE file");
  WavFormat fmt;
  bool haveFmt = false;
  const unsigned char* pcm = nullptr;
  size_t pcmSize = 0;
  bool cutShort = false;
  size_t pos = 12;
  // Walks the chunks by their size fields: 8 bytes of header, then the body. Format and data may
  // come in either order, so no sample is decoded until the walk ends.
  while (pos + 8 <= n) {
    const unsigned char* id = data + pos;
    const uint32_t size = U32(data + pos + 4);
    const size_t body = pos + 8;
    const size_t avail = n - body;
    if (std::memcmp(id, "fmt ", 4) == 0) {
      if (size > avail || !ReadFmt(data + body, size, fmt)) return fail("the format chunk is damaged");
      haveFmt = true;
    } else if (std::memcmp(id, "data", 4) == 0 && !pcm) {
      // A data chunk that claims more than the file holds is taken up to the file's end instead of
      // being refused; later data chunks are skipped.
      pcm = data + body;
      pcmSize = size <= avail ? size : avail;
      cutShort = size > avail;
    }
    if (size > avail) break;
    pos = body + size + (size & 1u);  // chunks are padded to an even size
  }
  if (!haveFmt) return fail("no format chunk");
  if (!pcm) return fail("no data chunk");
  if (std::string why = CheckFormat(fmt); !why.empty()) return fail(why);

  auto clip = std::make_shared<AudioClip>();
  clip->name = std::string(name);
  clip->sampleRate = fmt.sampleRate;
  clip->channels = fmt.channels;
  // Whole frames only: 10 bytes at a block size of 4 give 2 frames, and the 2 bytes left over are
  // dropped.
  const size_t frames = pcmSize / static_cast<size_t>(fmt.blockAlign);
  if (cutShort)
    LogWarning(Format("{0}: the data chunk is cut short; {1} frames kept", name, static_cast<uint64_t>(frames)));
  const size_t bytesPerSample = static_cast<size_t>(fmt.bits / 8);
  clip->samples.resize(frames * static_cast<size_t>(fmt.channels));
  for (size_t i = 0; i < clip->samples.size(); ++i) clip->samples[i] = DecodeSample(pcm + i * bytesPerSample, fmt);
  clip->length = static_cast<float>(static_cast<double>(frames) / fmt.sampleRate);
  return clip;
}

}  // namespace

std::shared_ptr<const AudioClip> ParseWav(std::string_view name, std::string_view bytes) { return Decode(name, bytes); }

std::shared_ptr<const AudioClip> LoadAudioClip(std::string_view path) {
  std::string key(path);
  auto& cache = Cache();
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  // Resolve gives the file's name for the log lines and ReadBytes its contents; both get the same
  // extension list so that they settle on the same file.
  const auto file = res::Resolve(path, {".ogg", ".wav"});
  if (!file) return nullptr;
  auto bytes = res::ReadBytes(path, {".ogg", ".wav"});
  if (!bytes) return nullptr;
  const std::string name = file->string();
  // Both decoders make a fresh clip, so it may be named here before it is shared.
  std::shared_ptr<AudioClip> clip =
      bytes->starts_with("OggS") ? std::const_pointer_cast<AudioClip>(ParseOgg(name, *bytes)) : Decode(name, *bytes);
  // A clip that fails to decode is not cached, so the next call for this path reads the file
  // again.
  if (!clip) return nullptr;
  clip->name = key;
  cache.emplace(key, clip);
  return clip;
}

// Drops the cache's references only. A clip still held by a source or a voice lives on, and the
// next load of its path decodes a new copy.
void ClearAudioClipCache() { Cache().clear(); }

}  // namespace ll
