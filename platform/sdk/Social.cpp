/*
 * Keeps one process-wide social SDK object, made as the local logging one on first use and dropped
 * by the scene reset.
 */
#include "platform/sdk/Social.h"

#include "platform/core/Log.h"
#include "platform/scene/Scene.h"

namespace ll::sdk {

void LocalSocialSdk::Initialize(const std::string& appId) {
  m_initialized = true;
  LogInfo("Social SDK initialized" + (appId.empty() ? std::string(" (no application id)") : " for " + appId));
}

namespace {
std::unique_ptr<SocialSdk>& Slot() {
  static std::unique_ptr<SocialSdk> sdk;
  return sdk;
}
}  // namespace

SocialSdk& Social() {
  static bool resetHooked = false;
  if (!resetHooked) {
    resetHooked = true;
    RegisterReset([] { Slot().reset(); });
  }
  if (!Slot()) Slot() = std::make_unique<LocalSocialSdk>();
  return *Slot();
}

void SetSocial(std::unique_ptr<SocialSdk> sdk) {
  // Called first so that the reset hook is registered even when a replacement is installed before
  // any other use.
  Social();
  Slot() = std::move(sdk);
}

}  // namespace ll::sdk
