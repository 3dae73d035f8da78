/*
 * Holds the bundle's settings and the game's ad start-up hook in one function-local record, and
 * hands game events straight on to AnalyticsManager. A settings getter goes through OrDefaults to
 * GetSettings, which reads the asset on first use and answers from the record afterwards, so
 * callers need no load step. SetSettings and ReloadSettings work on the same record: one fills it,
 * the other marks it unread.
 */
#include "sdkbundle/SDKBundle.h"

#include "platform/scene/Scene.h"
#include "sdkbundle/AnalyticsManager.h"

using namespace OrbGames::Bundles::Internal;

namespace {
// A load that gave nothing is remembered too: loaded with empty settings means the asset was
// tried, so it is not read again on each call.
struct Cache {
  bool loaded{false};
  std::optional<SDKBundleSettings> settings;
  std::function<void()> adsInit;
};
Cache& C() {
  static Cache c;
  static bool hooked = false;
  // Registers the reset once, on the first access, however often the record is fetched.
  if (!hooked) {
    hooked = true;
    // A test reset loads the settings again; the start-up hook is the game's and stays.
    ll::RegisterReset([] {
      C().loaded = false;
      C().settings.reset();
    });
  }
  return c;
}
// Never null, so getters need no check. The reference may point into the cache, which SetSettings
// or ReloadSettings can empty; the getters copy their value out at once.
const SDKBundleSettings& OrDefaults() {
  static const SDKBundleSettings defaults;
  const SDKBundleSettings* s = SDKBundle::GetSettings();
  return s ? *s : defaults;
}
}  // namespace

const SDKBundle::Settings* SDKBundle::GetSettings() {
  Cache& c = C();
  if (!c.loaded) {
    // Set whatever Load returns, so a missing asset costs one read and not one per getter.
    c.loaded = true;
    c.settings = SDKBundleSettings::Load();
  }
  return c.settings ? &*c.settings : nullptr;
}

void SDKBundle::SetSettings(std::optional<Settings> settings) {
  Cache& c = C();
  // Needed even when settings is empty; otherwise the next GetSettings would read the asset and
  // undo the replacement.
  c.loaded = true;
  c.settings = std::move(settings);
}

void SDKBundle::ReloadSettings() {
  Cache& c = C();
  c.loaded = false;
  c.settings.reset();
}

void SDKBundle::OnGameStarted(const std::optional<std::string>& levelNumber) {
  AnalyticsManager::TrackGameStarted(levelNumber, nullptr);
}
void SDKBundle::OnGameStarted(const std::optional<std::string>& levelNumber, const EventProperties& eventProperties) {
  AnalyticsManager::TrackGameStarted(levelNumber, &eventProperties);
}
// The short forms report a score of 0 and no properties.
void SDKBundle::GameSuccess(const std::optional<std::string>& level) { OnGameFinished(true, 0.f, level, nullptr); }
void SDKBundle::GameFailed(const std::optional<std::string>& level) { OnGameFinished(false, 0.f, level, nullptr); }
void SDKBundle::GameFinished(bool success, const std::optional<std::string>& level) {
  OnGameFinished(success, 0.f, level, nullptr);
}
void SDKBundle::OnGameFinished(bool levelComplete, float score, const std::optional<std::string>& levelNumber,
                               const EventProperties* eventProperties) {
  AnalyticsManager::TrackGameFinished(levelComplete, score, levelNumber, eventProperties);
}
void SDKBundle::TrackCustomEvent(const std::string& eventName, const EventProperties* eventProperties,
                                 const std::string& type, const std::vector<AnalyticsProvider>* analyticsProviders) {
  AnalyticsManager::TrackCustomEvent(eventName, eventProperties, type, analyticsProviders);
}

float SDKBundle::GetInterIntervalTime() { return OrDefaults().interstitialIntervalTime; }
bool SDKBundle::IsEnableAdNetwork() { return OrDefaults().enableAdNetwork; }
bool SDKBundle::IsEnableTestMode() { return OrDefaults().enableTestmode; }
std::string SDKBundle::GetRewardUnitID() { return OrDefaults().androidRewardAdUnitID; }
std::string SDKBundle::GetInterUnitID() { return OrDefaults().androidInterstitialAdUnitID; }
std::string SDKBundle::GetBannerUnitID() { return OrDefaults().androidBannerAdUnitID; }

void SDKBundle::SetAdsInitHook(std::function<void()> hook) { C().adsInit = std::move(hook); }
void SDKBundle::RunAdsInitHook() {
  // Calling an empty std::function throws, so a game that registered no hook is passed over here.
  if (C().adsInit) C().adsInit();
}
