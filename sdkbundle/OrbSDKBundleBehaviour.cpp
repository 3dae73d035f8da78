/*
 * Brings the bundle up from one scene component and drops its pause listener when that component
 * is destroyed. Awake finishes its checks before it claims the instance slot, so a rejected object
 * starts nothing and holds no listener. Once the slot is taken, the log comes first, then
 * analytics, then the ad hook, and last the listener that reports resumes to analytics.
 */
#include "sdkbundle/OrbSDKBundleBehaviour.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "platform/sdk/AppPause.h"
#include "sdkbundle/AdsHandler.h"
#include "sdkbundle/AnalyticsManager.h"
#include "sdkbundle/BundleRoutineRunner.h"
#include "sdkbundle/SDKBundle.h"

namespace OrbGames::Bundles::Internal {
namespace {
ll::Ref<OrbSDKBundleBehaviour>& Slot() {
  static ll::Ref<OrbSDKBundleBehaviour> instance;
  return instance;
}
}  // namespace

OrbSDKBundleBehaviour* OrbSDKBundleBehaviour::Instance() { return Slot().get(); }

void OrbSDKBundleBehaviour::ReadFields(const ll::FieldReader& f) {
  std::string level;
  f.Read("logLevel", level);
  if (level == "ERROR") {
    logLevel = OrbLogLevel::ERROR;
  } else if (level == "WARNING") {
    logLevel = OrbLogLevel::WARNING;
  } else if (level == "DEBUG" || level.empty()) {
    logLevel = OrbLogLevel::DEBUG;
  } else {
    // Nothing is assigned here: a fresh component already holds DEBUG from the member's
    // initializer.
    OrbLog::LogW(TAG, "logLevel must be ERROR, WARNING or DEBUG; DEBUG is used");
  }
}

void OrbSDKBundleBehaviour::Awake() {
  // 1.
  if (GetGameObject().Parent() != nullptr) {
    OrbLog::LogE(TAG, "The OrbSDKBundle object has to be at the root level of the scene.");
    return;
  }
  // 2.
  const SDKBundleSettings* settings = SDKBundle::GetSettings();
  if (!settings) {
    OrbLog::LogE(TAG, "Can't find OrbSDKBundle Settings file.");
    return;
  }
  // 3.
  if (OrbSDKBundleBehaviour* other = Instance(); other && other != this) {
    // A second copy, such as one from loading the scene again, goes before it can start analytics
    // or ads twice.
    ll::Scene::Main().Destroy(&GetGameObject());
    return;
  }
  Slot() = this;
  // The runner shares this object, so it survives scene loads too, and
  // BundleRoutineRunner::Instance() can find it instead of creating another object.
  if (!GetGameObject().GetComponent<BundleRoutineRunner>()) GetGameObject().AddComponent<BundleRoutineRunner>();
  GetGameObject().DontDestroyOnLoad();
  // 4.
  OrbLog::Initialize(logLevel);
  // 5.
  AnalyticsManager::Initialize(settings, true);
  OrbLog::Log(TAG, "Initializing Analytics");
  // 6.
  if (SDKBundle::IsEnableAdNetwork()) SDKBundle::RunAdsInitHook();
  OrbLog::Log(TAG, "Initializing Ad");
  // 7.
  ll::Ref<OrbSDKBundleBehaviour> self(this);
  // The callback holds a Ref and tests it at each call, rather than relying on a raw pointer.
  m_pauseListener = ll::sdk::AddPauseListener([self](bool paused) {
    if (OrbSDKBundleBehaviour* b = self.get()) b->OnApplicationPause(paused);
  });
}

void OrbSDKBundleBehaviour::OnDestroy() {
  // An id of 0 means no listener was added, as after an early return from Awake.
  if (m_pauseListener) ll::sdk::RemovePauseListener(m_pauseListener);
  m_pauseListener = 0;
}

void OrbSDKBundleBehaviour::OnApplicationPause(bool paused) {
  if (!paused) AnalyticsManager::OnApplicationResume();
}

// Component types of sdkbundle/ that templates may name.
void RegisterSDKBundleComponents() {
  ll::ComponentRegistry::Add<OrbSDKBundleBehaviour>("OrbSDKBundleBehaviour");
  ll::ComponentRegistry::Add<BundleRoutineRunner>("BundleRoutineRunner");
  ll::ComponentRegistry::Add<AdsHandler>("AdsHandler");
}

}  // namespace OrbGames::Bundles::Internal
