// The silent device and the choice of the current device.
#include "platform/audio/AudioDevice.h"

#include <chrono>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/Threads.h"
#include "platform/scene/Scene.h"

namespace ll {

VoiceId NextVoiceId() {
  static VoiceId next = 0;
  if (++next == 0) ++next;  // 0 stays "no voice" even after wrapping
  return next;
}

// ---- SilentAudioDevice ----

double SilentAudioDevice::DeviceTime() const {
  // While paused, the time stands still at the moment of pausing. Paused at 10 and resumed at 14,
  // m_pausedTotal is 4, so clock time 15 reads as 11 and the voices have lost nothing.
  const double now = m_paused ? m_pausedAt : Clock::Main().UnscaledTime();
  return now - m_pausedTotal;
}

VoiceId SilentAudioDevice::Start(const std::shared_ptr<const AudioClip>& clip, bool loop, float volume) {
  if (!clip || clip->Frames() == 0) return 0;
  const VoiceId id = NextVoiceId();
  const float v = ClampVolume(volume);
  m_voices[id] = Voice{clip->length, DeviceTime(), loop, v};
  // Dropping half at once keeps the shifting of the vector rare: at 4096 records the oldest 2048
  // go, and 2048 more starts fit before the next drop.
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
  // A voice that has played out is left alone, or turning its loop on would bring it back to life.
  if (it == m_voices.end() || !IsPlaying(id)) return;
  Voice& v = it->second;
  if (v.loop && !loop && v.length > 0.f) {
    // From here on it plays to the end of the current pass.
    const double elapsed = DeviceTime() - v.startedAt;
    // Moves the start forward by the whole passes done. With a length of 2, a start at 10 and now
    // 15, 2 passes are over, the start becomes 14 and the voice ends at 16; unmoved, it would end
    // at once.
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
  // Pausing twice must not move m_pausedAt, or the time between the two calls would count as
  // played.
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

// ---- DeferredAudioDevice ----

namespace {
// May run on a worker thread, so it logs nothing and hands the reason out for TakeOver to log.
std::unique_ptr<AudioDevice> RunOpener(const DeferredAudioDevice::Opener& open, std::string& problemOut) {
  std::string problem;
  std::unique_ptr<AudioDevice> d = open ? open(problem) : nullptr;
  if (!d && problem.empty()) problem = "audio: the output device did not open";
  problemOut = std::move(problem);  // read on the main thread only after the future is ready
  return d;
}
}  // namespace

DeferredAudioDevice::DeferredAudioDevice(Opener open, OpensWhen when) {
  if (when == OpensWhen::Asked) {
    m_opener = std::move(open);
    return;
  }
  // The worker writes m_problem through `this`, so the object must outlive it; the destructor sees
  // to that.
  m_opening = std::async(std::launch::async, [open = std::move(open), this] { return RunOpener(open, m_problem); });
}

DeferredAudioDevice::~DeferredAudioDevice() {
  // Members are destroyed in reverse order, m_problem before m_opening, so the future's own wait
  // would come too late for a worker still writing the reason.
  if (m_opening.valid()) m_opening.wait();
}

void DeferredAudioDevice::OpenNow() {
  if (!m_opener || m_opening.valid() || m_settled) return;
  // An already fulfilled promise gives the same ready future that a finished worker would, so the
  // next Poll takes over in the same way.
  std::promise<std::unique_ptr<AudioDevice>> opened;
  opened.set_value(RunOpener(m_opener, m_problem));
  m_opening = opened.get_future();
  m_opener = nullptr;
}

const char* DeferredAudioDevice::Name() const { return m_real ? m_real->Name() : "deferred"; }

bool DeferredAudioDevice::Poll() const {
  if (m_settled) return true;
  if (!m_opening.valid()) return false;  // waits to be asked
  if (m_opening.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
  TakeOver();
  return true;
}

void DeferredAudioDevice::Wait() const {
  if (m_settled) return;
  if (!m_opening.valid()) const_cast<DeferredAudioDevice*>(this)->OpenNow();
  m_opening.wait();
  TakeOver();
}

void DeferredAudioDevice::TakeOver() const {
  m_settled = true;
  m_real = m_opening.get();
  if (!m_real) {
    LogWarning(m_problem);
    LogWarning("audio: no output device; the game runs without sound");
    m_pending.clear();
    return;
  }
  LogInfo(std::string("audio: output opened in the background (") + m_real->Name() + ")");
  // Passed on before the voices start, so that they do not sound while the output is meant to be
  // paused.
  if (m_silent.IsPaused()) m_real->SetPaused(true);
  for (const auto& [id, p] : m_pending) {
    // Voices that ran out in the meantime are skipped. For the others the loop flag comes from
    // m_pending and the volume from m_silent, where SetLoop and SetVolume kept them current.
    if (!m_silent.IsPlaying(id)) continue;
    const VoiceId real = m_real->Start(p.clip, p.loop, m_silent.VoiceVolume(id));
    if (real != 0) m_map[id] = real;
  }
  m_pending.clear();
  m_silent.StopAll();
}

VoiceId DeferredAudioDevice::Real(VoiceId id) const {
  // Ids are unique across devices, so an id without an entry can go through unchanged: m_real
  // either issued it or does not know it.
  auto it = m_map.find(id);
  return it == m_map.end() ? id : it->second;
}

VoiceId DeferredAudioDevice::Start(const std::shared_ptr<const AudioClip>& clip, bool loop, float volume) {
  if (Poll() && m_real) return m_real->Start(clip, loop, volume);
  // After a failed open no hand-over will come, so nothing is added to m_pending, which would only
  // hold on to the clip.
  if (m_settled) return m_silent.Start(clip, loop, volume);
  const VoiceId id = m_silent.Start(clip, loop, volume);
  if (id != 0) m_pending[id] = Pending{clip, loop};
  return id;
}

void DeferredAudioDevice::Stop(VoiceId id) {
  if (Poll() && m_real) {
    m_real->Stop(Real(id));
    m_map.erase(id);
    return;
  }
  m_silent.Stop(id);
  m_pending.erase(id);
}

void DeferredAudioDevice::SetVolume(VoiceId id, float volume) {
  if (Poll() && m_real) return m_real->SetVolume(Real(id), volume);
  m_silent.SetVolume(id, volume);
}

void DeferredAudioDevice::SetLoop(VoiceId id, bool loop) {
  if (Poll() && m_real) return m_real->SetLoop(Real(id), loop);
  m_silent.SetLoop(id, loop);
  if (auto it = m_pending.find(id); it != m_pending.end()) it->second.loop = loop;
}

bool DeferredAudioDevice::IsPlaying(VoiceId id) const {
  if (Poll() && m_real) return m_real->IsPlaying(Real(id));
  return m_silent.IsPlaying(id);
}

void DeferredAudioDevice::StopAll() {
  if (Poll() && m_real) {
    m_real->StopAll();
    m_map.clear();
    return;
  }
  m_silent.StopAll();
  m_pending.clear();
}

void DeferredAudioDevice::SetPaused(bool paused) {
  if (Poll() && m_real) return m_real->SetPaused(paused);
  m_silent.SetPaused(paused);
}

bool DeferredAudioDevice::IsPaused() const {
  if (Poll() && m_real) return m_real->IsPaused();
  return m_silent.IsPaused();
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
    // The hook looks the device up when it runs, so one registration serves whatever device is
    // current then.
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
  // The voices end before the assignment below destroys the old device; a deferred one may block
  // there until its opener finishes.
  if (d) d->StopAll();
  d = device ? std::move(device) : std::make_unique<SilentAudioDevice>();
  EnsureResetHook();
}

void SelectAudioDevice(bool headless) {
  if (headless) {
    SetAudioDevice(std::make_unique<SilentAudioDevice>());
    return;
  }
  // Opened off the main thread: the first frame does not wait for the audio system.
  SetAudioDevice(std::make_unique<DeferredAudioDevice>(
      &OpenSdlAudioDevice,
      kHaveThreads ? DeferredAudioDevice::OpensWhen::AtOnceInTheBackground : DeferredAudioDevice::OpensWhen::Asked));
}

void OpenAudioOnFirstPress() {
  // Has no effect on a silent device, where the cast gives null, or on one opening in the
  // background, which keeps no opener.
  if (auto* d = dynamic_cast<DeferredAudioDevice*>(&GetAudioDevice())) d->OpenNow();
}

// Null for a deferred device too, even while its inner silent device does the playing.
SilentAudioDevice* GetSilentAudioDevice() { return dynamic_cast<SilentAudioDevice*>(&GetAudioDevice()); }

}  // namespace ll
