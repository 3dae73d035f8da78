// The local house-ad network: an AdNetwork that serves the game's own ads, real enough to
// play with and to test against.
// - Settings from its own file "HouseAds/Settings" (resources/HouseAds/Settings.json): load
//   latency, fill rate, ad lengths, when the close button appears, the end card. A missing or
//   damaged file logs one line and keeps the built-in values (every request filled within a
//   second).
// - Latency, fill and ad length are game time drawn, at the moment of the request, from the
//   network's own random stream derived from the run's seed, so a seeded run repeats.
// - Callbacks go through one worker thread (FIFO) to the unit's listener; WaitDelivered is
//   the main thread's side of the hand-over (AdNetwork.h).
// - A full-screen ad is a UI tree on the top layer, drawn by the game's renderer:
//     HouseAds/FullScreen              the dark backdrop (takes every press)
//     HouseAds/FullScreen/imgPicture   the picture, HouseAds/FullScreen/txtAd "Ad"
//     HouseAds/FullScreen/txtCountdown seconds left, HouseAds/FullScreen/btnClose
//   The close button appears once the ad may be closed (closableAfter); a rewarded video
//   pays (UserEarnedReward) only when it runs to its end, then shows its end card for
//   endCardSeconds and closes itself; a press on btnClose closes it at once. An interstitial
//   closes itself at its end. Headless runs use the same objects; a script's
//   `click HouseAds/FullScreen/btnClose` closes the ad.
// - The banner is HouseAds/Banner, a strip of bannerHeight layout units along the bottom edge,
//   below the drag stick's area; a press on it is a Clicked callback.
// Main thread only, apart from the worker.
#pragma once
#include <memory>
#include <string>

#include "platform/scene/Component.h"
#include "platform/sdk/AdNetwork.h"

namespace ll::sdk {

struct HouseAdSettings {
  float latencyMin{0.2f};  // seconds of game time from Load to its callback
  float latencyMax{0.9f};
  float fillRate{1.f};  // chance that a load is filled (0..1)
  float rewardedLengthMin{6.f};
  float rewardedLengthMax{9.f};
  float interstitialLengthMin{4.f};
  float interstitialLengthMax{6.f};
  float closableAfter{2.f};    // seconds before the close button appears
  float endCardSeconds{1.5f};  // a rewarded video's end card, before it closes itself
  float initDelay{0.1f};       // seconds until the network reports it is initialised
  float bannerHeight{96.f};    // layout units (750-unit-wide reference)
  std::string noFillMessage{"No fill"};
};

// Reads the settings from the resource "HouseAds/Settings"; the built-in values (with one log
// line) when it is missing or damaged, each bad field logged and left at its value.
HouseAdSettings LoadHouseAdSettings();
// The same from text (`name` for the log lines).
HouseAdSettings ParseHouseAdSettings(std::string_view name, std::string_view text);

class HouseAdNetwork : public AdNetwork {
 public:
  // Settings from the file; the random stream from the run's seed (Random::Main().SeedValue()).
  HouseAdNetwork();
  explicit HouseAdNetwork(HouseAdSettings settings);
  ~HouseAdNetwork() override;
  HouseAdNetwork(const HouseAdNetwork&) = delete;
  HouseAdNetwork& operator=(const HouseAdNetwork&) = delete;

  std::string Name() const override { return "HouseAds"; }
  void Initialize(AdListener onComplete) override;
  std::unique_ptr<AdUnit> CreateAd(AdFormat format, const std::string& unitId) override;
  std::string TestUnitId(AdFormat format) const override;
  void OpenTestScreen() override;
  void WaitDelivered(double gameTime) override;

  // The settings in force (a test may change them between requests).
  HouseAdSettings& GetSettings();

  struct Core;  // settings, random stream, the worker and its queue (HouseAds.cpp)

 private:
  std::shared_ptr<Core> m_core;
};

// The component that runs one full-screen ad or the banner on screen (HouseAds.cpp).
class HouseAdView : public Component {
 public:
  LL_COMPONENT(HouseAdView)
  struct State;
  std::shared_ptr<State> state;
  void Update() override;
  std::string DumpState() const override;
  // The close button: the ad leaves the screen at once.
  void OnCloseClick();
  void OnBannerClick();
  // How long, after a full-screen ad closed by itself, an invisible pane still takes every
  // press: the finger that was on its way to the close button lands on nothing.
  static constexpr double kAfterCloseShield = 0.3;

 private:
  // Ends the ad; `byItself` (its time ran out) leaves the pane for kAfterCloseShield.
  void Close(bool byItself);
};

}  // namespace ll::sdk
