// AdManager: the game's advertisement policy over the ads handler of the SDK bundle.
// - Interstitials are paced: at least interTime (15 s) of game time between one interstitial
//   (shown or closed) or paid reward and the next; the stored flag "REMOVE_NO_KEY" (1: off,
//   -1 or absent: on) switches them off for good.
// - Rewarded videos carry a placement name for analytics ("ad_" + name + "_Reward_Showed" /
//   "_Reward_Done") and a callback paid 0.1 s of game time after the network's reward event.
// - Banner requests pass through.
// One component per scene ("AdManager", created on first use), initialised by the SDK
// bundle's start-up when the ad network is enabled; without Init every "ready" query is false,
// so nothing is shown and nothing is paid. Main thread only: the network's callbacks reach the
// handlers through the bundle's main-thread queue.
#pragma once
#include <functional>
#include <string>

#include "frame/LocalSave.h"
#include "frame/Singleton.h"
#include "platform/routine/Routine.h"

class AdManager : public SingletonComponent<AdManager> {
 public:
  // 1 when the player removed the ads, −1 (the default) when not.
  static constexpr ll::StoredKey REMOVE_AD_KEY{"REMOVE_NO_KEY", ll::StoredType::Integer, -1, -1, 1};

  // Survives scene loads; pacing from the bundle's interstitial interval; reads the flag;
  // subscribes to the handler's interstitial-closed and reward events; initialises the handler.
  void Init();
  bool IsInited() const { return m_inited; }

  // The stored removal flag (true exactly when "REMOVE_NO_KEY" holds 1).
  bool IsRemoveAD() const { return m_isRemoveAD; }
  // Stores the flag: 1 for true, -1 for false.
  void SetIsRemoveAD(bool value);
  // Switches interstitials off for good and logs it.
  void RemoveAds();
  // Restarts the interstitial pause at 0.
  void ResetInterTime();

  bool IsInterstitialADReady() const;
  // Shows a loaded interstitial when the pacing allows it, else logs the skip line.
  void ShowShowInterstitialAD();
  // Handler of the interstitial-closed event: ResetInterTime.
  void OnInterClose();

  bool IsRewardADReady() const;
  // Starts a rewarded video under the placement `adName`; `doneCallBack` runs 0.1 s after the
  // reward event. Nothing (and the callback is dropped) when no video is loaded.
  void ShowRewardAD(const std::string& adName, std::function<void()> doneCallBack);
  // Handler of the user-earned-reward event.
  void OnRVRewardUser();

  bool IsBannerADReady() const;
  void ShowBannerAD();
  void HideBannerAD();

  // The interstitial pacing, every frame.
  void Update() override;
  void OnDestroy() override;
  // Template field "interTime" (seconds, 0 or more): a scene may place the component with its
  // own pause; created by Instance it is 15.
  void ReadFields(const ll::FieldReader& f) override;
  std::string DumpState() const override;

  float interTime{15.f};
  float curInterTime{0.f};
  bool isReadyInterTime{false};
  std::string AdName;
  std::function<void()> rewardDoneCallBack;
  ll::WaitSeconds delayRewardTime{0.1f};

 private:
  ll::Routine DelayReward();
  bool m_isRemoveAD{false};
  bool m_inited{false};
  int m_interCloseSub{0};
  int m_rewardSub{0};
};
