/*
 * Counts game time toward the next interstitial in Update and spends that readiness in
 * ShowShowInterstitialAD. Init hooks the handler's close and reward events; both lead to
 * ResetInterTime, so the pause is counted anew after an ad. Between ShowRewardAD and the reward
 * event, the placement name and the callback wait in AdName and rewardDoneCallBack. The removal
 * flag stops the interstitial path only: rewarded videos and banners do not look at it.
 */
#include "ads/AdManager.h"

#include <cmath>

#include "frame/LocalSave.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/routine/RoutineRunner.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Template.h"
#include "sdkbundle/AdsHandler.h"
#include "sdkbundle/SDKBundle.h"
#include "sdkbundle/ServiceAnalytics.h"

using OrbGames::Bundles::Internal::AdsHandler;
using OrbGames::Bundles::Internal::ServiceAnalyticsWrapper;

namespace {
const char* TrueFalse(bool b) { return b ? "True" : "False"; }
// The handler once Init made it; queries before that report nothing loaded.
AdsHandler* Handler(bool inited) { return inited ? AdsHandler::Existing() : nullptr; }
}  // namespace

LL_STORED_KEYS(AdManager::REMOVE_AD_KEY)

// REMOVE_NO_KEY is read and written through LocalSave, not a Persisted<bool>: it is stored as
// 1 or −1, not with the bool encoding (1 or 0).
void AdManager::Init() {
  if (m_inited) return;
  m_inited = true;
  GetGameObject().DontDestroyOnLoad();
  // The first count starts ahead by this interval instead of at 0: with 10 returned and interTime
  // at 15, the first interstitial is due after 5 s.
  curInterTime = SDKBundle::GetInterIntervalTime();
  m_isRemoveAD = LocalSave::GetInt(REMOVE_AD_KEY, -1) == 1;
  AdsHandler* handler = AdsHandler::Instance();
  ll::Ref<AdManager> self(this);
  m_interCloseSub = handler->OnInterCloseEvent.Add([self] {
    if (AdManager* m = self.get()) m->OnInterClose();
  });
  m_rewardSub = handler->OnRVRewardUserEvent.Add([self] {
    if (AdManager* m = self.get()) m->OnRVRewardUser();
  });
  // Called last, so that an event raised while the handler starts finds both subscriptions in
  // place.
  handler->Init();
}

void AdManager::OnDestroy() {
  if (AdsHandler* handler = Handler(m_inited)) {
    handler->OnInterCloseEvent.Remove(m_interCloseSub);
    handler->OnRVRewardUserEvent.Remove(m_rewardSub);
  }
}

void AdManager::SetIsRemoveAD(bool value) {
  m_isRemoveAD = value;
  LocalSave::SetInt(REMOVE_AD_KEY, value ? 1 : -1);
}

void AdManager::RemoveAds() {
  SetIsRemoveAD(true);
  ll::LogInfo("【Remove Inter AD Success!");
}

void AdManager::ResetInterTime() {
  curInterTime = 0.f;
  isReadyInterTime = false;
}

bool AdManager::IsInterstitialADReady() const {
  AdsHandler* h = Handler(m_inited);
  return h && h->IsInterstitialADReady();
}

void AdManager::ShowShowInterstitialAD() {
  if (m_isRemoveAD || !isReadyInterTime) {
    ll::LogInfo(std::string("【Skip Inter! IsRemoveAD_") + TrueFalse(m_isRemoveAD) + ":InterTime_" +
                TrueFalse(isReadyInterTime));
    return;
  }
  AdsHandler* h = Handler(m_inited);
  if (!h || !h->IsInterstitialADReady()) return;  // stays ready for the next call
  h->ShowInterstitialAD();
  // The pause restarts here and again in OnInterClose, so the time the ad stays open does not
  // count toward the next one.
  ResetInterTime();
}

void AdManager::OnInterClose() { ResetInterTime(); }

bool AdManager::IsRewardADReady() const {
  AdsHandler* h = Handler(m_inited);
  return h && h->IsRewardADReady();
}

void AdManager::ShowRewardAD(const std::string& adName, std::function<void()> doneCallBack) {
  AdsHandler* h = Handler(m_inited);
  if (!h || !h->IsRewardADReady()) return;
  // Both are stored before the video starts, because the reward event reads them. There is one
  // slot for each: a second call before the reward replaces the first name and callback.
  AdName = adName;
  rewardDoneCallBack = std::move(doneCallBack);
  ServiceAnalyticsWrapper::SendAdEvent(ll::sdk::AdAction::Show, ll::sdk::AdType::RewardedVideo, AdsHandler::SDK_NAME,
                                       "ad_" + adName + "_Reward_Showed");
  h->ShowRewardAD();
}

void AdManager::OnRVRewardUser() {
  ServiceAnalyticsWrapper::SendDesignEvent("ad_" + AdName + "_Reward_Done");
  AdName.clear();
  ll::RoutineRunner::Main().Start(DelayReward(), "DelayReward", ll::Ref<ll::Object>(&GetGameObject()));
}

bool AdManager::IsBannerADReady() const {
  AdsHandler* h = Handler(m_inited);
  return h && h->IsBannerLoad;
}

void AdManager::ShowBannerAD() {
  if (AdsHandler* h = Handler(m_inited)) h->ShowBanner();
}

void AdManager::HideBannerAD() {
  if (AdsHandler* h = Handler(m_inited)) h->HideBanner();
}

void AdManager::Update() {
  if (m_isRemoveAD || isReadyInterTime) return;
  curInterTime += ll::Clock::Main().DeltaTime();
  if (curInterTime >= interTime) {
    // While ready, Update returns early and the count rests at 0, so waiting longer does not save
    // up a second interstitial.
    curInterTime = 0.f;
    isReadyInterTime = true;
  }
}

void AdManager::ReadFields(const ll::FieldReader& f) {
  float t = interTime;
  f.Read("interTime", t);
  // NaN, infinity and negative values leave interTime as it was. 0 passes and makes an
  // interstitial due on the next counted frame.
  if (std::isfinite(t) && t >= 0.f) {
    interTime = t;
  } else {
    ll::LogWarning("AdManager: interTime must be seconds, 0 or more; 15 is kept");
  }
}

std::string AdManager::DumpState() const {
  if (!m_inited) return {};
  return std::string("inter=") + (isReadyInterTime ? "ready" : "counting") + (m_isRemoveAD ? " removed" : "");
}

ll::Routine AdManager::DelayReward() {
  co_await delayRewardTime;
  if (rewardDoneCallBack) {
    // Moved out and emptied before the call, since the callback may itself call ShowRewardAD and
    // store a new one, which clearing afterwards would lose.
    auto cb = std::move(rewardDoneCallBack);
    rewardDoneCallBack = nullptr;
    cb();
  }
  ResetInterTime();
}
