// The whole game in process, played like a finger on the screen at each world site: drive
// into the site, its button appears, press it, buy or collect in its window, close it, and
// drive on with the steering back. Sites are found by their objects, not by coordinates.
#include <unistd.h>

#include <filesystem>

#include "GameRun.h"
#include "economy/CurrencyMgr.h"
#include "economy/FarmMgr.h"
#include "economy/UpgradeMgr.h"
#include "frame/LocalSave.h"
#include "frame/SoundMgr.h"
#include "platform/audio/AudioDevice.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiLayout.h"
#include "windows/MainWindow.h"
#include "windows/WindowMgr.h"
#include "world/BGMgr.h"

namespace ll::test {
namespace {

class SiteRun : public GameRun {
 protected:
  // The site's trigger: the "Trigger" beside its panel.
  static glm::vec2 SiteSpot(const Ref<GameObject>& panel) {
    GameObject* p = panel.get();
    EXPECT_TRUE(p && p->Parent());
    GameObject* trigger = p && p->Parent() ? p->Parent()->Find("Trigger") : nullptr;
    EXPECT_TRUE(trigger);
    const glm::vec3 pos = trigger ? trigger->GetTransform().Position() : glm::vec3(0.f);
    return {pos.x, pos.z};
  }
  // A tap at the centre of a UI object, between two frames, the way a finger does it.
  bool Tap(GameObject* go) {
    glm::vec2 px;
    if (!go || !ui::ScreenCenterOf(*go, px)) return false;
    Input::Main().Feed(true, px);
    m_session->Step(kDt);
    Input::Main().Feed(false, px);
    m_session->Step(kDt);
    return true;
  }
  GameObject* Win(const char* name) { return &WindowMgr::Instance().GetWindow(name)->GetGameObject(); }

