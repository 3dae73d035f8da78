/*
 * Follows analytics events from the SDKBundle calls through AnalyticsManager and
 * ServiceAnalyticsWrapper into a recording service that keeps them as strings. The fixture
 * installs the recorder after the base set-up, replacing the local service put there, and
 * BecomeReady lets a test decide when waiting events may flow. Consent has to be given through
 * AnalyticsManager::Initialize before anything is delivered. The counters, the level and the user
 * id are checked straight in the preference store by key. The last tests cover the log line
 * format, settings parsing and the start-up component that ties analytics and ads together.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "BundleTestEnv.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/Template.h"
#include "platform/sdk/AppPause.h"
#include "sdkbundle/AnalyticsManager.h"
#include "sdkbundle/BundleRoutineRunner.h"
#include "sdkbundle/OrbLog.h"
#include "sdkbundle/OrbSDKBundleBehaviour.h"
#include "sdkbundle/ServiceAnalytics.h"

using namespace bundle_test;

namespace {
// An analytics service that records what reaches it and refuses nothing once ready.
class RecordingService : public ll::sdk::AnalyticsService {
 public:
  std::string Name() const override { return "Recording"; }
  void Initialize(const std::string&, const std::string&, const std::string& user, std::function<void()> cb) override {
    userId = user;
    // The callback is kept instead of run, so the service stays unready and events pile up until a
    // test calls BecomeReady.
    onReady = std::move(cb);
  }
  bool IsReady() const override { return ready; }
  bool AdEvent(ll::sdk::AdAction, ll::sdk::AdType, const std::string& network, const std::string& placement) override {
    sent.push_back("ad:" + placement + "@" + network);
    return true;
  }
  bool ProgressionEvent(ll::sdk::ProgressionStatus s, const std::string& name, std::optional<int32_t> score) override {
    // The score is appended only when there is one: a start gives "progression:start:game", a
    // success on level 3 with score 0 gives "progression:complete:3:0".
    sent.push_back(std::string("progression:") + ll::sdk::ProgressionStatusName(s) + ":" + name +
                   (score ? ":" + std::to_string(*score) : ""));
    return true;
  }
  // The value is not recorded, so comparisons on design events cover the name alone.
  bool DesignEvent(const std::string& name, std::optional<float>) override {
    sent.push_back("design:" + name);
    return true;
  }
  void Tick() override {}
  void BecomeReady() {
    // The flag goes up before the callback runs, so code that asks IsReady from inside it already
    // sees true. The check on the callback allows this call when Initialize never reached the
    // service.
    ready = true;
    if (onReady) onReady();
  }
  std::vector<std::string> sent;
  std::string userId;
  bool ready{false};
  std::function<void()> onReady;
};

class AnalyticsTest : public BundleTest {
 protected:
  void SetUp() override {
    BundleTest::SetUp();
    auto s = std::make_unique<RecordingService>();
    // The raw pointer is taken before the move, which leaves the unique_ptr empty. SetAnalytics
    // receives the ownership, so the pointer must not be used once another service is installed.
    service = s.get();
    ll::sdk::SetAnalytics(std::move(s));
  }
  ll::PrefsStore& Store() { return ll::Prefs::Current(); }
  RecordingService* service{nullptr};
};
}  // namespace

TEST_F(AnalyticsTest, EventsBeforeTheServiceIsReadyAreSentInOrderOnceItIs) {
  AnalyticsManager::Initialize(SDKBundle::GetSettings(), true);
  SDKBundle::OnGameStarted();
  ServiceAnalyticsWrapper::SendAdEvent(ll::sdk::AdAction::Request, ll::sdk::AdType::Interstitial, "HouseAds",
                                       "ad_Total_Interstitial_Request");
  SDKBundle::TrackCustomEvent("first_sale", nullptr, "", nullptr);
  EXPECT_TRUE(service->sent.empty());
  // Three are waiting: the start from OnGameStarted, the ad request and the custom event.
  EXPECT_EQ(ServiceAnalyticsWrapper::QueuedCount(), 3u);
  ll::LogCapture capture;
  service->BecomeReady();
  EXPECT_EQ(service->sent,
            (std::vector<std::string>{"progression:start:game", "ad:ad_Total_Interstitial_Request@HouseAds",
                                      "design:first_sale"}));
  EXPECT_TRUE(capture.Contains(ll::LogLevel::Info, "Recording initialized with 3 pending events"));
  // After that, events go straight out.
  SDKBundle::GameSuccess("3");
  // GameSuccess passes no score, yet the event carries a 0 rather than leaving the score out.
  EXPECT_EQ(service->sent.back(), "progression:complete:3:0");
  EXPECT_TRUE(
      capture.Contains(ll::LogLevel::Info, "SDKBundle/ServiceAnalyticsWrapper: Sending event complete to Recording"));
}

TEST_F(AnalyticsTest, WithoutConsentEventsAreDroppedNotQueued) {
  // Sent before consent is known. The count of 0 after Initialize shows that a refusal leaves
  // nothing of it behind either.
  ServiceAnalyticsWrapper::SendDesignEvent("early");
  AnalyticsManager::Initialize(SDKBundle::GetSettings(), false);
  EXPECT_TRUE(ServiceAnalyticsWrapper::IsDisabled());
  EXPECT_EQ(ServiceAnalyticsWrapper::QueuedCount(), 0u);
  SDKBundle::OnGameStarted();
  ServiceAnalyticsWrapper::SendDesignEvent("late");
  // Readiness is what releases waiting events, so an empty list after this call shows that none
  // were held back.
  service->BecomeReady();
  EXPECT_TRUE(service->sent.empty());
  EXPECT_EQ(ServiceAnalyticsWrapper::QueuedCount(), 0u);
  // The provider left the manager's events.
  EXPECT_FALSE(AnalyticsManager::OnGameStartedEvent().HasSubscribers());
}

TEST_F(AnalyticsTest, GameStartsAndEndsKeepTheStoredCounters) {
  AnalyticsManager::Initialize(SDKBundle::GetSettings(), true);
  service->BecomeReady();
  EXPECT_EQ(AnalyticsStorageHelper::GetGameCount(), 0);
  SDKBundle::OnGameStarted();
  // The default of -1 cannot be mistaken for a real count, so this also proves that the key was
  // written.
  EXPECT_EQ(Store().GetInt("OrbBundle_GameCount", -1), 1);
  EXPECT_TRUE(AnalyticsManager::HasGameStarted());
  EXPECT_EQ(service->sent.back(), "progression:start:game");

  SDKBundle::GameSuccess("3");
  EXPECT_FALSE(AnalyticsManager::HasGameStarted());
  EXPECT_EQ(Store().GetString("OrbBundle_Level", ""), "3");
  EXPECT_EQ(Store().GetInt("OrbBundle_SuccessfulGameCount", -1), 1);
  SDKBundle::GameFailed("4");
  EXPECT_EQ(service->sent.back(), "progression:fail:4:0");
  EXPECT_EQ(Store().GetInt("OrbBundle_SuccessfulGameCount", -1), 1);
  // Nobody listens to OnGamePlayed, so the high score stays unwritten.
  SDKBundle::OnGameFinished(true, 120.7f, std::string("5"), nullptr);
  // The score is cut to a whole number, not rounded: 120.7 arrives as 120.
  EXPECT_EQ(service->sent.back(), "progression:complete:5:120");
  EXPECT_FALSE(Store().HasKey("OrbBundle_HighScore"));
  int played = 0;
  bool best = false;
  AnalyticsManager::OnGamePlayed().Add([&](int32_t n, bool b) {
    played = n;
    best = b;
  });
  SDKBundle::OnGameFinished(true, 50.f, std::string("5"), nullptr);
  // The number passed on is 1, matching the single OnGameStarted above and not the four finishes
  // so far. 50 counts as the best because the earlier 120.7 was never stored.
  EXPECT_EQ(played, 1);
  EXPECT_TRUE(best);
  EXPECT_FLOAT_EQ(Store().GetFloat("OrbBundle_HighScore", 0.f), 50.f);
  SDKBundle::OnGameFinished(true, 40.f, std::string("5"), nullptr);
  EXPECT_FALSE(best);
  EXPECT_FLOAT_EQ(AnalyticsStorageHelper::GetGameHighestScore(), 50.f);
  // A finish without a level deletes the stored level.
  SDKBundle::GameFinished(true, std::nullopt);
  EXPECT_FALSE(Store().HasKey("OrbBundle_Level"));
  // A level is stored first so that the empty update has something to remove; an empty string
  // counts as no level.
  AnalyticsStorageHelper::UpdateLevel("7");
  AnalyticsStorageHelper::UpdateLevel(std::string());
  EXPECT_FALSE(AnalyticsStorageHelper::HasLevel());
}

TEST_F(AnalyticsTest, WinRateLaunchesAndTheUserId) {
  // With no games counted the rate is 0 and not the result of a division by zero.
  EXPECT_EQ(AnalyticsStorageHelper::GetWinRate(), 0.0);
  EXPECT_FALSE(AnalyticsStorageHelper::HasWinRate());
  Store().SetInt("OrbBundle_GameCount", 4);
  Store().SetInt("OrbBundle_SuccessfulGameCount", 3);
  EXPECT_DOUBLE_EQ(AnalyticsStorageHelper::GetWinRate(), 0.75);
  Store().SetInt("OrbBundle_SuccessfulGameCount", 9);  // a store edited by hand
  // 9 wins in 4 games would be 2.25; the rate is capped at 1.
  EXPECT_DOUBLE_EQ(AnalyticsStorageHelper::GetWinRate(), 1.0);
  EXPECT_TRUE(AnalyticsStorageHelper::HasWinRate());

  int first = 0, launches = 0;
  AnalyticsManager::OnApplicationFirstLaunchEvent().Add([&] { ++first; });
  AnalyticsManager::OnApplicationLaunchEvent().Add([&] { ++launches; });
  AnalyticsManager::TrackApplicationLaunch();
  // Still true after the first launch has been tracked. The second launch raises the launch event
  // again but not the first-launch one, hence 1 and 2 below.
  EXPECT_TRUE(AnalyticsStorageHelper::IsFirstAppLaunch());
  AnalyticsManager::TrackApplicationLaunch();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(launches, 2);
  EXPECT_EQ(Store().GetInt("OrbBundle_AppLaunchCount", 0), 2);

  EXPECT_FALSE(Store().HasKey("ORB_ANALYTICS_USER_IDENTIFIER"));
  const std::string id = AnalyticsUserIdHelper::GetUserId();
  // The pattern is that of a version 4 UUID: the third group starts with 4, the fourth with 8, 9,
  // a or b.
  EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
      << id;
  EXPECT_EQ(Store().GetString("ORB_ANALYTICS_USER_IDENTIFIER", ""), id);
  EXPECT_EQ(AnalyticsUserIdHelper::GetUserId(), id);
  // The same seed on an empty store gives the same id; another seed another one.
  Store().DeleteKey("ORB_ANALYTICS_USER_IDENTIFIER");
  // Nothing is seeded again between the two calls, so the first call must not have moved the state
  // the id is derived from.
  EXPECT_EQ(AnalyticsUserIdHelper::GetUserId(), id);
  Store().DeleteKey("ORB_ANALYTICS_USER_IDENTIFIER");
  // Any seed other than the 11 set by BundleTest would serve here.
  ll::Random::Main().Seed(12);
  EXPECT_NE(AnalyticsUserIdHelper::GetUserId(), id);
}

// A null list and an empty one both mean the default providers, which include the service. A list
// with entries is taken literally, so "b" does not reach the recorder.
TEST_F(AnalyticsTest, CustomEventsGoToTheServiceOnlyWhenItIsAmongTheProviders) {
  AnalyticsManager::Initialize(SDKBundle::GetSettings(), true);
  service->BecomeReady();
  std::vector<AnalyticsProvider> none;
  std::vector<AnalyticsProvider> orbOnly{AnalyticsProvider::OrbAnalytics};
  SDKBundle::TrackCustomEvent("a", nullptr, "", &none);     // empty: the default list
  SDKBundle::TrackCustomEvent("b", nullptr, "", &orbOnly);  // not for the service
  SDKBundle::TrackCustomEvent("c", nullptr, "", nullptr);
  EXPECT_EQ(service->sent, (std::vector<std::string>{"design:a", "design:c"}));
}

TEST_F(AnalyticsTest, TaggedLogLinesHaveTheBundleFormat) {
  const std::string line = OrbLog::Format("OrbSDKBundle", "Initializing Ad");
  EXPECT_TRUE(std::regex_match(
      line,
      std::regex(R"(\d{1,2}/\d{1,2}/\d{4} \d{1,2}:\d{2}:\d{2} (AM|PM) - SDKBundle/OrbSDKBundle: Initializing Ad)")))
      << line;
  ll::LogCapture capture;
  OrbLog::LogW("T", "w");
  OrbLog::LogE("T", "e");
  OrbLog::DisableLogs();
  OrbLog::Log("T", "hidden");
  OrbLog::EnableLogs();
  EXPECT_TRUE(capture.Contains(ll::LogLevel::Warning, "SDKBundle/T: w"));
  EXPECT_TRUE(capture.Contains(ll::LogLevel::Error, "SDKBundle/T: e"));
  // A line logged while the switch is off is lost, not held back until EnableLogs.
  EXPECT_EQ(capture.IndexOf("hidden"), -1);
}

TEST_F(AnalyticsTest, SettingsFileHasEveryFieldAndBadValuesKeepDefaults) {
  auto shipped = SDKBundleSettings::Load();  // the shipped file
  ASSERT_TRUE(shipped.has_value()) << "resources/SDKBundle/Settings.json";
  EXPECT_TRUE(shipped->enableAdNetwork);
  EXPECT_FLOAT_EQ(shipped->interstitialIntervalTime, 15.f);
  EXPECT_FALSE(shipped->androidRewardAdUnitID.empty());

  ll::LogCapture capture;
  auto s = SDKBundleSettings::Parse("x", R"({"enableAdNetwork": "yes", "interstitialIntervalTime": -3,
                                             "androidBannerAdUnitID": 5, "iOSRewardAdUnitID": "r"})");
  ASSERT_TRUE(s.has_value());
  EXPECT_FALSE(s->enableAdNetwork);
  EXPECT_FLOAT_EQ(s->interstitialIntervalTime, 15.f);
  EXPECT_EQ(s->androidBannerAdUnitID, "");
  EXPECT_EQ(s->iOSRewardAdUnitID, "r");
  // One warning for each bad value: text for a switch, a negative interval and a number for a text
  // field. The valid reward id is still read, so one bad field does not spoil the rest.
  EXPECT_EQ(capture.Count(ll::LogLevel::Warning), 3);
  EXPECT_FALSE(SDKBundleSettings::Parse("x", "[1, 2").has_value());
  // Read under the bounds of a template: 20,000 levels of nesting are a line, not a parse.
  capture.Clear();
  // The column in the message follows from the limit: the outer brace is level 1 and the first
  // bracket, at column 7, is level 2. Level 129 is therefore the 128th bracket, at column 7 + 127
  // = 134.
  const std::string deep = "{\"x\": " + std::string(20000, '[') + std::string(20000, ']') + "}";
  EXPECT_FALSE(SDKBundleSettings::Parse("SDKBundle/Settings", deep).has_value());
  EXPECT_TRUE(
      capture.Contains(ll::LogLevel::Error, "SDKBundle/Settings:1:134: objects and lists nest deeper than 128"));
}

TEST_F(AnalyticsTest, StartUpComponentRefusesANonRootObjectAndMissingSettings) {
  OrbGames::Bundles::Internal::RegisterSDKBundleComponents();
  int adsInit = 0;
  SDKBundle::SetAdsInitHook([&] { ++adsInit; });
  ll::LogCapture capture;
  ll::GameObject* parent = ll::Scene::Main().CreateObject("Parent");
  ll::GameObject* child = ll::Scene::Main().CreateObject("OrbSDKBundle", parent);
  child->AddComponent<OrbSDKBundleBehaviour>();
  EXPECT_TRUE(capture.Contains(ll::LogLevel::Error,
                               "SDKBundle/OrbSDKBundle: The OrbSDKBundle object has to be at the root level"));
  EXPECT_EQ(OrbSDKBundleBehaviour::Instance(), nullptr);

  // A copy, because the next line clears the stored settings and they are put back further down.
  const SDKBundleSettings kept = *SDKBundle::GetSettings();
  SDKBundle::SetSettings(std::nullopt);  // the asset is missing
  ll::Scene::Main().CreateObject("OrbSDKBundle")->AddComponent<OrbSDKBundleBehaviour>();
  EXPECT_TRUE(capture.Contains(ll::LogLevel::Error, "Can't find OrbSDKBundle Settings file."));
  EXPECT_EQ(OrbSDKBundleBehaviour::Instance(), nullptr);
  // Neither refused component got as far as analytics: nothing is initialized and no event waits.
  EXPECT_FALSE(ServiceAnalyticsWrapper::IsInitialized() || ServiceAnalyticsWrapper::QueuedCount() > 0);
  EXPECT_EQ(adsInit, 0);

  SDKBundle::SetSettings(kept);
  // With its settings, at the root: analytics, then the ad hook; a second one goes away.
  ll::GameObject* ok = ll::Scene::Main().CreateObject("OrbSDKBundle");
  ok->AddComponent<OrbSDKBundleBehaviour>();
  EXPECT_EQ(OrbSDKBundleBehaviour::Instance(), ok->GetComponent<OrbSDKBundleBehaviour>());
  EXPECT_NE(ok->GetComponent<BundleRoutineRunner>(), nullptr);
  EXPECT_EQ(adsInit, 1);
  EXPECT_LT(capture.IndexOf("OrbSDKBundle: Initializing Analytics"), capture.IndexOf("OrbSDKBundle: Initializing Ad"));
  ll::Scene::Main().CreateObject("OrbSDKBundle")->AddComponent<OrbSDKBundleBehaviour>();
  // The hook count stays at 1, so the duplicate did not start the ads again.
  EXPECT_EQ(adsInit, 1);

  // A return from pause (not the pause itself) reaches analytics.
  int resumes = 0;
  AnalyticsManager::OnApplicationResumeEvent().Add([&] { ++resumes; });
  ll::sdk::NotifyApplicationPause(true);
  EXPECT_EQ(resumes, 0);
  ll::sdk::NotifyApplicationPause(false);
  EXPECT_EQ(resumes, 1);
}
