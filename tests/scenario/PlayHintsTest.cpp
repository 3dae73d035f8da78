// The first minute that teaches: each hint shows at its moment until the player has done it
// once, is stored, and never shows again; level ups and opened doors get their banner; and a
// run with the same seed and input script stays the same with the hints in it.
#include <cstdio>
#include <string>

#include "GameRun.h"
#include "economy/UpgradeMgr.h"
#include "frame/LocalSave.h"
#include "frame/Send.h"
#include "platform/ui/Graphic.h"
#include "windows/MainWindow.h"
#include "world/BGMgr.h"
#include "world/PlayHints.h"

namespace ll::test {
namespace {

using Hint = PlayHints::Hint;

class PlayHintsRun : public GameRun {
 public:
  using GameRun::DragToward;
  using GameRun::DriveTo;
  using GameRun::Frames;
  using GameRun::Press;
  using GameRun::Release;

 protected:
  static PlayHints& Hints() { return *BGMgr::Instance().bgGO.get()->GetComponent<PlayHints>(); }
  // What the display shows in its hint box ("" when hidden).
  static std::string HintOnScreen() {
    GameObject* box = MainWindow::Instance()->GetGameObject().Find("Root/hint");
    if (!box || !box->ActiveInHierarchy() || box->GetTransform().LocalScale().x < 0.5f) return "";
    return box->GetComponentInChildren<ll::Text>(true)->GetText();
  }
  static std::string TextOf(Hint h) { return PlayHints::kTexts[static_cast<size_t>(h)]; }
};

// Each hint: the situation that calls for it, shown; the deed, stored; after that, in the same
// situation in a later game (the key in the store), never shown again.
TEST_F(PlayHintsRun, EachHintShowsUntilDoneThenIsStoredAndNeverShowsAgain) {
  struct Case {
    Hint hint;
    std::vector<std::pair<std::string, std::string>> situation;  // the store at start
    std::function<void(PlayHintsRun&)> deed;
  };
  const Case cases[] = {
      {Hint::Drive,
       {},
       [](PlayHintsRun& r) {
         r.Press();
         r.DragToward({0.f, 1.f});
         r.Frames(90);
         r.Release();
         r.Frames(2);
       }},
      {Hint::Sell,
       {{"HintDrive", "1"}, {"CurCapacity", "10"}, {"Rabbit_OffsetCount", "10"}, {"OffsetGold", "20"}},
       [](PlayHintsRun& r) {
         ASSERT_TRUE(r.DriveTo(r.SellSpot(), 1.f, 20.f));
         r.Frames(30);
       }},
      {Hint::Upgrade,
       {{"HintDrive", "1"}, {"Gold", "100000"}},
       [](PlayHintsRun& r) {
         UpgradeMgr::Instance().SetCatchPower(UpgradeMgr::Instance().CatchPower() + 1);
         r.Frames(2);
       }},
  };
  for (const Case& c : cases) {
    const std::string key = PlayHints::HINT_DONE.With(PlayHints::kHintNames[static_cast<size_t>(c.hint)]);
    Boot(c.situation);
    Frames(20);
    EXPECT_EQ(Hints().Shown(), c.hint) << key;
    EXPECT_EQ(HintOnScreen(), TextOf(c.hint)) << key;
    EXPECT_FALSE(LocalSave::HasKey(key)) << key;
    c.deed(*this);
    EXPECT_TRUE(Hints().Done(c.hint)) << key;
    EXPECT_EQ(LocalSave::GetInt(key, 0), 1) << key;
    Frames(20);
    EXPECT_NE(Hints().Shown(), c.hint) << key;
    EXPECT_NE(HintOnScreen(), TextOf(c.hint)) << key;

    // A later game in the same situation, with the key stored: not a word.
    auto again = c.situation;
    again.emplace_back(key, "1");
    m_session->Finish();
    Boot(again);
    Frames(20);
    EXPECT_NE(Hints().Shown(), c.hint) << key << " again";
    EXPECT_NE(HintOnScreen(), TextOf(c.hint)) << key << " again";
  }
}

// Driving among the animals (they flee from a moving vehicle) calls for "stop"; the first
// catch, done standing among them, stores it.
TEST_F(PlayHintsRun, StopNearTheAnimalsShowsWhileDrivingAmongThemUntilTheFirstCatch) {
  Boot({{"HintDrive", "1"}});
  bool shown = false;
  Press();
  RunUntil(
      [&] {
        const glm::vec3 p = PlayerMgr::Instance().GetPos();
        DragToward(glm::vec2(0.f, 25.f) - glm::vec2(p.x, p.z));
        shown = shown || (Hints().Shown() == Hint::Stop && HintOnScreen() == TextOf(Hint::Stop));
        return glm::distance(glm::vec2(p.x, p.z), glm::vec2(0.f, 25.f)) < 1.5f;
      },
      15.f);
  Release();
  EXPECT_TRUE(shown) << "no stop hint while driving among the herds";
  ASSERT_TRUE(RunUntil([] { return LocalSave::GetInt("HintStop", 0) == 1; }, 40.f)) << "no catch standing still";
  Frames(20);
  EXPECT_NE(Hints().Shown(), Hint::Stop);
}

TEST_F(PlayHintsRun, ALevelUpAndTheDoorItOpensGetTheirBannersOneAfterTheOther) {
  Boot({{"Exp", "95"}, {"HintDrive", "1"}});
  Frames(5);
  EXPECT_EQ(Hints().Banner(), "") << "the grade loaded at start is no level up";
  Send::SendMsg<SendType::ExpAdd>({int32_t{10}});
  Frames(1);
  EXPECT_EQ(Hints().Banner(), "Level 2!");
  EXPECT_EQ(Hints().Shown(), Hint::None) << "no hint while the camera is away";
  // The camera reaches the door after 1 s: the new area's banner waits for the level's.
  Frames(70);
  EXPECT_EQ(Hints().Banner(), "Level 2!");
  EXPECT_EQ(Hints().BannersWaiting(), 1u);
  Frames(60);
  EXPECT_EQ(Hints().Banner(), "New area unlocked!");
  GameObject* banner = MainWindow::Instance()->GetGameObject().Find("Root/banner");
  ASSERT_TRUE(banner && banner->ActiveInHierarchy());
  EXPECT_EQ(banner->GetComponentInChildren<ll::Text>(true)->GetText(), "New area unlocked!");
  Frames(static_cast<int>(PlayHints::kBannerSeconds * 60.f) + 30);
  EXPECT_EQ(Hints().Banner(), "");
  EXPECT_FALSE(banner->ActiveSelf());
}

// The binary, headless, twice with the same seed and script: the same store (hint keys
// included) and the same scene at the end.
TEST(PlayHintsRepeat, TheSameSeedAndScriptGiveTheSameRunWithTheHints) {
  auto run = [] {
    const std::string cmd = std::string(LL_GAME_BINARY) +
                            " --headless --frames 2400 --seed 5 --prefs :memory: --quiet --dump-prefs --dump-tree "
                            "--input " +
                            LL_TEST_FIXTURES + "/scripts/catch_and_sell.txt 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    if (!p) return out;
    char buf[4096];
    size_t got = 0;
    while ((got = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, got);
    pclose(p);
    return out;
  };
  const std::string a = run();
  const std::string b = run();
  ASSERT_FALSE(a.empty());
  EXPECT_NE(a.find("HintDrive\tint\t1"), std::string::npos) << "the run drove";
  EXPECT_NE(a.find("HintStop\tint\t1"), std::string::npos) << "the run caught";
  EXPECT_TRUE(a == b) << "two runs with the same seed and script differ";
}

}  // namespace
}  // namespace ll::test