  // Drives into the site of `panel`, taps its button and expects `window` open with the
  // steering taken.
  GameObject* EnterAndOpen(const Ref<GameObject>& panel, const Ref<Button>& button, const char* window) {
    EXPECT_FALSE(panel.get()->ActiveSelf()) << "hidden away from the site";
    EXPECT_TRUE(DriveTo(SiteSpot(panel), 1.2f, 15.f)) << window;
    EXPECT_TRUE(RunUntil([&] { return panel.get()->ActiveSelf(); }, 2.f)) << "the button appears";
    Frames(40);  // the truck coasts to a stop inside the trigger
    EXPECT_TRUE(panel.get()->ActiveSelf());
    EXPECT_TRUE(Tap(&button.get()->GetGameObject())) << window;
    EXPECT_TRUE(WindowMgr::Instance().IsOpen(window));
    EXPECT_FALSE(PlayerMgr::Instance().canCtrl);
    EXPECT_FALSE(MainWindow::Instance()->canCtrl);
    Frames(20);  // grown to full size
    return Win(window);
  }
  // Closes with the window's close button; steering and the HUD's buttons are back, and the
  // truck drives away from the site.
  void CloseAndDriveOn(GameObject* closeButton, const char* window) {
    ASSERT_TRUE(Tap(closeButton)) << window;
    EXPECT_FALSE(WindowMgr::Instance().IsOpen(window));
    EXPECT_TRUE(PlayerMgr::Instance().canCtrl);
    EXPECT_TRUE(MainWindow::Instance()->canCtrl);
    Frames(20);
    const glm::vec3 at = PlayerMgr::Instance().GetPos();
    EXPECT_TRUE(DriveTo({0.f, 0.f}, 1.5f, 15.f)) << "steering is back after " << window;
    EXPECT_GT(glm::distance(at, PlayerMgr::Instance().GetPos()), 3.f);
  }
};

TEST_F(SiteRun, FarmCollectsItsGoldAndSellsAnUpgrade) {
  Boot({{"Grade", "2"}, {"NowGold", "35"}, {"Gold", "100"}});
  GameObject* w = EnterAndOpen(BGMgr::Instance().farmGO, BGMgr::Instance().btnFarm, "FarmWindow");
  ASSERT_TRUE(Tap(w->Find("GetArea/btnCollect")));
  EXPECT_EQ(CurrencyMgr::Instance().Gold(), 135);
  EXPECT_EQ(LocalSave::GetInt("NowGold", -1), 0);
  ASSERT_TRUE(Tap(w->Find("Root/UPGRADES/Duration/btnBuy")));
  EXPECT_EQ(FarmMgr::Instance().Duration(), 2);
  EXPECT_EQ(LocalSave::GetInt("Duration", 0), 2);
  EXPECT_EQ(CurrencyMgr::Instance().Gold(), 35);
  CloseAndDriveOn(w->Find("Root/btnClose"), "FarmWindow");
}

TEST_F(SiteRun, BlackMarketSellsAFurRowAndTheCar) {
  Boot({{"Fur", "3"}, {"Gold", "50000"}});
  GameObject* w = EnterAndOpen(BGMgr::Instance().blackMarketGO, BGMgr::Instance().btnBlackMarket, "BlackmarketWindow");
  ASSERT_TRUE(Tap(w->Find("Root/UPGRADES")->GetChild(0)->Find("btnBuy")));
  EXPECT_EQ(UpgradeMgr::Instance().ExtraSpeed(), 1);
  EXPECT_EQ(CurrencyMgr::Instance().Fur(), 0);
  ASSERT_TRUE(Tap(w->Find("car/btnBuy")));
  EXPECT_EQ(LocalSave::GetInt("BlackShopCar", 0), 1);
  EXPECT_EQ(LocalSave::GetInt("Gold", -1), 0);
  CloseAndDriveOn(w->Find("close"), "BlackmarketWindow");
}

TEST_F(SiteRun, ExchangeTurnsTheFurIntoGoldAndClosesItself) {
  Boot({{"Fur", "7"}, {"Gold", "50"}});
  GameObject* w = EnterAndOpen(BGMgr::Instance().exchangeGO, BGMgr::Instance().btnExchange, "ExchangerWindow");
  EXPECT_EQ(w->Find("Root/EXCHANGER/options/txtGold")->GetComponent<Text>()->GetText(), "700");
  ASSERT_TRUE(Tap(w->Find("Root/EXCHANGER/options/btnExchange")));
  EXPECT_EQ(CurrencyMgr::Instance().Gold(), 750);
  EXPECT_EQ(CurrencyMgr::Instance().Fur(), 0);
  EXPECT_FALSE(WindowMgr::Instance().IsOpen("ExchangerWindow"));
  EXPECT_TRUE(PlayerMgr::Instance().canCtrl);
  Frames(20);
  EXPECT_TRUE(DriveTo({0.f, 0.f}, 1.5f, 15.f));
}

TEST_F(SiteRun, MusicPlaysFromTheFirstFrameAtTheStoredSoundSetting) {
  for (const char* stored : {"1", "0"}) {
    SCOPED_TRACE(stored);
    Boot({{"OpenMusic", stored}});
    SoundMgr* sound = SoundMgr::Running();
    ASSERT_TRUE(sound);
    ASSERT_TRUE(sound->bgSource()->Clip());
    EXPECT_EQ(sound->bgSource()->Clip()->name, "Sound/bgm");
    EXPECT_TRUE(sound->bgSource()->Loop());
    const float heard = std::string(stored) == "1" ? 1.f : 0.f;
    EXPECT_FLOAT_EQ(sound->bgSource()->Volume(), heard);
    EXPECT_FLOAT_EQ(sound->soundSource()->Volume(), heard);
    m_session->Finish();
    m_session.reset();
  }
}

TEST_F(SiteRun, ThePlayerHearsTheCatchTheDoorTheSaleTheCoinsAndAnUpgrade) {
  Boot({{"Exp", "95"}, {"Gold", "1000"}});  // one catch opens the first door
  SilentAudioDevice* dev = GetSilentAudioDevice();
  ASSERT_TRUE(dev) << "a headless game plays on the silent device";
  auto heard = [dev](const char* clip) {
    for (const PlayedSound& p : dev->Played())
      if (p.name == std::string("Sound/") + clip && p.volume > 0.f) return true;
    return false;
  };
  EXPECT_TRUE(heard(Sounds::kMusic));
  ASSERT_TRUE(DriveTo({0.f, 25.f}, 1.5f, 15.f));  // between the first area's herds
  ASSERT_TRUE(RunUntil([&] { return heard(Sounds::kCatch); }, 60.f)) << "a rope caught";
  ASSERT_TRUE(RunUntil([&] { return heard(Sounds::kDoor); }, 10.f)) << "the first door opened";
  ASSERT_TRUE(RunUntil([] { return PlayerMgr::Instance().canCtrl; }, 10.f));
  GameObject* sell = BGMgr::Instance().sellShop.get()->Find("Trigger");
  ASSERT_TRUE(sell);
  ASSERT_TRUE(DriveTo({0.f, 8.f}, 1.5f, 15.f));  // back through the gap in the town's fence
  ASSERT_TRUE(DriveTo({sell->GetTransform().Position().x, sell->GetTransform().Position().z}, 1.2f, 20.f))
      << PlayerMgr::Instance().GetPos().x << "," << PlayerMgr::Instance().GetPos().z << " to "
      << sell->GetTransform().Position().x << "," << sell->GetTransform().Position().z;
  EXPECT_TRUE(RunUntil([&] { return heard(Sounds::kSell); }, 5.f)) << "the unloading started";
  EXPECT_TRUE(RunUntil([&] { return heard(Sounds::kCoin); }, 10.f)) << "a coin reached its counter";
  ASSERT_TRUE(Tap(MainWindow::Instance()->GetGameObject().Find("Root/btnUpgrade")));
  Frames(20);
  ASSERT_TRUE(Tap(Win("UpgradeWindow")->Find("Root/UPGRADES/OptionRoot/options")->GetChild(0)->Find("btnBuy")));
  EXPECT_TRUE(heard(Sounds::kUpgrade));
}

TEST_F(SiteRun, ASiteWhoseWindowCannotOpenGivesTheSteeringBack) {
  // The game on a copy of its resources without the farm window's template.
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("ll_sites_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::copy(LL_TEST_RESOURCES, dir, fs::copy_options::recursive);
  fs::remove(dir / "UI" / "Win_FarmWindow.json");
  ResetEverything();
  ClearTemplateCache();  // no template of an earlier test in this process
  app::Options o;
  o.headless = true;
  o.prefsPath = ":memory:";
  o.seed = 7;
  o.seedGiven = true;
  o.resources = dir.string();
  m_session = std::make_unique<app::GameSession>();
  ASSERT_FALSE(m_session->Boot(o).has_value());
  Frames(2);
  ASSERT_TRUE(DriveTo(SiteSpot(BGMgr::Instance().farmGO), 1.2f, 15.f));
  ASSERT_TRUE(RunUntil([] { return BGMgr::Instance().farmGO.get()->ActiveSelf(); }, 2.f));
  Frames(40);
  ASSERT_TRUE(Tap(&BGMgr::Instance().btnFarm.get()->GetGameObject()));
  EXPECT_FALSE(WindowMgr::Instance().IsOpen("FarmWindow"));
  EXPECT_TRUE(PlayerMgr::Instance().canCtrl);
  EXPECT_TRUE(MainWindow::Instance()->canCtrl);
  EXPECT_TRUE(DriveTo({0.f, 0.f}, 1.5f, 15.f)) << "the truck still drives";
  m_session->Finish();
  m_session.reset();
  ClearTemplateCache();
  fs::remove_all(dir);
}

}  // namespace
}  // namespace ll::test
