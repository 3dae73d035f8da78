// Audio for the game: clips loaded from WAV and Ogg Vorbis resources and the AudioSource component that plays
// them (one looping or single clip, plus overlapping one-shots) on the current audio device
// (platform/audio/AudioDevice.h). Main thread only.
//
// Index: AudioClip, LoadAudioClip / ParseWav / ParseOgg / ClearAudioClipCache, AudioSource.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Component.h"

namespace ll {

// A decoded sound: interleaved float samples in [-1, 1] at the file's rate and channel count.
struct AudioClip {
  std::string name;            // resource path it came from ("Sound/coin")
  int sampleRate{0};           // frames per second
  int channels{0};             // 1 mono, 2 stereo, ...
  std::vector<float> samples;  // frames * channels values
  float length{0.f};           // seconds

  int64_t Frames() const { return channels > 0 ? static_cast<int64_t>(samples.size()) / channels : 0; }
};

// Loads (and caches) the clip at resource path `path` + ".ogg" or + ".wav" (the first that
// exists; decoded by what the file holds). Missing: nothing, no log (callers log their own
// line). Damaged: one error line "FILE: REASON" and nothing.
std::shared_ptr<const AudioClip> LoadAudioClip(std::string_view path);
// Decodes WAV bytes (PCM 8/16/24/32-bit, float 32/64-bit, plain or extensible header);
// `name` is used in the error line and kept as the clip's name. Nothing on failure.
std::shared_ptr<const AudioClip> ParseWav(std::string_view name, std::string_view bytes);
// Decodes Ogg Vorbis bytes (any channel count up to 8, at most ten minutes); a stream cut
// short keeps what decodes, with a warning. Nothing, and one error line, on failure.
std::shared_ptr<const AudioClip> ParseOgg(std::string_view name, std::string_view bytes);
void ClearAudioClipCache();

// Plays clips on the current audio device. `Play` (re)starts `clip` as the source's main voice
// (looping when `loop`); `PlayOneShot` starts an extra voice that overlaps everything else.
// Volume changes apply at once to every voice of the source. Disabling or destroying the
// component stops its voices.
class AudioSource : public Component {
 public:
  LL_COMPONENT(AudioSource)
  AudioSource() = default;

  // The clip `Play` starts (nothing: `Play` does nothing).
  const std::shared_ptr<const AudioClip>& Clip() const { return m_clip; }
  void SetClip(std::shared_ptr<const AudioClip> c) { m_clip = std::move(c); }
  bool Loop() const { return m_loop; }
  // Applies to the main voice at once.
  void SetLoop(bool loop);
  float Volume() const { return m_volume; }
  // Clamped to [0, 1] (not a number: 0); applies to every running voice of the source.
  void SetVolume(float volume);

  // Starts `clip` from its beginning, replacing the main voice; no-op without a clip or
  // while the component is not active and enabled (a warning is logged then).
  void Play();
  // Starts `c` once at Volume() * volumeScale on top of whatever plays; no-op without a clip.
  void PlayOneShot(const std::shared_ptr<const AudioClip>& c, float volumeScale = 1.f);
  // Stops the main voice and every one-shot of this source.
  void Stop();
  // True while the main voice or any one-shot of this source is sounding.
  bool IsPlaying() const;

  void OnDisable() override { Stop(); }
  void OnDestroy() override { Stop(); }
  // Template fields: "loop" (bool), "volume" (0..1), "clip" (resource path, e.g. "Sound/bgm").
  void ReadFields(const FieldReader& fields) override;
  std::string DumpState() const override;

 private:
  struct OneShot {
    uint32_t voice{0};
    float scale{1.f};
  };
  void PruneOneShots();

  std::shared_ptr<const AudioClip> m_clip;
  bool m_loop{false};
  float m_volume{1.f};
  uint32_t m_mainVoice{0};
  std::vector<OneShot> m_oneShots;
};

}  // namespace ll
