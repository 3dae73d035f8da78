/*
 * Tests the ad manager from its start to the payment of a reward: interstitial pacing, the stored
 * remove-ads flag, rewarded videos, the banner and a pause set by a scene. The fixture puts a
 * recording service in place of the analytics service, so a test can compare the events sent, and
 * their order, with what the manager did. Time moves only as a test runs frames, with RunFor for a
 * fixed stretch and RunUntil for a condition with a limit. Most tests begin with InitAndLoad;
 * those about a missing Init, a stored flag, an unloaded video or a scene's own pause set up their
 * own start.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../sdkbundle/BundleTestEnv.h"
#include "ads/AdManager.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/Template.h"
#include "platform/ui/Button.h"
#include "sdkbundle/ServiceAnalytics.h"

using namespace bundle_test;

namespace {
// Records every event that reaches the analytics service.
class RecordingService : public ll::sdk::AnalyticsService {
 public:
  std::string Name() const override { return "Recording"; }
  // Keeps the callback instead of calling it, so the fixture decides when the service becomes
  // ready.
  void Initialize(const std::string&, const std::string&, const std::string&, std::function<void()> ready) override {
    onReady = std::move(ready);
  }
  bool IsReady() const override { return true; }
  bool AdEvent(ll::sdk::AdAction a, ll::sdk::AdType, const std::string& network,
               const std::string& placement) override {
    // Gives texts such as "ad:show:ad_Gift_Reward_Showed@HouseAds", which the tests compare whole
    // or search by part.
    sent.push_back(std::string("ad:") + ll::sdk::AdActionName(a) + ":" + placement + "@" + network);
    return true;
  }
  bool ProgressionEvent(ll::sdk::ProgressionStatus, const std::string& name, std::optional<int32_t>) override {
    sent.push_back("progression:" + name);
    return true;
  }
  bool DesignEvent(const std::string& name, std::optional<float>) override {
    sent.push_back("design:" + name);
    return true;
  }
  void Tick() override {}
  std::vector<std::string> sent;
  std::function<void()> onReady;
  // The events whose text contains `part`, in order.
  std::vector<std::string> With(const std::string& part) const {
    std::vector<std::string> out;
    for (const auto& s : sent)
      if (s.find(part) != std::string::npos) out.push_back(s);
    return out;
  }
};

class AdManagerTest : public BundleTest {
 protected:
  // The order matters: the base set-up comes first, then the recorder is installed before the
  // wrapper starts, because Initialize hands its callback to the service current at that moment.
  // Calling onReady then opens the wrapper, so events reach the recorder without queueing.
  void SetUp() override {
    BundleTest::SetUp();
    auto s = std::make_unique<RecordingService>();
    // The raw pointer is taken before ownership moves to the SDK; each SetUp replaces it.
    service = s.get();
    ll::sdk::SetAnalytics(std::move(s));
    ServiceAnalyticsWrapper::Initialize(true, SDKBundle::GetSettings());
    service->onReady();
  }
  AdManager& Ads() { return *AdManager::Instance(); }
  // Init, then frames until both full-screen kinds are loaded.
  void InitAndLoad() {
    Ads().Init();
    ASSERT_TRUE(RunUntil([&] { return Ads().IsRewardADReady() && Ads().IsInterstitialADReady(); }, 5.f));
  }
  bool AdOnScreen() const { return ll::Scene::Main().Find("HouseAds/FullScreen") != nullptr; }
  RecordingService* service{nullptr};
};
}  // namespace

TEST_F(AdManagerTest, EmptyStoreInterstitialRightAfterStartThenASkipWithinTheInterval) {
  InitAndLoad();
  EXPECT_FALSE(Ads().IsRemoveAD());
  EXPECT_FALSE(ll::Prefs::Current().HasKey("REMOVE_NO_KEY"));
  EXPECT_TRUE(Ads().isReadyInterTime);  // the settings' 15 s interval starts the count at 15

  ll::LogCapture capture;
  Ads().ShowShowInterstitialAD();
  Frame();
  EXPECT_TRUE(AdOnScreen());
  EXPECT_FALSE(Ads().isReadyInterTime);
  Ads().ShowShowInterstitialAD();
  // IsRemoveAD_False in the text shows that the interval, not the purchase, caused the skip.
  EXPECT_TRUE(capture.Contains(ll::LogLevel::Info, "【Skip Inter! IsRemoveAD_False:InterTime_False"));

  // The interstitial closes itself after its 3 s; the close restarts the pause at 0.
  RunFor(2.5f);
  // Moves the count well above 0, so that the value under 0.5 below can only come from a restart
  // at the close.
  Ads().curInterTime = 10.f;
  ASSERT_TRUE(RunUntil([&] { return !AdOnScreen(); }, 2.f));
  Frame();
  EXPECT_LT(Ads().curInterTime, 0.5f);
  // 15 s after the close another one is allowed.
  RunFor(14.f);
  EXPECT_FALSE(Ads().isReadyInterTime);
  RunFor(1.5f);
  EXPECT_TRUE(Ads().isReadyInterTime);
}

TEST_F(AdManagerTest, RemovedAdsStoreTheFlagSkipEveryInterstitialAndStopTheCount) {
  InitAndLoad();
  // Starts the count again from 0, so it is still below 15 when the ads are removed. That is why
  // the skip message further down reads InterTime_False.
  Ads().ResetInterTime();
  RunFor(3.f);
  const float counted = Ads().curInterTime;
  ll::LogCapture capture;
  Ads().RemoveAds();
  EXPECT_TRUE(capture.Contains(ll::LogLevel::Info, "【Remove Inter AD Success!"));
  EXPECT_EQ(ll::Prefs::Current().GetInt("REMOVE_NO_KEY", 0), 1);
  // Longer than the whole interval: a count still running would have changed and become ready.
  RunFor(20.f);
  EXPECT_FLOAT_EQ(Ads().curInterTime, counted);
  Ads().ShowShowInterstitialAD();
  EXPECT_TRUE(capture.Contains(ll::LogLevel::Info, "【Skip Inter! IsRemoveAD_True:InterTime_False"));
  Frame();
  EXPECT_FALSE(AdOnScreen());
  Ads().SetIsRemoveAD(false);
  // Switching the flag off stores -1; the key is not deleted or set to 0.
  EXPECT_EQ(ll::Prefs::Current().GetInt("REMOVE_NO_KEY", 0), -1);
}

TEST_F(AdManagerTest, StoredFlagIsReadAtInit) {
  struct Case {
    std::optional<int> stored;
    bool removed{false};
  };
  // Only a stored 1 means removed. No key, -1, 0 and an unexpected 2 all leave the ads on.
  for (const Case& c : {Case{std::nullopt, false}, Case{1, true}, Case{-1, false}, Case{0, false}, Case{2, false}}) {
    // Each case needs a fresh game, or the flag and manager of the case before would carry over.
    // The value is stored before Init because Init is what reads it.
    ll::ResetEverything();
    SetUp();
    if (c.stored) ll::Prefs::Current().SetInt("REMOVE_NO_KEY", *c.stored);
    Ads().Init();
    // A failure prints the stored value, with 99 for the case without a key.
    EXPECT_EQ(Ads().IsRemoveAD(), c.removed) << (c.stored ? *c.stored : 99);
  }
}

TEST_F(AdManagerTest, GiftWithoutALoadedVideoDoesNothing) {
  // With these house ads no reward video is loaded, which the assertion after the wait confirms
  // before the test relies on it.
  UseHouseAds(FixedHouseAds(0.5f, 0.f));
  Ads().Init();
  RunFor(2.f);
  ASSERT_FALSE(Ads().IsRewardADReady());
  // Drops what the start and the loading reported, so only events caused by the show call are
  // examined.
  service->sent.clear();
  int paid = 0;
  Ads().ShowRewardAD("Gift", [&] { ++paid; });
  // Long enough for a late payment to show up.
  RunFor(20.f);
  EXPECT_EQ(paid, 0);
  EXPECT_TRUE(service->With("Gift").empty());
  // The refused call must leave neither name nor callback behind, or a later video could pay for
  // this one.
  EXPECT_TRUE(Ads().AdName.empty());
  EXPECT_FALSE(static_cast<bool>(Ads().rewardDoneCallBack));
}

TEST_F(AdManagerTest, RewardedGiftPaysAfterTheDoneEventAndATenthOfASecond) {
  InitAndLoad();
  service->sent.clear();
  int paid = 0;
  double paidAt = -1.0, rewardAt = -1.0;
  AdsHandler::Instance()->OnRVRewardUserEvent.Add([&] { rewardAt = Now(); });
  Ads().ShowRewardAD("Gift", [&] {
    ++paid;
    paidAt = Now();
    // Checked inside the callback, at the moment of payment: the two events are the show and the
    // done event.
    EXPECT_EQ(service->With("Gift").size(), 2u) << "the done event comes before the payment";
  });
  EXPECT_EQ(Ads().AdName, "Gift");
  // Steps of one frame at 60 per second keep the measured delay accurate to a single frame.
  ASSERT_TRUE(RunUntil([&] { return paid > 0; }, 10.f, 1.f / 60.f));
  EXPECT_EQ(service->With("Gift"),
            (std::vector<std::string>{"ad:show:ad_Gift_Reward_Showed@HouseAds", "design:ad_Gift_Reward_Done"}));
  // The bundle's own event for the reward comes first, then the placement's done event.
  const auto all = service->sent;
  // Gives an event's position in the list; an absent event gets the list's size.
  auto at = [&](const std::string& s) { return std::find(all.begin(), all.end(), s) - all.begin(); };
  EXPECT_LT(at("ad:show:ad_Gift_Reward_Showed@HouseAds"), at("ad:show:ad_Total_Reward_Showed@HouseAds"));
  EXPECT_LT(at("ad:reward_received:ad_Total_Reward_Displayed@HouseAds"), at("design:ad_Gift_Reward_Done"));
  // The payment falls on the first frame at or after 0.1 s, so it may be up to 1/60 s late, but
  // the next line allows it to be no earlier than rounding explains.
  EXPECT_NEAR(paidAt - rewardAt, 0.1, 1.0 / 60.0 + 1e-6);
  EXPECT_GE(paidAt - rewardAt, 0.1 - 1e-6);
  EXPECT_TRUE(Ads().AdName.empty());
  EXPECT_FALSE(Ads().isReadyInterTime);
  EXPECT_LT(Ads().curInterTime, 0.05f);  // the pause restarted with the payment
  // Runs on to show that the reward is paid once and not again after the video has gone.
  RunFor(10.f);
  EXPECT_EQ(paid, 1);
}

TEST_F(AdManagerTest, ClosingTheVideoEarlyKeepsTheCallbackUnpaidUntilTheNextShowReplacesIt) {
  InitAndLoad();
  int first = 0, second = 0;
  Ads().ShowRewardAD("Gift", [&] { ++first; });
  // The video is on screen but not finished at this point, so the click below closes it before the
  // reward is earned.
  RunFor(1.5f);
  ll::GameObject* close = ll::Scene::Main().Find("HouseAds/FullScreen/btnClose");
  ASSERT_NE(close, nullptr);
  close->GetComponent<ll::Button>()->Click();
  RunFor(2.f);
  EXPECT_EQ(first, 0);
  // An early close leaves the callback stored. It stays unpaid, and the next show overwrites it,
  // which the final check on first proves.
  EXPECT_TRUE(static_cast<bool>(Ads().rewardDoneCallBack));
  ASSERT_TRUE(RunUntil([&] { return Ads().IsRewardADReady(); }, 5.f));
  Ads().ShowRewardAD("Gift", [&] { ++second; });
  ASSERT_TRUE(RunUntil([&] { return second > 0; }, 10.f));
  EXPECT_EQ(first, 0);
}

TEST_F(AdManagerTest, WithoutInitNothingIsReadyAndNothingIsShown) {
  // The settings switch the ad network off: the bundle never calls Init.
  AdManager& m = Ads();
  RunFor(3.f);
  EXPECT_FALSE(m.IsRewardADReady());
  EXPECT_FALSE(m.IsInterstitialADReady());
  EXPECT_FALSE(m.IsBannerADReady());
  int paid = 0;
  m.ShowRewardAD("Gift", [&] { ++paid; });
  m.ShowBannerAD();
  RunFor(10.f);
  EXPECT_EQ(paid, 0);
  EXPECT_EQ(ll::Scene::Main().FindRoot("HouseAds"), nullptr);
  EXPECT_EQ(ll::Scene::Main().FindRoot("AdsHandler"), nullptr);
}

TEST_F(AdManagerTest, BannerPassesThrough) {
  InitAndLoad();
  // Loading the two full-screen kinds does not load a banner; it becomes ready only after
  // ShowBannerAD.
  EXPECT_FALSE(Ads().IsBannerADReady());
  Ads().ShowBannerAD();
  ASSERT_TRUE(RunUntil([&] { return Ads().IsBannerADReady(); }, 5.f));
  Frame();
  ll::GameObject* banner = ll::Scene::Main().Find("HouseAds/Banner");
  ASSERT_NE(banner, nullptr);
  Ads().HideBannerAD();
  Frame();
  // Hiding removes the banner's object from the scene and also ends its readiness.
  EXPECT_EQ(ll::Scene::Main().Find("HouseAds/Banner"), nullptr);
  EXPECT_FALSE(Ads().IsBannerADReady());
}

TEST_F(AdManagerTest, ASceneMayGiveItsOwnPause) {
  ll::ComponentRegistry::Add<AdManager>("AdManager");
  auto t = ll::ParseTemplate("t", R"({"name":"Ads","components":[{"type":"AdManager","interTime":30}]})");
  ASSERT_TRUE(t);
  // Done before Init, so that Instance finds the component from the template; the pause of 30
  // proves it is that one.
  ll::Instantiate(*t);
  EXPECT_FLOAT_EQ(AdManager::Instance()->interTime, 30.f);
  Ads().Init();
  // Init starts the count at the settings' 15 s: 15 more seconds before the first one.
  const double start = Now();
  // The limit of 20 s lies between the expected 15 and the full pause of 30, so a count that began
  // at 0 would fail here.
  ASSERT_TRUE(RunUntil([&] { return Ads().isReadyInterTime; }, 20.f));
  EXPECT_NEAR(Now() - start, 15.0, 0.1 + 1e-6);
}
