/*
 * Carries ad, progression and design events to the analytics service, holding them back until the
 * service is ready. The three Send methods wrap their arguments in one variant and pass it to
 * Send, which drops, queues or forwards it according to the shared wrapper state. Initialize
 * starts the service, whose ready callback runs OnServiceReady to empty the queue. The provider
 * sits in front: it listens to AnalyticsManager and turns its events into calls of the wrapper.
 * Refused consent closes both ends, since the wrapper disables itself and the provider
 * unsubscribes.
 */
#include "sdkbundle/ServiceAnalytics.h"

#include <cmath>
#include <variant>

#include "platform/core/Format.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "sdkbundle/AnalyticsManager.h"
#include "sdkbundle/OrbLog.h"

namespace OrbGames::Bundles::Internal {

using ll::sdk::AdAction;
using ll::sdk::AdType;
using ll::sdk::ProgressionStatus;

namespace {
struct AdEv {
  AdAction action;
  AdType type;
  std::string network, placement;
};
struct ProgressionEv {
  ProgressionStatus status;
  std::string name;
  std::optional<int32_t> score;
};
struct DesignEv {
  std::string name;
  std::optional<float> value;
};
using Body = std::variant<AdEv, ProgressionEv, DesignEv>;
// An event and when it happened (a queued one is sent later under its own time).
struct Event {
  Body body;
  // Filled in only for events that are queued; one sent at once goes out without a stamp.
  ll::sdk::EventStamp at;
};

// started means the service was asked to start, _isInitialized that it has reported ready; events
// queue in between and also before the start. _isDisabled outranks both and lasts until Reset.
struct WrapperState {
  bool _isInitialized{false};
  bool _isDisabled{false};
  bool started{false};
  std::deque<Event> QueuedEvents;
};
WrapperState& W() {
  static WrapperState s;
  static bool hooked = false;
  if (!hooked) {
    hooked = true;
    ll::RegisterReset([] { ServiceAnalyticsWrapper::Reset(); });
  }
  return s;
}

const char* kServiceObject = "ServiceAnalytics";

// The label for log lines only. A progression event gives its status name here, not its level.
std::string EventName(const Event& ev) {
  const Body& e = ev.body;
  if (auto* a = std::get_if<AdEv>(&e)) return a->placement;
  if (auto* p = std::get_if<ProgressionEv>(&e)) return ll::sdk::ProgressionStatusName(p->status);
  return std::get<DesignEv>(e).name;
}

void SendNow(const Event& ev, bool queued) {
  ll::sdk::AnalyticsService& service = ll::sdk::Analytics();
  OrbLog::Log(ServiceAnalyticsWrapper::TAG, "Sending event " + EventName(ev) + " to " + service.Name());
  // The stamp applies to the next event, so it must come directly before the send call below.
  if (queued) service.StampNextEvent(ev.at);
  const Body& e = ev.body;
  if (auto* a = std::get_if<AdEv>(&e)) {
    service.AdEvent(a->action, a->type, a->network, a->placement);
  } else if (auto* p = std::get_if<ProgressionEv>(&e)) {
    service.ProgressionEvent(p->status, p->name, p->score);
  } else if (auto* d = std::get_if<DesignEv>(&e)) {
    service.DesignEvent(d->name, d->value);
  }
}

void Send(Body body) {
  WrapperState& s = W();
  // Checked before the queue, so that nothing collects after a refusal.
  if (s._isDisabled) return;
  Event e{std::move(body), {}};
  if (s._isInitialized) {
    SendNow(e, false);
    return;
  }
  // Stamped on entry to the queue, so an event that waits two seconds still carries the time it
  // happened.
  e.at = ll::sdk::EventStamp::Now();
  OrbLog::Log(ServiceAnalyticsWrapper::TAG,
              ll::sdk::Analytics().Name() + " is not initialized yet; event " + EventName(e) + " is queued");
  s.QueuedEvents.push_back(std::move(e));
}
}  // namespace

// Without consent this disables the wrapper even if the service is already running. With consent
// only the first call has an effect, and consent given after a refusal does not start the service
// until Reset.
void ServiceAnalyticsWrapper::Initialize(bool consent, const SDKBundleSettings* settings) {
  WrapperState& s = W();
  if (!consent) {
    Disable();
    return;
  }
  if (s.started || s._isDisabled) return;
  s.started = true;
  ll::Scene& scene = ll::Scene::Main();
  // The service component is added only if the scene has none, so a component placed there
  // beforehand is used as it is.
  if (!scene.FindObjectOfType<ll::sdk::AnalyticsServiceComponent>()) {
    ll::GameObject* go = scene.CreateObject(kServiceObject);
    go->AddComponent<ll::sdk::AnalyticsServiceComponent>();
    // The object has to outlive scene changes, as the service is started only once.
    go->DontDestroyOnLoad();
  }
  ll::sdk::AnalyticsService& service = ll::sdk::Analytics();
  // Missing settings give empty keys rather than stopping the start.
  service.Initialize(settings ? settings->androidAnalyticsGameKey : std::string(),
                     settings ? settings->androidAnalyticsSecretKey : std::string(), AnalyticsUserIdHelper::GetUserId(),
                     [] { OnServiceReady(); });
  OrbLog::Log("OrbSDKBundle", "Initializing " + service.Name());
}

void ServiceAnalyticsWrapper::OnServiceReady() {
  WrapperState& s = W();
  // A ready report that arrives after a refusal, or a second one, must not send anything.
  if (s._isDisabled || s._isInitialized) return;
  OrbLog::Log(TAG, ll::sdk::Analytics().Name() + " initialized with " +
                       ll::ToText(static_cast<int64_t>(s.QueuedEvents.size())) + " pending events");
  // Set before the loop, so an event raised while the queue is being sent goes out directly
  // instead of joining the queue.
  s._isInitialized = true;
  while (!s.QueuedEvents.empty()) {
    // Moved out and popped before sending, so the loop holds no reference into the queue during
    // the service call.
    Event e = std::move(s.QueuedEvents.front());
    s.QueuedEvents.pop_front();
    SendNow(e, true);
  }
}

void ServiceAnalyticsWrapper::Disable() {
  WrapperState& s = W();
  OrbLog::LogW(TAG, ll::sdk::Analytics().Name() + " is disabled: no user consent");
  s._isDisabled = true;
  // Events gathered before the answer on consent are discarded unsent.
  s.QueuedEvents.clear();
}

void ServiceAnalyticsWrapper::SendAdEvent(AdAction action, AdType type, const std::string& network,
                                          const std::string& placement) {
  Send(AdEv{action, type, network, placement});
}
void ServiceAnalyticsWrapper::SendProgressionEvent(ProgressionStatus status, const std::string& name,
                                                   std::optional<int32_t> score) {
  Send(ProgressionEv{status, name, score});
}
void ServiceAnalyticsWrapper::SendDesignEvent(const std::string& name, std::optional<float> value) {
  Send(DesignEv{name, value});
}

bool ServiceAnalyticsWrapper::IsInitialized() { return W()._isInitialized; }
bool ServiceAnalyticsWrapper::IsDisabled() { return W()._isDisabled; }
size_t ServiceAnalyticsWrapper::QueuedCount() { return W().QueuedEvents.size(); }
// Replaces the whole state, so started and _isDisabled are cleared as well and Initialize works
// again.
void ServiceAnalyticsWrapper::Reset() { W() = WrapperState{}; }

// ---- provider ----

ServiceAnalyticsProvider::ServiceAnalyticsProvider() {
  // The ids returned by Add are kept because Unsubscribe needs them to remove these handlers.
  m_started = AnalyticsManager::OnGameStartedEvent().Add([](const std::string& level, const EventProperties*) {
    ServiceAnalyticsWrapper::SendProgressionEvent(ProgressionStatus::Start, level, std::nullopt);
  });
  m_finished = AnalyticsManager::OnGameFinishedEvent().Add(
      [](bool complete, float score, const std::string& level, const EventProperties*) {
        // Converting a float outside the int32_t range is undefined, so the bound 2.1e9 stays just
        // below the largest value, 2147483647. A score of 12.9 is sent as 12; 3e9, infinity or NaN
        // is sent as 0.
        const int32_t s = std::isfinite(score) && std::fabs(score) < 2.1e9f ? static_cast<int32_t>(score) : 0;
        ServiceAnalyticsWrapper::SendProgressionEvent(complete ? ProgressionStatus::Complete : ProgressionStatus::Fail,
                                                      level, s);
      });
  m_custom =
      AnalyticsManager::OnTrackCustomEvent().Add([](const std::string& name, const EventProperties*, const std::string&,
                                                    const std::vector<AnalyticsProvider>& providers) {
        // Only events addressed to this service are passed on, and the return sends them once even
        // if the list names it twice. Properties and type are not forwarded.
        for (AnalyticsProvider p : providers) {
          if (p == AnalyticsProvider::ServiceAnalytics) {
            ServiceAnalyticsWrapper::SendDesignEvent(name);
            return;
          }
        }
      });
}

void ServiceAnalyticsProvider::Unsubscribe() {
  AnalyticsManager::OnGameStartedEvent().Remove(m_started);
  AnalyticsManager::OnGameFinishedEvent().Remove(m_finished);
  AnalyticsManager::OnTrackCustomEvent().Remove(m_custom);
}

void ServiceAnalyticsProvider::Initialize(bool consent, const SDKBundleSettings* settings) {
  ServiceAnalyticsWrapper::Initialize(consent, settings);
  // The wrapper would drop the events anyway; leaving the manager also spares the handler calls.
  if (!consent) Unsubscribe();
}

}  // namespace OrbGames::Bundles::Internal
