#include "ads/AdManager.h"

#include "frame/LocalSave.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/routine/RoutineRunner.h"
#include "platform/scene/GameObject.h"

namespace {
const char* TrueFalse(bool b) { return b ? "True" : "False"; }
}  // namespace

void AdManager::Init() {
  gameObject().DontDestroyOnLoad();
  m_isRemoveAD = LocalSave::GetInt(REMOVE_AD_KEY, -1) == 1;
  m_inited = true;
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

// The ad network is not wired yet: nothing is ever loaded.
bool AdManager::IsInterstitialADReady() const { return false; }

void AdManager::ShowShowInterstitialAD() {
  if (m_isRemoveAD || !isReadyInterTime) {
    ll::LogInfo(std::string("【Skip Inter! IsRemoveAD_") + TrueFalse(m_isRemoveAD) + ":InterTime_" +
                TrueFalse(isReadyInterTime));
    return;
  }
}

void AdManager::OnInterClose() { ResetInterTime(); }

bool AdManager::IsRewardADReady() const { return false; }

void AdManager::ShowRewardAD(const std::string& /*adName*/, std::function<void()> /*doneCallBack*/) {}

void AdManager::OnRVRewardUser() {}

bool AdManager::IsBannerADReady() const { return false; }
void AdManager::ShowBannerAD() {}
void AdManager::HideBannerAD() {}

void AdManager::Update() {
  if (m_isRemoveAD || isReadyInterTime) return;
  curInterTime += ll::Clock::Main().DeltaTime();
  if (curInterTime >= interTime) {
    curInterTime = 0.f;
    isReadyInterTime = true;
  }
}

std::string AdManager::DumpState() const { return {}; }

ll::Routine AdManager::DelayReward() {
  co_await delayRewardTime;
  if (rewardDoneCallBack) {
    auto cb = std::move(rewardDoneCallBack);
    rewardDoneCallBack = nullptr;
    cb();
  }
  ResetInterTime();
}
