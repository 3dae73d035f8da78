#include <gtest/gtest.h>

#include "frame/LocalSave.h"
#include "frame/SettingsMgr.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/Scene.h"
#include "tests/platform/SceneFixture.h"

namespace {

class SettingsMgrTest : public ll::test::SceneFixture {};

TEST_F(SettingsMgrTest, KeysAreTheStoredNames) {
  EXPECT_EQ(SettingsMgr::MUSIC_KEY.key, "OpenMusic");
  EXPECT_EQ(SettingsMgr::VIRATE_KEY.key, "OpenVirate");
}

TEST_F(SettingsMgrTest, BothSettingsAreOnOnAFreshStore) {
  SettingsMgr::Instance().Init();
  EXPECT_TRUE(SettingsMgr::Instance().OpenMusic());
  EXPECT_TRUE(SettingsMgr::Instance().OpenVirate());
  // Neither Init nor the getters write the default back, so "on" comes from the missing key alone.
  EXPECT_TRUE(ll::Prefs::Current().Dump().empty());
}

TEST_F(SettingsMgrTest, PropertiesReadTheStoreAtEveryAccess) {
  SettingsMgr& s = SettingsMgr::Instance();
  s.SetOpenMusic(false);
  // The fallback of -1 tells a stored 0 apart from a key that was never written.
  EXPECT_EQ(LocalSave::GetInt("OpenMusic", -1), 0);
  EXPECT_FALSE(s.OpenMusic());
  // A write that bypasses the manager (as the settings window does) shows at once.
  LocalSave::SetBool(SettingsMgr::MUSIC_KEY, true);
  EXPECT_TRUE(s.OpenMusic());
  // A stored 2 reads as off, so the getter does not simply test for nonzero.
  LocalSave::SetInt(SettingsMgr::VIRATE_KEY, 2);
  EXPECT_FALSE(s.OpenVirate());
  s.SetOpenVirate(true);
  EXPECT_EQ(LocalSave::GetInt("OpenVirate", -1), 1);
  EXPECT_TRUE(s.OpenMusic());  // the settings are independent
}

TEST_F(SettingsMgrTest, ToggleTwiceLeavesTheSettingOn) {
  // The settings window stores the negation of the current value at each press.
  auto press = [](std::string_view key) { LocalSave::SetBool(key, !LocalSave::GetBool(key, true)); };
  press(SettingsMgr::MUSIC_KEY);
  EXPECT_FALSE(SettingsMgr::Instance().OpenMusic());
  press(SettingsMgr::MUSIC_KEY);
  EXPECT_EQ(LocalSave::GetInt("OpenMusic", -1), 1);
  EXPECT_TRUE(SettingsMgr::Instance().OpenMusic());
  EXPECT_FALSE(LocalSave::HasKey("OpenVirate"));
}
}  // namespace
