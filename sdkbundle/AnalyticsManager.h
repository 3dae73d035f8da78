// The bundle's game analytics:
// - AnalyticsManager (static): game starts and ends, custom events, launches and returns from
//   pause, as events that the providers (ServiceAnalyticsProvider) turn into service events;
//   it keeps the stored counters through AnalyticsStorageHelper.
// - AnalyticsStorageHelper (static): the stored counters, level and high score, written
//   straight to the preference store under their "OrbBundle_" keys.
// - AnalyticsUserIdHelper: the user id, a GUID stored under "ORB_ANALYTICS_USER_IDENTIFIER"
//   on first request; drawn from a stream derived from the run's seed, so a seeded run on an
//   empty store always gets the same id.
// Main thread only.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/prefs/StoredKey.h"
#include "sdkbundle/BundleEvent.h"
#include "sdkbundle/SDKBundle.h"

namespace OrbGames::Bundles::Internal {

class AnalyticsStorageHelper {
 public:
  static constexpr ll::StoredKey GAME_COUNT_KEY{"OrbBundle_GameCount", ll::StoredType::Integer, 0, 0, ll::kStoredMax};
  static constexpr ll::StoredKey SUCCESSFUL_GAME_COUNT_KEY{"OrbBundle_SuccessfulGameCount", ll::StoredType::Integer, 0,
                                                           0, ll::kStoredMax};
  static constexpr ll::StoredKey LEVEL_KEY{"OrbBundle_Level", ll::StoredType::Text};
  static constexpr ll::StoredKey HIGH_SCORE_KEY{"OrbBundle_HighScore", ll::StoredType::Float, 0, -ll::kStoredFloatMax,
                                                ll::kStoredFloatMax};
  static constexpr ll::StoredKey APP_LAUNCH_COUNT_KEY{"OrbBundle_AppLaunchCount", ll::StoredType::Integer, 0, 0,
                                                      ll::kStoredMax};
  static constexpr ll::StoredKey FS_SHOWN_COUNT_KEY{"OrbBundle_FSShownCount", ll::StoredType::Integer, 0, 0,
                                                    ll::kStoredMax};
  static constexpr ll::StoredKey RV_SHOWN_COUNT_KEY{"OrbBundle_RVShownCount", ll::StoredType::Integer, 0, 0,
                                                    ll::kStoredMax};

  static int32_t GetGameCount();
  static int32_t IncrementGameCount();
  static int32_t GetSuccessfulGameCount();
  static int32_t IncrementSuccessfulGameCount();
  static int32_t GetAppLaunchCount();
  static int32_t IncrementAppLaunchCount();
  static int32_t GetInterstitialShownCount();
  static int32_t IncrementInterstitialShownCount();
  static int32_t GetRewardedShownCount();
  static int32_t IncrementRewardedShownCount();
  // successful / games, 0 without games, at most 1.
  static double GetWinRate();
  static bool HasWinRate();
  static std::string GetLevel();
  static bool HasLevel();
  // A non-empty level is stored; an empty or missing one deletes the key.
  static void UpdateLevel(const std::optional<std::string>& level);
  static float GetGameHighestScore();
  static bool HasGameHighestScore();
  // Stores `score` and returns true only when it beats the stored one.
  static bool UpdateGameHighestScore(float score);
  static bool IsFirstAppLaunch();
};

class AnalyticsUserIdHelper {
 public:
  static constexpr ll::StoredKey USER_ID_KEY{"ORB_ANALYTICS_USER_IDENTIFIER", ll::StoredType::Text};
  static std::string GetUserId();
};

// The servers the bundle's environment settings choose. Nothing in this build chooses one;
// the keys are declared so that a store holding them is read as the bundle would.
struct AnalyticsEnvironment {
  static constexpr ll::StoredKey ANALYTICS_SERVER{"AnalyticsServer", ll::StoredType::Integer, 0, 0, ll::kStoredMax};
  static constexpr ll::StoredKey REMOTE_CONFIG_SERVER{"RemoteConfigServer", ll::StoredType::Integer, 0, 0,
                                                      ll::kStoredMax};
};

class AnalyticsManager {
 public:
  static constexpr const char* TAG = "OrbGamesAnalytics";
  static constexpr const char* NO_GAME_LEVEL = "game";

  // Creates the service provider (which subscribes and starts the analytics service), then
  // starts the social SDK.
  static void Initialize(const SDKBundleSettings* settings, bool consent);
  static void OnApplicationResume();
  static void TrackApplicationLaunch();
  static void TrackGameStarted(const std::optional<std::string>& level, const EventProperties* eventProperties);
  static void TrackGameFinished(bool levelComplete, float score, const std::optional<std::string>& level,
                                const EventProperties* eventProperties);
  static void TrackCustomEvent(const std::string& eventName, const EventProperties* eventProperties,
                               const std::string& type, const std::vector<AnalyticsProvider>* analyticsProviders);
  static bool HasGameStarted();
  static const std::vector<AnalyticsProvider>& DefaultProviders();
  // Drops the provider and the subscribers (a test reset does it too).
  static void Reset();

  static BundleEvent<int32_t, bool>& OnGamePlayed();
  static BundleEvent<const std::string&, const EventProperties*>& OnGameStartedEvent();
  static BundleEvent<bool, float, const std::string&, const EventProperties*>& OnGameFinishedEvent();
  static BundleEvent<const std::string&, float>& OnTrackCustomValueEvent();
  static BundleEvent<>& OnApplicationFirstLaunchEvent();
  static BundleEvent<>& OnApplicationLaunchEvent();
  static BundleEvent<>& OnApplicationResumeEvent();
  static BundleEvent<const std::string&, const EventProperties*, const std::string&,
                     const std::vector<AnalyticsProvider>&>&
  OnTrackCustomEvent();
};

}  // namespace OrbGames::Bundles::Internal
