// AdsHandler: the bundle's advertisement facade over the ad network SDK (platform/sdk). It
// initialises the network, owns the three ad objects (rewarded video, interstitial, banner at
// the bottom), paces and retries their loads (WaitRequest), reports every ad event to
// analytics and raises its own events for the game.
//
// Threads: the network calls the ad objects' listeners on its worker thread; the listeners only
// post to a MainThreadQueue, which Update pumps at the frame each callback is due. Every
// handler and every event raised here therefore runs on the main thread.
//
// One component per scene ("AdsHandler", created on first use, kept across scene loads).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/routine/Routine.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/Analytics.h"
#include "sdkbundle/BundleComponent.h"
#include "sdkbundle/BundleEvent.h"
#include "sdkbundle/MainThreadQueue.h"
#include "sdkbundle/WaitRequest.h"

namespace OrbGames::Bundles::Internal {

class AdsHandler : public BundleSingletonComponent<AdsHandler> {
 public:
  LL_COMPONENT(AdsHandler)
  static constexpr const char* kObjectName = "AdsHandler";
  // The ad network's name: the network of every ad event sent to analytics.
  static constexpr const char* SDK_NAME = "HouseAds";

  AdsHandler();
  ~AdsHandler() override;

  void Init();
  bool IsInitSuccess() const { return isInitSuccess; }

  bool IsInterstitialADReady() const;
  bool IsRewardADReady() const;
  void ShowInterstitialAD();
  void ShowRewardAD();
  void ShowBanner();
  void HideBanner();
  void LoadInterAD();
  void LoadRewardAD();
  void LoadBenner();

  bool IsReadyRequest(RequestType type) const;
  void AddRequestDelayTime(RequestType type);
  void AddRequestFailTime(RequestType type);
  void RemoveRequestFailTime(RequestType type);
  // The pacing record of a kind; nullptr before Init.
  const WaitRequest* GetWaitRequest(RequestType type) const;

  // Releases the network's callbacks due this frame, then lowers the waits.
  void Update() override;
  std::string DumpState() const override;

  // Handlers that ran off the main thread (always 0: they are reached through the queue).
  int OffMainThreadCalls() const { return m_offMainThread; }
  MainThreadQueue& Queue() { return *m_queue; }

  // Configured and test unit ids.
  std::string rewardId, interId, bannerId;
  std::string testRewardId, testInterId, testBannerId;

  bool IsBannerLoad{false};
  bool isWaitShowBanner{false};

  BundleEvent<> OnADInitEvent, OnInterLoadFailEvent, OnInterLoadSucceedEvent, OnInterShownEvent, OnInterCloseEvent,
      OnRVLoadSucceedEvent, OnRVLoadFailedEvent, OnRVShownEvent, OnRVCloseEvent, OnRVRewardUserEvent,
      OnRVFailedToShowEvent, OnBannerLoadSucceedEvent, OnBannerLoadFailEvent, OnBannerClickEvent, OnBannerShownEvent,
      OnBannerCloseEvent;

 protected:
  void OnSingletonAwake() override;

 private:
  void OnNetworkInitialized();
  void Dispatch(ll::sdk::AdFormat format, const ll::sdk::AdCallback& cb);
  void Attach(ll::sdk::AdUnit& unit);
  ll::Routine LoadRoutine(RequestType type);
  void StartLoad(RequestType type);
  void SendAd(ll::sdk::AdAction action, ll::sdk::AdType type, const std::string& placement);
  WaitRequest* Wait(RequestType type);
  void CheckMainThread(const char* handler);

  // Ad network handlers, in the order of the network's events.
  void HandleOnAdLoaded();
  void HandleOnAdFailedToLoad(const std::string& message);
  void HandleOnAdOpened();
  void HandleAdClosed();
  void HandleRewardedAdLoaded();
  void HandleRewardedAdFailedToLoad(const std::string& message);
  void HandleRewardedAdOpening();
  void HandleRewardedAdFailedToShow(const std::string& message);
  void HandleRewardedAdClosed();
  void HandleUserEarnedReward();
  void HandleBannerAdLoaded();
  void HandleFailedToReceiveAd(const std::string& message);
  void HandleBannerAdOpened();
  void HandleBannerAdClosed();

  std::shared_ptr<MainThreadQueue> m_queue;
  std::unique_ptr<ll::sdk::AdUnit> rewardedAd, interAd, bannerAD;
  std::vector<WaitRequest> waitRequestList;
  ll::RoutineHandle CoLoadInter, CoLoadReward, CoLoadBanner;
  bool isInitSuccess{false};
  bool m_initStarted{false};
  int m_offMainThread{0};
};

}  // namespace OrbGames::Bundles::Internal
