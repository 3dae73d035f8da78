// SDKBundle: the static facade of the SDK bundle, the reusable layer between a game and the
// ad network, analytics and social SDKs (platform/sdk). It caches the settings asset, reports
// game starts and ends to analytics, and runs the start-up hook of the game's ad policy.
// The bundle includes nothing of the game: the game registers its ad manager's Init with
// SetAdsInitHook, and the start-up component (OrbSDKBundleBehaviour) calls it when the
// settings enable the ad network. Main thread only.
#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "sdkbundle/SDKBundleSettings.h"

namespace OrbGames::Bundles::Internal {
enum class AnalyticsProvider : int { OrbAnalytics = 0, ServiceAnalytics = 1 };
using EventProperties = std::map<std::string, std::string>;
}  // namespace OrbGames::Bundles::Internal

class SDKBundle {
 public:
  using Settings = OrbGames::Bundles::Internal::SDKBundleSettings;
  using EventProperties = OrbGames::Bundles::Internal::EventProperties;
  using AnalyticsProvider = OrbGames::Bundles::Internal::AnalyticsProvider;

  static constexpr const char* Version = "1.0.4";
  static constexpr const char* SETTING_RESOURCES_PATH = "SDKBundle/Settings";

  // The settings asset, loaded on first use; nullptr when it is missing or damaged.
  static const Settings* GetSettings();
  // Replaces the cached settings (tests); nothing: as if the asset were missing.
  static void SetSettings(std::optional<Settings> settings);
  // Drops the cache: the asset is read again on next use.
  static void ReloadSettings();

  static void OnGameStarted(const std::optional<std::string>& levelNumber = std::nullopt);
  static void OnGameStarted(const std::optional<std::string>& levelNumber, const EventProperties& eventProperties);
  static void GameSuccess(const std::optional<std::string>& level);
  static void GameFailed(const std::optional<std::string>& level);
  static void GameFinished(bool success, const std::optional<std::string>& level);
  static void OnGameFinished(bool levelComplete, float score, const std::optional<std::string>& levelNumber,
                             const EventProperties* eventProperties);
  static void TrackCustomEvent(const std::string& eventName, const EventProperties* eventProperties,
                               const std::string& type, const std::vector<AnalyticsProvider>* analyticsProviders);

  // Settings reads; the defaults of the settings when the asset is missing.
  static float GetInterIntervalTime();
  static bool IsEnableAdNetwork();
  static bool IsEnableTestMode();
  static std::string GetRewardUnitID();
  static std::string GetInterUnitID();
  static std::string GetBannerUnitID();

  // The game's ad policy start-up (AdManager.Init), called by the bundle's start-up.
  static void SetAdsInitHook(std::function<void()> hook);
  static void RunAdsInitHook();
};
