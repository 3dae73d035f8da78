/*
 * Plays clips on the shared audio device through voice ids: one main voice, which Play replaces,
 * and a list of one-shots that may overlap it. An id of 0 stands for no voice. Loop and volume are
 * stored here as well as sent to the device, so a value set while nothing plays takes effect at
 * the next start. Finished one-shots stay listed until a later PlayOneShot prunes them or Stop
 * clears the list.
 */
#include "platform/audio/Audio.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Template.h"

namespace ll {

void AudioSource::SetLoop(bool loop) {
  m_loop = loop;
  if (m_mainVoice != 0) GetAudioDevice().SetLoop(m_mainVoice, loop);
}

void AudioSource::SetVolume(float volume) {
  m_volume = ClampVolume(volume);
  AudioDevice& d = GetAudioDevice();
  if (m_mainVoice != 0) d.SetVolume(m_mainVoice, m_volume);
  // The scale is kept apart from the source volume so it survives volume changes: at volume 0.5, a
  // one-shot of scale 0.5 sounds at 0.25.
  for (const OneShot& s : m_oneShots) d.SetVolume(s.voice, m_volume * s.scale);
}

void AudioSource::Play() {
  if (!m_clip) return;  // no clip set: nothing to play
  if (!IsActiveAndEnabled()) {
    LogWarning("AudioSource: cannot play " + m_clip->name + " on an inactive or disabled source");
    return;
  }
  AudioDevice& d = GetAudioDevice();
  // Must come before Start: the old id is overwritten there, and nothing could stop that voice
  // afterwards.
  if (m_mainVoice != 0) d.Stop(m_mainVoice);
  m_mainVoice = d.Start(m_clip, m_loop, m_volume);
}

void AudioSource::PlayOneShot(const std::shared_ptr<const AudioClip>& c, float volumeScale) {
  if (!c) return;  // a missing clip (its loader said so): nothing to play
  if (!IsActiveAndEnabled()) {
    LogWarning("AudioSource: cannot play " + c->name + " on an inactive or disabled source");
    return;
  }
  PruneOneShots();
  const float scale = ClampVolume(volumeScale);
  const VoiceId id = GetAudioDevice().Start(c, false, m_volume * scale);
  // Id 0 means the device started nothing, as the SDL one does for a clip without frames, so there
  // is no voice to track.
  if (id != 0) m_oneShots.push_back(OneShot{id, scale});
}

void AudioSource::Stop() {
  if (m_mainVoice == 0 && m_oneShots.empty()) return;
  AudioDevice& d = GetAudioDevice();
  if (m_mainVoice != 0) d.Stop(m_mainVoice);
  for (const OneShot& s : m_oneShots) d.Stop(s.voice);
  m_mainVoice = 0;
  m_oneShots.clear();
}

bool AudioSource::IsPlaying() const {
  const AudioDevice& d = GetAudioDevice();
  if (m_mainVoice != 0 && d.IsPlaying(m_mainVoice)) return true;
  for (const OneShot& s : m_oneShots)
    if (d.IsPlaying(s.voice)) return true;
  return false;
}

void AudioSource::PruneOneShots() {
  AudioDevice& d = GetAudioDevice();
  // A finished voice is stopped as well, so the device can forget it (the silent device
  // otherwise keeps every voice it ever started).
  std::erase_if(m_oneShots, [&](const OneShot& s) {
    if (d.IsPlaying(s.voice)) return false;
    d.Stop(s.voice);
    return true;
  });
}

void AudioSource::ReadFields(const FieldReader& fields) {
  fields.Read("loop", m_loop);
  // Read into a local so that m_volume takes the value only after clamping.
  float v = m_volume;
  fields.Read("volume", v);
  m_volume = ClampVolume(v);
  std::string clipPath;
  fields.Read("clip", clipPath);
  if (!clipPath.empty()) {
    m_clip = LoadAudioClip(clipPath);
    if (!m_clip) LogError("AudioSource: clip " + clipPath + " is missing");
  }
}

std::string AudioSource::DumpState() const {
  std::string s = m_clip ? m_clip->name : std::string("no clip");
  s += IsPlaying() ? " playing" : " stopped";
  s += " vol " + ToText(m_volume);
  if (m_loop) s += " loop";
  return s;
}

}  // namespace ll
