/*
 * Drives SoundMgr against a silent audio device that records each start, so the tests read names,
 * loop flags and volumes instead of hearing them. The fixture puts one manager on the object
 * Launch, and the tests call it directly and move the game clock by hand. Failed loads are checked
 * through captured log lines. The last test reads the manager's header as text and loads each clip
 * it finds named there.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "frame/LocalAssetMgr.h"
#include "frame/Registration.h"
#include "frame/SoundMgr.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "tests/platform/SceneFixture.h"

namespace {
class SoundMgrTest : public ll::test::SceneFixture {
 protected:
  // The resource root and the device are in place before the component is added, so the manager
  // starts out with both. The device is handed over by unique_ptr, and dev only borrows it.
  void SetUp() override {
    SceneFixture::SetUp();
    ll::res::SetRoot(LL_TEST_RESOURCES);
    ll::SetAudioDevice(std::make_unique<ll::SilentAudioDevice>());
    dev = ll::GetSilentAudioDevice();
    host = ll::Scene::Main().CreateObject("Launch");
    mgr = host->AddComponent<SoundMgr>();
  }
  // Moves the clock without running a frame.
  void Advance(float s) { ll::Clock::Main().Advance(s); }
  // Counts starts by full clip name, folder included: PlaySound("coin") is found as "Sound/coin".
  int Played(const std::string& name) const {
    int n = 0;
    for (auto& p : dev->Played()) n += p.name == name;
    return n;
  }

  ll::SilentAudioDevice* dev{nullptr};
  ll::GameObject* host{nullptr};
  SoundMgr* mgr{nullptr};
};
}  // namespace

TEST_F(SoundMgrTest, SetUpMakesTheTwoSources) {
  EXPECT_EQ(SoundMgr::Instance(), mgr);
  ASSERT_NE(host->Find("musicBg"), nullptr);
  ASSERT_NE(host->Find("soundGo"), nullptr);
  EXPECT_EQ(host->Find("musicBg")->GetComponent<ll::AudioSource>(), mgr->bgSource());
  EXPECT_EQ(host->Find("soundGo")->GetComponent<ll::AudioSource>(), mgr->soundSource());
  EXPECT_TRUE(mgr->bgSource()->Loop());
  EXPECT_FALSE(mgr->soundSource()->Loop());
  EXPECT_FLOAT_EQ(mgr->playCD, 0.1f);
  EXPECT_FLOAT_EQ(mgr->GetMusicLength(), 0.f);
}

TEST_F(SoundMgrTest, PlayMusicLoopsTheClipAndAMissingOneChangesNothing) {
  mgr->PlayMusic("bgm");
  ASSERT_EQ(dev->Played().size(), 1u);
  EXPECT_EQ(dev->Played()[0].name, "Sound/bgm");
  EXPECT_TRUE(dev->Played()[0].loop);
  EXPECT_FLOAT_EQ(mgr->GetMusicLength(), 64.f);  // the shipped piece
  EXPECT_TRUE(mgr->bgSource()->IsPlaying());

  ll::LogCapture cap;
  // Only the stderr output is off; the capture still receives the line, as the check below relies
  // on.
  ll::SetLogStderrEnabled(false);
  mgr->PlayMusic("nothing");
  ll::SetLogStderrEnabled(true);
  EXPECT_TRUE(cap.Contains(ll::LogLevel::Error, "Failed Load_Music from Sound/nothing"));
  EXPECT_EQ(dev->Played().size(), 1u);
  EXPECT_TRUE(mgr->bgSource()->IsPlaying());
  EXPECT_FLOAT_EQ(mgr->GetMusicLength(), 64.f);  // the shipped piece
}

TEST_F(SoundMgrTest, PlaySoundDropsRepeatsWithinTheCooldownOfGameTime) {
  mgr->PlaySound("coin");
  mgr->PlaySound("coin");
  mgr->PlaySound("sell");  // another name plays at once
  EXPECT_EQ(Played("Sound/coin"), 1);
  EXPECT_EQ(Played("Sound/sell"), 1);
  // At 0.05 s the call falls inside the 0.1 s cooldown and is dropped. The drop must not restart
  // the cooldown: the next call comes 0.06 s later, and it plays only because the time is counted
  // from the first start, 0.11 s back.
  Advance(0.05f);
  mgr->PlaySound("coin");
  EXPECT_EQ(Played("Sound/coin"), 1);
  Advance(0.06f);
  mgr->PlaySound("coin");
  EXPECT_EQ(Played("Sound/coin"), 2) << "0.11 s after the first start";
  EXPECT_FALSE(dev->Played().back().loop);

  // Game time stands still while the time scale is 0: the cooldown does not run out.
  ll::Clock::Main().SetTimeScale(0.f);
  Advance(1.f);
  mgr->PlaySound("coin");
  EXPECT_EQ(Played("Sound/coin"), 2);
  ll::Clock::Main().SetTimeScale(1.f);

  // A missing clip still starts the cooldown and logs its line.
  ll::LogCapture cap;
  ll::SetLogStderrEnabled(false);
  mgr->PlaySound("ghost");
  mgr->PlaySound("ghost");
  ll::SetLogStderrEnabled(true);
  // The second call falls within the cooldown the first one began, so it never gets as far as a
  // second error.
  EXPECT_EQ(cap.Count(ll::LogLevel::Error), 1);
  // One record per name, not per call: coin, sell and ghost.
  EXPECT_EQ(mgr->playRecord.size(), 3u);
}

TEST_F(SoundMgrTest, VolumesFollowTheCloseFlag) {
  mgr->SetMusicVol(0.5f, false);
  EXPECT_FLOAT_EQ(mgr->bgSource()->Volume(), 0.5f);
  // With the flag true the volume given is ignored and the source goes to 0.
  mgr->SetMusicVol(0.5f, true);
  EXPECT_FLOAT_EQ(mgr->bgSource()->Volume(), 0.f);
  mgr->SetSoundVo(0.3f, false);
  EXPECT_FLOAT_EQ(mgr->soundSource()->Volume(), 0.3f);
  mgr->PlaySound("coin");
  EXPECT_FLOAT_EQ(dev->Played().back().volume, 0.3f);
  mgr->SetSoundVo(0.3f, true);
  EXPECT_FLOAT_EQ(mgr->soundSource()->Volume(), 0.f);
  EXPECT_FLOAT_EQ(dev->VoiceVolume(dev->Played().back().voice), 0.f) << "a running effect follows";
}

TEST_F(SoundMgrTest, ASecondSoundMgrDestroysItself) {
  ll::LogCapture cap;
  ll::SetLogStderrEnabled(false);
  ll::GameObject* other = ll::Scene::Main().CreateObject("Other");
  other->AddComponent<SoundMgr>();
  ll::SetLogStderrEnabled(true);
  EXPECT_TRUE(cap.Contains(ll::LogLevel::Warning, "has instance destory SoundMgr"));
  // Checked before the flush, while the duplicate's object can still be reached through this
  // pointer; afterwards it is looked up by name only.
  EXPECT_EQ(other->Find("musicBg"), nullptr) << "the duplicate set nothing up";
  ll::Scene::Main().FlushDestroyed();
  EXPECT_EQ(ll::Scene::Main().FindRoot("Other"), nullptr);
  EXPECT_EQ(SoundMgr::Instance(), mgr);
  mgr->PlaySound("coin");
  EXPECT_EQ(Played("Sound/coin"), 1);
}

TEST_F(SoundMgrTest, TemplatesCanNameSoundMgrAndAudioSource) {
  // Components are created from their type names here, both directly and from the template text,
  // so the names have to be registered first.
  RegisterFrameComponents();
  auto c = ll::ComponentRegistry::Create("SoundMgr");
  EXPECT_NE(dynamic_cast<SoundMgr*>(c.get()), nullptr);
  auto t = ll::ParseTemplate("Speaker", R"({"name":"Speaker","components":[
      {"type":"AudioSource","clip":"Sound/coin","loop":true,"volume":0.25}]})");
  ASSERT_TRUE(t);
  ll::GameObject* go = ll::Instantiate(*t);
  auto* src = go->GetComponent<ll::AudioSource>();
  ASSERT_NE(src, nullptr);
  ASSERT_TRUE(src->Clip());
  EXPECT_EQ(src->Clip()->name, "Sound/coin");
  EXPECT_TRUE(src->Loop());
  EXPECT_FLOAT_EQ(src->Volume(), 0.25f);
  src->Play();
  EXPECT_TRUE(dev->Played().back().loop);
}

// Every clip the game names (the Sounds constants) is a shipped, readable sound: a name added
// without its clip fails here, not as a silent effect in play. (tools.generated_resources
// checks the shipped clips against tools/gen_sounds.py.)
TEST_F(SoundMgrTest, EveryNamedClipIsShipped) {
  std::ifstream header(std::string(LL_SOURCE_DIR) + "/frame/SoundMgr.h");
  std::stringstream h;
  h << header.rdbuf();
  const std::string text = h.str();
  // Matches a declaration such as constexpr const char* kCoin = "coin"; on one line and captures
  // coin. A constant written in another form, or a name with characters beyond letters, digits and
  // underscore, is passed over and so not checked.
  const std::regex named(R"re(constexpr const char\* k\w+ = "(\w+)";)re");
  int clips = 0;
  // The iterators point into text, which therefore has to be a named string that outlives the
  // loop.
  for (std::sregex_iterator it(text.begin(), text.end(), named), end; it != end; ++it) {
    const std::string name = (*it)[1].str();
    ++clips;
    // A new capture for each clip, so the counts below belong to this name alone.
    ll::LogCapture cap;
    EXPECT_NE(LocalAssetMgr::Instance().Load_Music(name), nullptr) << name;
    EXPECT_EQ(cap.Count(ll::LogLevel::Warning) + cap.Count(ll::LogLevel::Error), 0) << name;
  }
  // Without this, a pattern that no longer matches the header would let the test pass with nothing
  // checked.
  EXPECT_GT(clips, 0);
}
