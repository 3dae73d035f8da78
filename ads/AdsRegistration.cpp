#include "ads/AdManager.h"
#include "frame/Registration.h"
#include "platform/scene/Template.h"
#include "sdkbundle/OrbSDKBundleBehaviour.h"
#include "sdkbundle/SDKBundle.h"

// Component types of ads/ and of the SDK bundle that templates may name, and the bundle's
// start-up hook: it initialises the ad policy when the settings enable the ad network.
void RegisterAdsComponents() {
  OrbGames::Bundles::Internal::RegisterSDKBundleComponents();
  ll::ComponentRegistry::Add<AdManager>("AdManager");
  SDKBundle::SetAdsInitHook([] { AdManager::Instance()->Init(); });
}
