/*
 * Passes the sound and vibration switches to their stored properties; the setters do not call
 * SoundMgr::ApplySettings themselves.
 */
#include "frame/SettingsMgr.h"

LL_STORED_KEYS(SettingsMgr::MUSIC_KEY, SettingsMgr::VIRATE_KEY)

bool SettingsMgr::OpenMusic() const { return m_music.Load(); }

void SettingsMgr::SetOpenMusic(bool value) { m_music.Set(value); }

bool SettingsMgr::OpenVirate() const { return m_virate.Load(); }

void SettingsMgr::SetOpenVirate(bool value) { m_virate.Set(value); }
