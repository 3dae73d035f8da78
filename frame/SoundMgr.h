// SoundMgr: the sound player, a component singleton on the Launch object. Its child objects
// "musicBg" (a looping source for the background music) and "soundGo" (one-shot effects) are
// made when the component is created. Repeats of one effect within playCD seconds of game time
// are dropped. The player's sound setting ("OpenMusic") silences both sources (ApplySettings,
// at start and whenever the setting window changes it). Main thread only.
#pragma once
#include <map>
#include <string>

#include "frame/Singleton.h"
#include "platform/audio/Audio.h"

// The clips the game plays (resources/Sound/<name>.wav).
namespace Sounds {
constexpr const char* kMusic = "bgm";        // background music, looping from the first frame of Main
constexpr const char* kCatch = "catch";      // a rope catches its animal
constexpr const char* kCoin = "coin";        // money lands on a counter
constexpr const char* kSell = "sell";        // an unloading starts at the sell site
constexpr const char* kUpgrade = "upgrade";  // an upgrade is bought
constexpr const char* kDoor = "door";        // a level door opens
}  // namespace Sounds

class SoundMgr : public SingletonComponent<SoundMgr> {
 public:
  // PlaySound on the sound player of the running game; nothing when there is none (a test
  // without the Launch object), so that callers need not create one.
  static void PlayEffect(const std::string& _name);
  // The sound player of the running game, or nullptr when there is none (never creates one).
  static SoundMgr* Running() { return _Instance.get(); }
  // Volume 1 for both sources, or 0 for both when the stored "OpenMusic" is false.
  void ApplySettings();
  // ApplySettings, then loops the background music.
  void StartMusic();
  // Loads "Sound/" + _name and loops it on bgSource; a missing clip changes nothing.
  void PlayMusic(const std::string& _name);
  // Plays "Sound/" + _name once on soundSource, unless the same name started less than
  // playCD seconds ago (the start time is noted even when the clip is missing).
  void PlaySound(const std::string& _name);
  // Length in seconds of bgSource's clip (0 without one).
  float GetMusicLength() const;
  // bgSource volume: 0 when `close`, else `vol`.
  void SetMusicVol(float vol, bool close);
  // soundSource volume: 0 when `close`, else `vol`.
  void SetSoundVo(float vol, bool close);

  ll::AudioSource* bgSource() const { return m_bgSource.get(); }
  ll::AudioSource* soundSource() const { return m_soundSource.get(); }

  std::map<std::string, double> playRecord;  // effect name -> last start, game time in seconds
  float playCD{0.1f};

 protected:
  void OnSingletonAwake() override;

 private:
  ll::Ref<ll::AudioSource> m_bgSource;
  ll::Ref<ll::AudioSource> m_soundSource;
};
