// Ogg Vorbis decoding (the music, which as WAV would be far too large to ship).
#include <climits>
#include <cstdlib>
#include <memory>

#include "platform/audio/Audio.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"

// The decoder's single compilation; its own code is not held to this project's warnings.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-value"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wmisleading-indentation"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb_vorbis.h>
#pragma GCC diagnostic pop

namespace ll {
namespace {
// A clip longer than this is refused before decoding (the shipped music is about a minute):
// a damaged header must not make the decoder fill memory.
constexpr double kMaxOggSeconds = 600.0;
constexpr int kMaxOggChannels = 8;
}  // namespace

// Decodes a whole Ogg Vorbis stream from memory into interleaved float samples. Each refusal is
// logged with the clip's name and gives null; a stream that breaks off midway still gives a clip
// of the frames decoded so far.
std::shared_ptr<const AudioClip> ParseOgg(std::string_view name, std::string_view bytes) {
  auto fail = [&](std::string_view reason) -> std::shared_ptr<const AudioClip> {
    LogError(Format("{0}: {1}", name, reason));
    return nullptr;
  };
  if (bytes.size() < 4 || bytes.substr(0, 4) != "OggS") return fail("not an Ogg file");
  // The decoder takes the length as an int, so a larger size would not survive the cast below.
  if (bytes.size() > static_cast<size_t>(INT_MAX)) return fail("too large");
  int error = 0;
  // The deleter closes the decoder on every return below. The decoder reads straight from `bytes`,
  // which must stay alive until then.
  std::unique_ptr<stb_vorbis, void (*)(stb_vorbis*)> v(
      stb_vorbis_open_memory(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()),
                             &error, nullptr),
      stb_vorbis_close);
  if (!v) return fail(Format("not a Vorbis stream the decoder can read (error {0})", error));
  const stb_vorbis_info info = stb_vorbis_get_info(v.get());
  if (info.channels < 1 || info.channels > kMaxOggChannels)
    return fail(Format("{0} channels is out of range", info.channels));
  // The rate divides the frame count twice below, so zero has to be ruled out here.
  if (info.sample_rate < 1 || info.sample_rate > 192000)
    return fail(Format("sample rate {0} is out of range", static_cast<int>(info.sample_rate)));
  // Counted per channel: one second of 48 kHz stereo is 48000 frames but 96000 floats.
  const unsigned int frames = stb_vorbis_stream_length_in_samples(v.get());
  if (frames == 0) return fail("no audio in the stream");
  if (static_cast<double>(frames) / info.sample_rate > kMaxOggSeconds)
    return fail(Format("longer than {0} s; not decoded", kMaxOggSeconds));

  auto clip = std::make_shared<AudioClip>();
  clip->name = std::string(name);
  clip->sampleRate = static_cast<int>(info.sample_rate);
  clip->channels = info.channels;
  clip->samples.resize(static_cast<size_t>(frames) * static_cast<size_t>(info.channels));
  size_t done = 0;
  while (done < frames) {
    // Takes room in floats but returns frames, hence the factor on the offset: with 1000 stereo
    // frames done, writing goes on at float 2000. The limits above keep the count within int: 600
    // s x 192000 x 8 is 921,600,000.
    const int got = stb_vorbis_get_samples_float_interleaved(
        v.get(), info.channels, clip->samples.data() + done * static_cast<size_t>(info.channels),
        static_cast<int>((frames - done) * static_cast<size_t>(info.channels)));
    if (got <= 0) break;
    done += static_cast<size_t>(got);
  }
  if (done == 0) return fail("the stream holds no decodable audio");
  if (done < frames) {
    LogWarning(Format("{0}: the stream is cut short; {1} frames kept", name, static_cast<uint64_t>(done)));
    // Drops the zero-filled tail, which would otherwise play as silence.
    clip->samples.resize(done * static_cast<size_t>(info.channels));
  }
  // Uses the frames really decoded, not the announced length: 66150 frames at 44100 Hz give 1.5 s.
  clip->length = static_cast<float>(static_cast<double>(done) / clip->sampleRate);
  return clip;
}

}  // namespace ll
