// OrbSDKBundleBehaviour: the SDK bundle's start-up component, placed by the scene content on a
// root object ("OrbSDKBundle" in Scenes/Main). At creation it checks that it is at the root and
// that the settings exist, becomes the one instance (adding the bundle's routine runner and
// surviving scene loads), starts the log, analytics (with the social SDK) and, when the
// settings enable the ad network, the game's ad policy through SDKBundle's start-up hook. A
// return from pause (the window restored or focused again) is reported to analytics.
// Main thread only.
#pragma once
#include "platform/scene/Component.h"
#include "sdkbundle/OrbLog.h"

namespace OrbGames::Bundles::Internal {

class OrbSDKBundleBehaviour : public ll::Component {
 public:
  LL_COMPONENT(OrbSDKBundleBehaviour)
  static constexpr const char* TAG = "OrbSDKBundle";
  static OrbSDKBundleBehaviour* Instance();

  OrbLogLevel logLevel{OrbLogLevel::DEBUG};

  void Awake() override;
  void OnDestroy() override;
  // Template field "logLevel": "ERROR", "WARNING" or "DEBUG".
  void ReadFields(const ll::FieldReader& f) override;
  // The application paused (true) or came back (false).
  void OnApplicationPause(bool paused);

 private:
  int m_pauseListener{0};
};

}  // namespace OrbGames::Bundles::Internal

namespace OrbGames::Bundles::Internal {
// Registers the bundle's component types with the template registry.
void RegisterSDKBundleComponents();
}  // namespace OrbGames::Bundles::Internal
