// The silent device and the choice of the current device.
#include "platform/audio/AudioDevice.h"

#include "platform/audio/Audio.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"

namespace ll {

VoiceId NextVoiceId() {
  static VoiceId next = 0;
  if (++next == 0) ++next;  // 0 stays "no voice" even after wrapping
  return next;
}

// ---- SilentAudioDevice ----

double SilentAudioDevice::DeviceTime() const {
  const double now = m_paused ? m_pausedAt : Clock::Main().UnscaledTime();
  return now - m_pausedTotal;
}

VoiceId SilentAudioDevice::Start(const std::shared_ptr<const AudioClip>& clip, bool loop, float volume) {
  if (!clip || clip->frames() == 0) return 0;
  const VoiceId id = NextVoiceId();
  const float v = ClampVolume(volume);
  m_voices[id] = Voice{clip->length, DeviceTime(), loop, v};
  if (m_played.size() >= kMaxRecords)
    m_played.erase(m_played.begin(), m_played.begin() + static_cast<std::ptrdiff_t>(kMaxRecords / 2));
  m_played.push_back(PlayedSound{clip->name, Clock::Main().Time(), loop, v, id});
  return id;
}

void SilentAudioDevice::Stop(VoiceId id) { m_voices.erase(id); }

void SilentAudioDevice::SetVolume(VoiceId id, float volume) {
  if (auto it = m_voices.find(id); it != m_voices.end()) it->second.volume = ClampVolume(volume);
}

void SilentAudioDevice::SetLoop(VoiceId id, bool loop) {
  auto it = m_voices.find(id);
  if (it == m_voices.end() || !IsPlaying(id)) return;
  Voice& v = it->second;
  if (v.loop && !loop && v.length > 0.f) {
    // From here on it plays to the end of the current pass.
    const double elapsed = DeviceTime() - v.startedAt;
    const double passes = static_cast<double>(static_cast<int64_t>(elapsed / v.length));
    v.startedAt += passes * v.length;
  }
  v.loop = loop;
}

bool SilentAudioDevice::IsPlaying(VoiceId id) const {
  auto it = m_voices.find(id);
  if (it == m_voices.end()) return false;
  const Voice& v = it->second;
  return v.loop || DeviceTime() - v.startedAt < static_cast<double>(v.length);
}

void SilentAudioDevice::StopAll() { m_voices.clear(); }

void SilentAudioDevice::SetPaused(bool paused) {
  if (paused == m_paused) return;
  const double now = Clock::Main().UnscaledTime();
  if (paused)
    m_pausedAt = now;
  else
    m_pausedTotal += now - m_pausedAt;
  m_paused = paused;
}

float SilentAudioDevice::VoiceVolume(VoiceId id) const {
  auto it = m_voices.find(id);
  return it == m_voices.end() ? 0.f : it->second.volume;
}

int SilentAudioDevice::ActiveVoices() const {
  int n = 0;
  for (auto& [id, v] : m_voices) n += IsPlaying(id) ? 1 : 0;
  return n;
}

// ---- the current device ----

namespace {
std::unique_ptr<AudioDevice>& Current() {
  static std::unique_ptr<AudioDevice> device;
  return device;
}
void EnsureResetHook() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  // A test reset ends every voice and forgets what the silent device heard.
  RegisterReset([] {
    if (auto& d = Current()) {
      d->StopAll();
      d->SetPaused(false);
      if (auto* s = dynamic_cast<SilentAudioDevice*>(d.get())) s->ClearRecords();
    }
  });
}
}  // namespace

AudioDevice& GetAudioDevice() {
  auto& d = Current();
  if (!d) {
    d = std::make_unique<SilentAudioDevice>();
    EnsureResetHook();
  }
  return *d;
}

void SetAudioDevice(std::unique_ptr<AudioDevice> device) {
  auto& d = Current();
  if (d) d->StopAll();
  d = device ? std::move(device) : std::make_unique<SilentAudioDevice>();
  EnsureResetHook();
}

void SelectAudioDevice(bool headless) {
  if (headless) {
    SetAudioDevice(std::make_unique<SilentAudioDevice>());
    return;
  }
  std::unique_ptr<AudioDevice> sdl = CreateSdlAudioDevice();
  if (!sdl) LogWarning("audio: no output device; the game runs without sound");
  SetAudioDevice(std::move(sdl));
}

SilentAudioDevice* GetSilentAudioDevice() { return dynamic_cast<SilentAudioDevice*>(&GetAudioDevice()); }

}  // namespace ll
