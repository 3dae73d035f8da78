// Software mixer of the SDL device: any number of voices (clips at their own rate and channel
// count) summed into interleaved float output, with per-voice volume, looping and linear
// resampling. Not locked: the owner serialises calls (the SDL device holds SDL's audio lock).
#pragma once
#include <memory>
#include <vector>

#include "platform/audio/AudioDevice.h"

namespace ll {

class AudioMixer {
 public:
  // Output format: `sampleRate` frames per second, `channels` interleaved floats per frame.
  AudioMixer(int sampleRate, int channels);

  // Adds a voice under `id` (0 or an empty clip: ignored).
  void Start(VoiceId id, std::shared_ptr<const AudioClip> clip, bool loop, float volume);
  void Stop(VoiceId id);
  void SetVolume(VoiceId id, float volume);
  void SetLoop(VoiceId id, bool loop);
  bool IsPlaying(VoiceId id) const;
  void StopAll();
  int VoiceCount() const { return static_cast<int>(m_voices.size()); }

  // Writes `frames` frames of the mix to `out` (overwriting it), clipped to [-1, 1].
  // One-shot voices that reach their clip's end are dropped.
  void Mix(float* out, int frames);

  int SampleRate() const { return m_rate; }
  int Channels() const { return m_channels; }

 private:
  struct Voice {
    VoiceId id{0};
    std::shared_ptr<const AudioClip> clip;
    double position{0.0};  // in clip frames
    double step{1.0};      // clip frames per output frame
    bool loop{false};
    float volume{1.f};
    bool done{false};
  };
  Voice* Find(VoiceId id);
  const Voice* Find(VoiceId id) const;
  // Adds one voice into `out`; marks it done at the end of a one-shot.
  void MixVoice(Voice& v, float* out, int frames) const;

  int m_rate;
  int m_channels;
  std::vector<Voice> m_voices;
};

// Volume clamped to [0, 1]; not a number gives 0.
float ClampVolume(float v);

}  // namespace ll
