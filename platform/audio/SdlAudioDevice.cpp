// The SDL output device: SDL pulls mixed float frames from AudioMixer on its audio thread;
// every call from the main thread takes SDL's device lock around the mixer.
#include <SDL.h>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Log.h"

namespace ll {
namespace {

constexpr int kRate = 48000;
constexpr int kChannels = 2;
constexpr int kBufferFrames = 1024;  // about 21 ms at 48 kHz

class SdlAudioDevice : public AudioDevice {
 public:
  SdlAudioDevice() : m_mixer(kRate, kChannels) {}
  ~SdlAudioDevice() override {
    if (m_dev != 0) SDL_CloseAudioDevice(m_dev);  // waits for a running callback to end
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  // Opens the output (paused until the device is complete, then running); false on failure.
  bool Open() {
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = kChannels;
    want.samples = kBufferFrames;
    want.callback = &SdlAudioDevice::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No allowed changes: SDL converts our format to the hardware's itself.
    m_dev = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (m_dev == 0) return false;
    SDL_PauseAudioDevice(m_dev, 0);
    return true;
  }

  const char* Name() const override { return "sdl"; }
  VoiceId Start(const std::shared_ptr<const AudioClip>& clip, bool loop, float volume) override {
    if (!clip || clip->Frames() == 0) return 0;
    const VoiceId id = NextVoiceId();
    Locked([&] { m_mixer.Start(id, clip, loop, volume); });
    return id;
  }
  void Stop(VoiceId id) override {
    Locked([&] { m_mixer.Stop(id); });
  }
  void SetVolume(VoiceId id, float volume) override {
    Locked([&] { m_mixer.SetVolume(id, volume); });
  }
  void SetLoop(VoiceId id, bool loop) override {
    Locked([&] { m_mixer.SetLoop(id, loop); });
  }
  bool IsPlaying(VoiceId id) const override {
    bool playing = false;
    Locked([&] { playing = m_mixer.IsPlaying(id); });
    return playing;
  }
  void StopAll() override {
    Locked([&] { m_mixer.StopAll(); });
  }
  void SetPaused(bool paused) override {
    m_paused = paused;
    SDL_PauseAudioDevice(m_dev, paused ? 1 : 0);
  }
  bool IsPaused() const override { return m_paused; }

 private:
  // SDL's audio thread, with the device lock held.
  static void Callback(void* user, Uint8* stream, int len) {
    auto* self = static_cast<SdlAudioDevice*>(user);
    const int frameBytes = static_cast<int>(sizeof(float)) * self->m_mixer.Channels();
    self->m_mixer.Mix(reinterpret_cast<float*>(stream), len / frameBytes);
  }
  template <typename F>
  void Locked(F&& f) const {
    SDL_LockAudioDevice(m_dev);
    f();
    SDL_UnlockAudioDevice(m_dev);
  }

  SDL_AudioDeviceID m_dev{0};
  mutable AudioMixer m_mixer;
  bool m_paused{false};
};

}  // namespace

std::unique_ptr<AudioDevice> OpenSdlAudioDevice(std::string& problem) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    problem = std::string("audio: SDL audio could not start: ") + SDL_GetError();
    return nullptr;
  }
  auto device = std::make_unique<SdlAudioDevice>();  // quits the subsystem again if dropped
  if (!device->Open()) {
    problem = std::string("audio: no SDL output device: ") + SDL_GetError();
    return nullptr;
  }
  return device;
}

std::unique_ptr<AudioDevice> CreateSdlAudioDevice() {
  std::string problem;
  std::unique_ptr<AudioDevice> device = OpenSdlAudioDevice(problem);
  if (!device) {
    LogWarning(problem);
    return nullptr;
  }
  const char* driver = SDL_GetCurrentAudioDriver();
  LogInfo(std::string("audio: SDL output on ") + (driver ? driver : "?"));
  return device;
}

}  // namespace ll
