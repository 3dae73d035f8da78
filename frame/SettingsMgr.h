// SettingsMgr: the two player settings, sound and vibration. Each property reads the store at
// every access (nothing is cached), so a window that writes the keys through LocalSave and
// this manager always agree. Main thread only.
#pragma once
#include "frame/Singleton.h"

class SettingsMgr : public Singleton<SettingsMgr> {
 public:
  static constexpr const char* MUSIC_KEY = "OpenMusic";
  static constexpr const char* VIRATE_KEY = "OpenVirate";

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
};
