/*
 * Plays background music on one audio source and one-shot effects on another, both made on child
 * objects when the kept component awakes. Names become clips through LocalAssetMgr, and effects
 * must first pass a cooldown kept per name. The stored sound switch acts on the volumes only, so
 * playback goes on silently while it is off.
 */
#include "frame/SoundMgr.h"

#include "frame/LocalAssetMgr.h"
#include "frame/SettingsMgr.h"
#include "platform/core/Clock.h"
#include "platform/scene/Scene.h"

void SoundMgr::OnSingletonAwake() {
  ll::Scene& scene = ll::Scene::Main();
  ll::GameObject* music = scene.CreateObject("musicBg", &GetGameObject());
  ll::AudioSource* bg = music->AddComponent<ll::AudioSource>();
  bg->SetLoop(true);
  m_bgSource = bg;
  ll::GameObject* sound = scene.CreateObject("soundGo", &GetGameObject());
  m_soundSource = sound->AddComponent<ll::AudioSource>();
}

void SoundMgr::PlayMusic(const std::string& _name) {
  auto clip = LocalAssetMgr::Instance().Load_Music(_name);
  if (!clip) return;  // Load_Music logged the missing clip
  if (ll::AudioSource* bg = m_bgSource.get()) {
    bg->SetClip(clip);
    bg->Play();
  }
}

void SoundMgr::PlaySound(const std::string& _name) {
  const double now = ll::Clock::Main().Time();
  // With playCD at 0.1, a name started at 5.00 is dropped at 5.05 and plays again at 5.20. A
  // dropped call leaves the record untouched, so steady repeats cannot hold a name back forever.
  if (auto it = playRecord.find(_name); it != playRecord.end() && now - it->second < playCD) return;
  playRecord[_name] = now;
  auto clip = LocalAssetMgr::Instance().Load_Music(_name);
  if (!clip) return;  // Load_Music logged the missing clip
  if (ll::AudioSource* s = m_soundSource.get()) s->PlayOneShot(clip);
}

float SoundMgr::GetMusicLength() const {
  const ll::AudioSource* bg = m_bgSource.get();
  return bg && bg->Clip() ? bg->Clip()->length : 0.f;
}

void SoundMgr::SetMusicVol(float vol, bool close) {
  if (ll::AudioSource* bg = m_bgSource.get()) bg->SetVolume(close ? 0.f : vol);
}

void SoundMgr::SetSoundVo(float vol, bool close) {
  if (ll::AudioSource* s = m_soundSource.get()) s->SetVolume(close ? 0.f : vol);
}

void SoundMgr::PlayEffect(const std::string& _name) {
  if (SoundMgr* s = _Instance.get()) s->PlaySound(_name);
}

void SoundMgr::ApplySettings() {
  const bool close = !SettingsMgr::Instance().OpenMusic();
  SetMusicVol(1.f, close);
  SetSoundVo(1.f, close);
}

void SoundMgr::StartMusic() {
  // Volumes come first, so that with the sound switched off the music starts already silent.
  ApplySettings();
  PlayMusic(Sounds::kMusic);
}
