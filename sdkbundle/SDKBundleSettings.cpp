/*
 * Turns the settings text into a struct, field by field, over the struct's defaults. Load fetches
 * the resource and hands its text to Parse; a bad document yields nothing, while a bad field costs
 * only that field. The field readers share one pattern: an absent key is silent, a wrong kind is
 * warned about, and the default stays in both cases.
 */
#include "sdkbundle/SDKBundleSettings.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/scene/Resources.h"
#include "platform/scene/TemplateJson.h"

namespace OrbGames::Bundles::Internal {

std::optional<SDKBundleSettings> SDKBundleSettings::Parse(std::string_view name, std::string_view text) {
  // Read under the bounds of a template (nesting, numbers), with the line of any problem.
  std::optional<nlohmann::json> parsed = ll::ParseBoundedJson(name, text);
  if (!parsed || !parsed->is_object()) {
    ll::LogError(std::string(name) + ": the SDK bundle settings are not a JSON object");
    return std::nullopt;
  }
  const nlohmann::json& j = *parsed;
  SDKBundleSettings s;
  auto wrong = [&](const char* key, const char* kind) {
    // The message names the key and the expected kind but not the value found, which keeps secret
    // keys out of this warning.
    ll::LogWarning(std::string(name) + ": " + key + " must be " + kind + "; the default is kept");
  };
  auto str = [&](const char* key, std::string& out) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (it->is_string()) {
      out = it->get<std::string>();
    } else {
      wrong(key, "a text");
    }
  };
  auto flag = [&](const char* key, bool& out) {
    auto it = j.find(key);
    if (it == j.end()) return;
    // No conversion is tried: 1 or "true" is not a boolean, so the flag keeps its default.
    if (it->is_boolean()) {
      out = it->get<bool>();
    } else {
      wrong(key, "true or false");
    }
  };
  str("androidAnalyticsGameKey", s.androidAnalyticsGameKey);
  str("androidAnalyticsSecretKey", s.androidAnalyticsSecretKey);
  str("iOSAnalyticsGameKey", s.iOSAnalyticsGameKey);
  str("iOSAnalyticsSecretKey", s.iOSAnalyticsSecretKey);
  str("socialAppId", s.socialAppId);
  flag("enableAdNetwork", s.enableAdNetwork);
  flag("enableTestmode", s.enableTestmode);
  if (auto it = j.find("interstitialIntervalTime"); it != j.end()) {
    // is_number comes first because get<double> throws on a text. 0 is accepted; -1 or "20" leaves
    // the default of 15 seconds in place.
    if (it->is_number() && std::isfinite(it->get<double>()) && it->get<double>() >= 0.0) {
      s.interstitialIntervalTime = it->get<float>();
    } else {
      wrong("interstitialIntervalTime", "a number of seconds, 0 or more");
    }
  }
  str("androidAdAppId", s.androidAdAppId);
  str("iOSAdAppId", s.iOSAdAppId);
  str("androidRewardAdUnitID", s.androidRewardAdUnitID);
  str("androidInterstitialAdUnitID", s.androidInterstitialAdUnitID);
  str("androidBannerAdUnitID", s.androidBannerAdUnitID);
  str("iOSRewardAdUnitID", s.iOSRewardAdUnitID);
  str("iOSInterstitialAdUnitID", s.iOSInterstitialAdUnitID);
  str("iOSBannerAdUnitID", s.iOSBannerAdUnitID);
  str("EditorIdfa", s.EditorIdfa);
  return s;
}

std::optional<SDKBundleSettings> SDKBundleSettings::Load() {
  auto text = ll::res::ReadText("SDKBundle/Settings", {".json"});
  // A missing resource returns nothing without a log line here, whereas text that is not an object
  // is logged by Parse.
  if (!text) return std::nullopt;
  return Parse("SDKBundle/Settings", *text);
}

}  // namespace OrbGames::Bundles::Internal
