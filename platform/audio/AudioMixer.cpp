/*
 * Mixes the playing clips into one block of interleaved float output. Start turns the ratio of
 * clip rate to output rate into a step, and Mix moves a voice's fractional position by that step
 * per output frame, so a clip keeps its pitch at any output rate. Mix clears the block, lets
 * MixVoice add the audible voices, drops the finished ones and clips the sum last.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/Audio.h"

namespace ll {

float ClampVolume(float v) {
  if (!(v > 0.f)) return 0.f;  // also catches NaN
  return v > 1.f ? 1.f : v;
}

AudioMixer::AudioMixer(int sampleRate, int channels)
    : m_rate(sampleRate > 0 ? sampleRate : 48000), m_channels(channels > 0 ? channels : 2) {}

AudioMixer::Voice* AudioMixer::Find(VoiceId id) {
  // The pointer goes into m_voices and is good only until a voice is added or removed.
  for (Voice& v : m_voices)
    if (v.id == id) return &v;
  return nullptr;
}

const AudioMixer::Voice* AudioMixer::Find(VoiceId id) const {
  for (const Voice& v : m_voices)
    if (v.id == id) return &v;
  return nullptr;
}

void AudioMixer::Start(VoiceId id, std::shared_ptr<const AudioClip> clip, bool loop, float volume) {
  if (id == 0 || !clip || clip->Frames() == 0 || clip->sampleRate <= 0) return;
  Voice v;
  v.id = id;
  // Read before the clip is moved from. A 24000 Hz clip on a 48000 Hz output steps 0.5, so a clip
  // frame spans two output frames.
  v.step = static_cast<double>(clip->sampleRate) / m_rate;
  v.clip = std::move(clip);
  v.loop = loop;
  v.volume = ClampVolume(volume);
  m_voices.push_back(std::move(v));
}

void AudioMixer::Stop(VoiceId id) {
  std::erase_if(m_voices, [&](const Voice& v) { return v.id == id; });
}

void AudioMixer::SetVolume(VoiceId id, float volume) {
  if (Voice* v = Find(id)) v->volume = ClampVolume(volume);
}

void AudioMixer::SetLoop(VoiceId id, bool loop) {
  if (Voice* v = Find(id)) v->loop = loop;
}

bool AudioMixer::IsPlaying(VoiceId id) const {
  const Voice* v = Find(id);
  return v && !v->done;
}

void AudioMixer::StopAll() { m_voices.clear(); }

void AudioMixer::MixVoice(Voice& v, float* out, int frames) const {
  const AudioClip& c = *v.clip;
  const int64_t clipFrames = c.Frames();
  const int cc = c.channels;
  const float* s = c.samples.data();
  for (int i = 0; i < frames; ++i) {
    const int64_t i0 = static_cast<int64_t>(v.position);
    int64_t i1 = i0 + 1;
    // The last frame has no successor: a loop blends into frame 0, which smooths the seam, and a
    // one-shot holds its value.
    if (i1 >= clipFrames) i1 = v.loop ? 0 : i0;
    const float frac = static_cast<float>(v.position - static_cast<double>(i0));
    float* o = out + static_cast<ptrdiff_t>(i) * m_channels;
    auto at = [&](int64_t frame, int ch) { return s[frame * cc + ch]; };
    auto sample = [&](int ch) { return at(i0, ch) + (at(i1, ch) - at(i0, ch)) * frac; };
    if (m_channels == 1 && cc > 1) {
      float sum = 0.f;
      for (int ch = 0; ch < cc; ++ch) sum += sample(ch);
      o[0] += v.volume * sum / static_cast<float>(cc);
    } else {
      // Mono goes to every output channel; otherwise the clip's channels repeat, so stereo on 4
      // outputs gives 0, 1, 0, 1.
      for (int ch = 0; ch < m_channels; ++ch) o[ch] += v.volume * sample(cc == 1 ? 0 : ch % cc);
    }
    v.position += v.step;
    if (v.position >= static_cast<double>(clipFrames)) {
      if (!v.loop) {
        v.done = true;
        return;
      }
      // Keeps the overshoot so that loops stay in time: position 100.5 in a 100-frame clip goes on
      // at 0.5.
      v.position = std::fmod(v.position, static_cast<double>(clipFrames));
    }
  }
}

void AudioMixer::Mix(float* out, int frames) {
  if (frames <= 0) return;
  std::fill(out, out + static_cast<ptrdiff_t>(frames) * m_channels, 0.f);
  for (Voice& v : m_voices)
    if (!v.done && v.volume > 0.f) {
      MixVoice(v, out, frames);
    } else if (!v.done) {
      // A muted voice still moves on, so that it ends (or stays in step) as if heard.
      const double end = static_cast<double>(v.clip->Frames());
      v.position += v.step * frames;
      if (v.position >= end) {
        if (v.loop)
          v.position = std::fmod(v.position, end);
        else
          v.done = true;
      }
    }
  std::erase_if(m_voices, [](const Voice& v) { return v.done; });
  // Clamping waits for the full sum: 0.8 + 0.7 becomes 1, while 0.8 + 0.7 - 0.6 stays 0.9.
  for (ptrdiff_t i = 0; i < static_cast<ptrdiff_t>(frames) * m_channels; ++i) out[i] = std::clamp(out[i], -1.f, 1.f);
}

}  // namespace ll
