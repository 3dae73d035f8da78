// The analytics path of the bundle to the analytics service SDK (platform/sdk/Analytics.h).
// - ServiceAnalyticsWrapper (static): starts the service and queues every event (ad,
//   progression, design) until the service reports ready, then sends the queue in order;
//   after a refusal of consent it drops events. The service becomes ready a short while after
//   it is started, so the queue is used at every start.
// - ServiceAnalyticsProvider: turns the AnalyticsManager's game-started, game-finished and
//   custom events into progression and design events.
// Main thread only.
#pragma once
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/Analytics.h"
#include "sdkbundle/SDKBundle.h"

namespace OrbGames::Bundles::Internal {

class ServiceAnalyticsWrapper {
 public:
  static constexpr const char* TAG = "ServiceAnalyticsWrapper";
  // With consent: starts the service on its scene object; the queue goes out once it is ready.
  // Without: Disable.
  static void Initialize(bool consent, const SDKBundleSettings* settings);
  static void Disable();
  static void SendAdEvent(ll::sdk::AdAction action, ll::sdk::AdType type, const std::string& network,
                          const std::string& placement);
  static void SendProgressionEvent(ll::sdk::ProgressionStatus status, const std::string& name,
                                   std::optional<int32_t> score);
  static void SendDesignEvent(const std::string& name, std::optional<float> value = std::nullopt);

  static bool IsInitialized();
  static bool IsDisabled();
  static size_t QueuedCount();
  // Back to pending with an empty queue (a test reset does it too).
  static void Reset();

 private:
  static void OnServiceReady();
};

class ServiceAnalyticsProvider {
 public:
  ServiceAnalyticsProvider();
  ~ServiceAnalyticsProvider() = default;
  ServiceAnalyticsProvider(const ServiceAnalyticsProvider&) = delete;
  ServiceAnalyticsProvider& operator=(const ServiceAnalyticsProvider&) = delete;
  // Starts the wrapper; without consent the provider leaves the manager's events.
  void Initialize(bool consent, const SDKBundleSettings* settings);
  void Unsubscribe();

 private:
  int m_started{0}, m_finished{0}, m_custom{0};
};

}  // namespace OrbGames::Bundles::Internal
