// A bundle test: a reset engine, bundle settings with the ad network on, the local house-ad
// network with fixed latency (so times are exact) and an analytics service that writes
// nowhere. Frames run with ll::RunFrame.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/Frame.h"
#include "platform/scene/Scene.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/HouseAds.h"
#include "sdkbundle/AdsHandler.h"
#include "sdkbundle/SDKBundle.h"
#include "tests/platform/SceneFixture.h"

namespace bundle_test {

using namespace OrbGames::Bundles::Internal;

inline ll::sdk::HouseAdSettings FixedHouseAds(float latency = 0.5f, float fill = 1.f) {
  ll::sdk::HouseAdSettings s;
  s.latencyMin = s.latencyMax = latency;
  s.fillRate = fill;
  s.rewardedLengthMin = s.rewardedLengthMax = 5.f;
  s.interstitialLengthMin = s.interstitialLengthMax = 3.f;
  s.closableAfter = 1.f;
  s.endCardSeconds = 1.f;
  s.initDelay = 0.1f;
  return s;
}

class BundleTest : public ll::test::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();  // a fresh memory store, clock and log state for each test
    ll::SetLogStderrEnabled(std::getenv("LL_TEST_LOG") != nullptr);
    ll::Random::Main().Seed(11);
    SDKBundleSettings s;
    s.enableAdNetwork = true;
    s.androidRewardAdUnitID = "unit/rewarded";
    s.androidInterstitialAdUnitID = "unit/interstitial";
    s.androidBannerAdUnitID = "unit/banner";
    SDKBundle::SetSettings(s);
    UseHouseAds(FixedHouseAds());
    ll::sdk::SetAnalytics(std::make_unique<ll::sdk::LocalAnalyticsService>("", 0.f));
  }
  void UseHouseAds(ll::sdk::HouseAdSettings s) {
    auto net = std::make_unique<ll::sdk::HouseAdNetwork>(std::move(s));
    house = net.get();
    ll::sdk::SetAds(std::move(net));
  }
  AdsHandler& Handler() { return *AdsHandler::Instance(); }
  void Frame(float dt = 0.1f) { ll::RunFrame(dt); }
  void RunFor(float seconds, float dt = 0.1f) {
    const double end = ll::Clock::Main().Time() + seconds - dt * 0.5;
    while (ll::Clock::Main().Time() < end) Frame(dt);
  }
  bool RunUntil(const std::function<bool()>& done, float maxSeconds, float dt = 0.1f) {
    const double end = ll::Clock::Main().Time() + maxSeconds;
    while (!done() && ll::Clock::Main().Time() < end) Frame(dt);
    return done();
  }
  double Now() const { return ll::Clock::Main().Time(); }

  ll::sdk::HouseAdNetwork* house{nullptr};
};

}  // namespace bundle_test
