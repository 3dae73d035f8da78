// SettingsMgr: the two player settings, sound and vibration. Each property reads the store at
// every access (nothing is cached), so a window that writes the keys and this manager always
// agree. Main thread only.
#pragma once
#include "frame/LocalSave.h"
#include "frame/Singleton.h"

class SettingsMgr : public Singleton<SettingsMgr> {
 public:
  static constexpr ll::StoredKey MUSIC_KEY{"OpenMusic", ll::StoredType::Bool, 1, 0, 1};
  static constexpr ll::StoredKey VIRATE_KEY{"OpenVirate", ll::StoredType::Bool, 1, 0, 1};

  // Nothing to set up or clear: the values live in the store only.
  void Init() {}
  void Clear() {}

  // Sound on: LocalSave::GetBool("OpenMusic", true).
  bool OpenMusic() const;
  // Stores the sound setting (1 or 0).
  void SetOpenMusic(bool value);
  // Vibration on: LocalSave::GetBool("OpenVirate", true).
  bool OpenVirate() const;
  // Stores the vibration setting (1 or 0).
  void SetOpenVirate(bool value);

 private:
  // Loaded at every read: nothing of the setting is kept between accesses.
  mutable Persisted<bool> m_music{MUSIC_KEY};
  mutable Persisted<bool> m_virate{VIRATE_KEY};
};
