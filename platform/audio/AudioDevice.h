// Audio devices: what AudioSource plays through. Two backends:
//  - SilentAudioDevice: plays nothing, records every start (name, game time, loop, volume) and
//    keeps voices "sounding" for their clip's length on the unscaled clock; headless runs and tests.
//  - the SDL device (CreateSdlAudioDevice): SDL's audio subsystem with software mixing;
//    DeferredAudioDevice opens it off the main thread.
// The app selects one with SelectAudioDevice; until then the silent device is used.
// Main thread only (the SDL device mixes on SDL's audio thread behind its own lock).
//
// Index: VoiceId, AudioDevice, PlayedSound, SilentAudioDevice, CreateSdlAudioDevice,
//        DeferredAudioDevice,
//        GetAudioDevice / SetAudioDevice / SelectAudioDevice, NextVoiceId.
#pragma once
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace ll {

struct AudioClip;

// Identifies one playing voice; 0 is "no voice". Unique across devices for the whole process.
using VoiceId = uint32_t;
VoiceId NextVoiceId();

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  virtual const char* Name() const = 0;
  // Starts `clip` at `volume` (0..1); returns the voice, or 0 when the clip is empty.
  virtual VoiceId Start(const std::shared_ptr<const AudioClip>& clip, bool loop, float volume) = 0;
  // Stops a voice; unknown or finished voices are ignored.
  virtual void Stop(VoiceId id) = 0;
  virtual void SetVolume(VoiceId id, float volume) = 0;
  virtual void SetLoop(VoiceId id, bool loop) = 0;
  // True until the voice is stopped or (not looping) has played its clip to the end.
  virtual bool IsPlaying(VoiceId id) const = 0;
  virtual void StopAll() = 0;
  // Pauses or resumes all output (the window was minimized or restored); voices keep their place.
  virtual void SetPaused(bool paused) = 0;
  virtual bool IsPaused() const = 0;
};

// One start recorded by the silent device.
struct PlayedSound {
  std::string name;  // clip name ("Sound/coin")
  double time{0.0};  // game time (Clock::Main().Time()) at the start
  bool loop{false};
  float volume{0.f};  // volume at the start
  VoiceId voice{0};   // the voice it started
};

class SilentAudioDevice : public AudioDevice {
 public:
  const char* Name() const override { return "silent"; }
  VoiceId Start(const std::shared_ptr<const AudioClip>& clip, bool loop, float volume) override;
  void Stop(VoiceId id) override;
  void SetVolume(VoiceId id, float volume) override;
  void SetLoop(VoiceId id, bool loop) override;
  bool IsPlaying(VoiceId id) const override;
  void StopAll() override;
  void SetPaused(bool paused) override;
  bool IsPaused() const override { return m_paused; }

  // The starts since the last ClearRecords, in order: all of them up to kMaxRecords; beyond,
  // the oldest half is dropped, so a long headless run keeps a bounded list.
  static constexpr size_t kMaxRecords = 4096;
  const std::vector<PlayedSound>& Played() const { return m_played; }
  void ClearRecords() { m_played.clear(); }
  // Current volume of a voice (0 for unknown voices).
  float VoiceVolume(VoiceId id) const;
  // Number of voices still sounding.
  int ActiveVoices() const;

 private:
  struct Voice {
    float length{0.f};
    double startedAt{0.0};  // device time
    bool loop{false};
    float volume{0.f};
  };
  // Unscaled clock time minus the time spent paused.
  double DeviceTime() const;

  std::unordered_map<VoiceId, Voice> m_voices;
  std::vector<PlayedSound> m_played;
  bool m_paused{false};
  double m_pausedAt{0.0};
  double m_pausedTotal{0.0};
};

// Opens the default SDL output (48 kHz stereo float, SDL converts to what the hardware takes).
// Nothing, with a warning line, when SDL has no usable audio device.
std::unique_ptr<AudioDevice> CreateSdlAudioDevice();
// The same without logging (any thread): nothing, with the reason in `problem`, on failure.
std::unique_ptr<AudioDevice> OpenSdlAudioDevice(std::string& problem);

// A device that opens another on a worker thread (probing an audio system can take from a
// tenth of a second to seconds) and plays silently until it is there. Once it is, the voices
// still sounding (loops, and one-shots not yet over) start on it from their beginning, and
// every voice id handed out keeps working. The check for the opened device runs on the main
// thread inside the calls (IsPaused runs every frame). A failed open leaves it silent, with
// the opener's reason logged as a warning.
//
// A build without threads (the browser's) makes it with OpensWhen::Asked instead: it stays
// silent until OpenNow(), which opens the device then and there on the main thread. A browser
// opens sound only on its main thread and only for a page the user has touched, so the window
// asks at the first press.
class DeferredAudioDevice : public AudioDevice {
 public:
  using Opener = std::function<std::unique_ptr<AudioDevice>(std::string& problem)>;
  enum class OpensWhen { AtOnceInTheBackground, Asked };
  explicit DeferredAudioDevice(Opener open, OpensWhen when = OpensWhen::AtOnceInTheBackground);
  ~DeferredAudioDevice() override;  // waits for the opener
  const char* Name() const override;
  VoiceId Start(const std::shared_ptr<const AudioClip>& clip, bool loop, float volume) override;
  void Stop(VoiceId id) override;
  void SetVolume(VoiceId id, float volume) override;
  void SetLoop(VoiceId id, bool loop) override;
  bool IsPlaying(VoiceId id) const override;
  void StopAll() override;
  void SetPaused(bool paused) override;
  bool IsPaused() const override;
  // Takes the opened device when it is there; true once it is settled (opened or failed).
  bool Poll() const;
  // Blocks until the opener has finished, then Poll (tests, and callers that need sound now).
  void Wait() const;
  // The opened device, or nullptr while pending or after a failure.
  AudioDevice* Opened() const { return m_real.get(); }
  // OpensWhen::Asked: runs the opener now, on this thread (once). Otherwise nothing.
  void OpenNow();

 private:
  struct Pending {
    std::shared_ptr<const AudioClip> clip;
    bool loop{false};
  };
  void TakeOver() const;
  VoiceId Real(VoiceId id) const;

  Opener m_opener;  // OpensWhen::Asked, until OpenNow
  mutable std::future<std::unique_ptr<AudioDevice>> m_opening;
  mutable std::string m_problem;
  mutable bool m_settled{false};
  mutable std::unique_ptr<AudioDevice> m_real;
  mutable SilentAudioDevice m_silent;
  mutable std::unordered_map<VoiceId, Pending> m_pending;  // voices started while silent
  mutable std::unordered_map<VoiceId, VoiceId> m_map;      // those voices -> voices on m_real
};

// The current device (a silent one until another is set).
AudioDevice& GetAudioDevice();
// The window's first press: a device that opens when asked opens now (main thread).
void OpenAudioOnFirstPress();
// Replaces the current device; the old one stops and closes (its voices end).
void SetAudioDevice(std::unique_ptr<AudioDevice> device);
// The app's choice: headless -> silent; otherwise SDL opened in the background
// (DeferredAudioDevice; without threads, at the first press), silent when SDL fails.
void SelectAudioDevice(bool headless);
// The silent device when it is the current one, else nullptr (tests read its records).
SilentAudioDevice* GetSilentAudioDevice();

}  // namespace ll
