// SDKBundleSettings: the bundle's configuration, content of the build, read from the resource
// "SDKBundle/Settings" (resources/SDKBundle/Settings.json). Field names in the file are the
// member names below; a field that is absent or of the wrong kind keeps its default (a
// wrong kind is logged). The secret keys are never logged. Main thread only.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace OrbGames::Bundles::Internal {

struct SDKBundleSettings {
  // Analytics service keys, one pair per mobile platform (the first pair serves this build).
  std::string androidAnalyticsGameKey, androidAnalyticsSecretKey;
  std::string iOSAnalyticsGameKey, iOSAnalyticsSecretKey;
  std::string socialAppId;
  bool enableAdNetwork{false};  // IsEnableAdNetwork
  bool enableTestmode{false};   // the network's test units and its test screen
  float interstitialIntervalTime{15.f};
  std::string androidAdAppId, iOSAdAppId;
  std::string androidRewardAdUnitID, androidInterstitialAdUnitID, androidBannerAdUnitID;
  std::string iOSRewardAdUnitID, iOSInterstitialAdUnitID, iOSBannerAdUnitID;
  std::string EditorIdfa;

  // Nothing when the text is not a JSON object (logged under `name`).
  static std::optional<SDKBundleSettings> Parse(std::string_view name, std::string_view text);
  // Reads "SDKBundle/Settings"; nothing when it is missing or not an object.
  static std::optional<SDKBundleSettings> Load();
};

}  // namespace OrbGames::Bundles::Internal
