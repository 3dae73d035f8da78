/*
 * Keeps the game's play counters in the preference store and passes game, launch and custom events
 * on to subscribers. The Track methods first update the stored values through
 * AnalyticsStorageHelper, then invoke the matching events, so a subscriber reads the new numbers.
 * The events, the provider and the game-started flag live in one ManagerState, created on first
 * use and freed by Reset; the stored values outlive it.
 */
#include "sdkbundle/AnalyticsManager.h"

#include <climits>
#include <memory>
#include <random>

#include "platform/core/Random.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/Scene.h"
#include "platform/sdk/Social.h"
#include "sdkbundle/OrbLog.h"
#include "sdkbundle/ServiceAnalytics.h"

namespace OrbGames::Bundles::Internal {

// ---- stored values ----

LL_STORED_KEYS(AnalyticsStorageHelper::GAME_COUNT_KEY, AnalyticsStorageHelper::SUCCESSFUL_GAME_COUNT_KEY,
               AnalyticsStorageHelper::LEVEL_KEY, AnalyticsStorageHelper::HIGH_SCORE_KEY,
               AnalyticsStorageHelper::APP_LAUNCH_COUNT_KEY, AnalyticsStorageHelper::FS_SHOWN_COUNT_KEY,
               AnalyticsStorageHelper::RV_SHOWN_COUNT_KEY, AnalyticsUserIdHelper::USER_ID_KEY,
               AnalyticsEnvironment::ANALYTICS_SERVER, AnalyticsEnvironment::REMOTE_CONFIG_SERVER)

// The bundle sits below the game's frame layer (no LocalSave, no Persisted): its values are
// read and written in the store at each use, as the bundle's own storage helpers do.
namespace {
ll::PrefsStore& Store() { return ll::Prefs::Current(); }
// Returns the new value; a missing key counts as 0, so the first call stores 1. At INT32_MAX the
// count stays put, because adding one would overflow a signed integer, which is undefined.
int32_t Increment(std::string_view key) {
  const int32_t v = Store().GetInt(key, 0);
  const int32_t next = v < INT32_MAX ? v + 1 : v;
  Store().SetInt(key, next);
  return next;
}
}  // namespace

int32_t AnalyticsStorageHelper::GetGameCount() { return Store().GetInt(GAME_COUNT_KEY, 0); }
int32_t AnalyticsStorageHelper::IncrementGameCount() { return Increment(GAME_COUNT_KEY); }
int32_t AnalyticsStorageHelper::GetSuccessfulGameCount() { return Store().GetInt(SUCCESSFUL_GAME_COUNT_KEY, 0); }
int32_t AnalyticsStorageHelper::IncrementSuccessfulGameCount() { return Increment(SUCCESSFUL_GAME_COUNT_KEY); }
int32_t AnalyticsStorageHelper::GetAppLaunchCount() { return Store().GetInt(APP_LAUNCH_COUNT_KEY, 0); }
int32_t AnalyticsStorageHelper::IncrementAppLaunchCount() { return Increment(APP_LAUNCH_COUNT_KEY); }
int32_t AnalyticsStorageHelper::GetInterstitialShownCount() { return Store().GetInt(FS_SHOWN_COUNT_KEY, 0); }
int32_t AnalyticsStorageHelper::IncrementInterstitialShownCount() { return Increment(FS_SHOWN_COUNT_KEY); }
int32_t AnalyticsStorageHelper::GetRewardedShownCount() { return Store().GetInt(RV_SHOWN_COUNT_KEY, 0); }
int32_t AnalyticsStorageHelper::IncrementRewardedShownCount() { return Increment(RV_SHOWN_COUNT_KEY); }

// The two counters are raised separately, so wins can exceed games when a finish is tracked
// without a start: 5 wins in 4 games give 1.25, returned as 1. The casts avoid integer division,
// which would turn 3 of 4 into 0.
double AnalyticsStorageHelper::GetWinRate() {
  const int32_t games = GetGameCount();
  if (games <= 0) return 0.0;
  const double rate = static_cast<double>(GetSuccessfulGameCount()) / static_cast<double>(games);
  return rate < 0.0 ? 0.0 : (rate > 1.0 ? 1.0 : rate);
}
// The success key appears with the first win. After games without a win this is false, although
// GetWinRate returns 0.
bool AnalyticsStorageHelper::HasWinRate() {
  return Store().HasKey(GAME_COUNT_KEY) && Store().HasKey(SUCCESSFUL_GAME_COUNT_KEY);
}
std::string AnalyticsStorageHelper::GetLevel() { return Store().GetString(LEVEL_KEY, ""); }
bool AnalyticsStorageHelper::HasLevel() { return Store().HasKey(LEVEL_KEY); }
void AnalyticsStorageHelper::UpdateLevel(const std::optional<std::string>& level) {
  if (level && !level->empty()) {
    Store().SetString(LEVEL_KEY, *level);
  } else {
    Store().DeleteKey(LEVEL_KEY);
  }
}
float AnalyticsStorageHelper::GetGameHighestScore() { return Store().GetFloat(HIGH_SCORE_KEY, 0.f); }
bool AnalyticsStorageHelper::HasGameHighestScore() { return Store().HasKey(HIGH_SCORE_KEY); }
// A missing score is read as 0, so a first score of 0 or less is not stored and
// HasGameHighestScore stays false. An equal score returns false as well.
bool AnalyticsStorageHelper::UpdateGameHighestScore(float score) {
  const bool higher = score > GetGameHighestScore();
  if (higher) Store().SetFloat(HIGH_SCORE_KEY, score);
  return higher;
}
// Relies on TrackApplicationLaunch having counted this launch. Before that the count on an empty
// store is 0 and the answer is false; it turns false again with the second launch.
bool AnalyticsStorageHelper::IsFirstAppLaunch() { return GetAppLaunchCount() == 1; }

// ---- user id ----

std::string AnalyticsUserIdHelper::GetUserId() {
  if (Store().HasKey(USER_ID_KEY)) {
    std::string id = Store().GetString(USER_ID_KEY, "");
    // An empty stored id is treated like a missing one and replaced below.
    if (!id.empty()) return id;
  }
  // A version-4 GUID from the run's seed: a seeded run on an empty store repeats it, and the
  // game's own random stream is not touched.
  std::mt19937_64 stream(ll::Random::Main().SeedValue() ^ 0x0B5E'55ED'1D00'0001ull);
  // Drawn in its own statement because the order in which function arguments are evaluated is
  // unspecified. With both draws inside the call, the halves of the id could swap between
  // compilers.
  const uint64_t a = stream();
  std::string id = ll::GuidFromBits(a, stream());
  // Stored at once, so later calls and later runs on this store return the same id without drawing
  // again.
  Store().SetString(USER_ID_KEY, id);
  return id;
}

// ---- the manager ----

namespace {
struct ManagerState {
  bool hasGameStarted{false};
  std::unique_ptr<ServiceAnalyticsProvider> provider;
  BundleEvent<int32_t, bool> gamePlayed;
  BundleEvent<const std::string&, const EventProperties*> gameStarted;
  BundleEvent<bool, float, const std::string&, const EventProperties*> gameFinished;
  BundleEvent<const std::string&, float> customValue;
  BundleEvent<> firstLaunch, launch, resume;
  BundleEvent<const std::string&, const EventProperties*, const std::string&, const std::vector<AnalyticsProvider>&>
      custom;
};
// Hands out the pointer itself by reference, so that State can fill it and Reset can clear it.
ManagerState*& StatePtr() {
  static ManagerState* s = nullptr;
  return s;
}
// Creates the state on first use, so subscribing works before Initialize. The reset hook is
// registered only once, although the state may be created again after each Reset; otherwise the
// hooks would pile up.
ManagerState& State() {
  ManagerState*& s = StatePtr();
  if (!s) {
    s = new ManagerState();
    static bool hooked = false;
    if (!hooked) {
      hooked = true;
      ll::RegisterReset([] { AnalyticsManager::Reset(); });
    }
  }
  return *s;
}
// Only a missing level becomes "game"; one that is present but empty is passed on empty.
std::string LevelName(const std::optional<std::string>& level) {
  return level ? *level : AnalyticsManager::NO_GAME_LEVEL;
}
}  // namespace

// Frees the events along with the provider, so references obtained from the On... accessors must
// not be used afterwards, and subscribers have to join again. Calling it with no state does
// nothing, and the next use builds a new one.
void AnalyticsManager::Reset() {
  ManagerState*& s = StatePtr();
  delete s;
  s = nullptr;
}

void AnalyticsManager::Initialize(const SDKBundleSettings* settings, bool consent) {
  ManagerState& s = State();
  // The provider is created once, so a second call changes neither its settings nor its consent;
  // the social SDK below is initialised on each call. Null settings give it an empty app id.
  if (!s.provider) {
    s.provider = std::make_unique<ServiceAnalyticsProvider>();
    s.provider->Initialize(consent, settings);
  }
  ll::sdk::Social().Initialize(settings ? settings->socialAppId : std::string());
  OrbLog::Log("OrbSDKBundle", "Initializing Social SDK");
}

void AnalyticsManager::OnApplicationResume() { State().resume.Invoke(); }

// The first-launch event comes before the general one, and both are raised on the first launch.
// The count lives in the store, so clearing the store makes the next launch a first one again.
void AnalyticsManager::TrackApplicationLaunch() {
  const int32_t count = AnalyticsStorageHelper::IncrementAppLaunchCount();
  if (count == 1) State().firstLaunch.Invoke();
  State().launch.Invoke();
}

void AnalyticsManager::TrackGameStarted(const std::optional<std::string>& level,
                                        const EventProperties* eventProperties) {
  ManagerState& s = State();
  s.hasGameStarted = true;
  // Games are counted when they start, so an abandoned one still lowers the win rate.
  AnalyticsStorageHelper::IncrementGameCount();
  s.gameStarted.Invoke(LevelName(level), eventProperties);
}

void AnalyticsManager::TrackGameFinished(bool levelComplete, float score, const std::optional<std::string>& level,
                                         const EventProperties* eventProperties) {
  ManagerState& s = State();
  s.hasGameStarted = false;
  // The level is stored as given, so a missing one deletes the key, while the finish event below
  // reports it as "game".
  AnalyticsStorageHelper::UpdateLevel(level);
  if (levelComplete) AnalyticsStorageHelper::IncrementSuccessfulGameCount();
  // The high score is only updated while someone listens, as the bundle has always done.
  if (s.gamePlayed.HasSubscribers())
    s.gamePlayed.Invoke(AnalyticsStorageHelper::GetGameCount(), AnalyticsStorageHelper::UpdateGameHighestScore(score));
  // Raised last: the level, the counters and, if gamePlayed had subscribers, the high score are
  // already up to date.
  s.gameFinished.Invoke(levelComplete, score, LevelName(level), eventProperties);
}

void AnalyticsManager::TrackCustomEvent(const std::string& eventName, const EventProperties* eventProperties,
                                        const std::string& type,
                                        const std::vector<AnalyticsProvider>* analyticsProviders) {
  // A null list and an empty one both mean the default providers. Either way this binds to an
  // existing vector, so no copy is made.
  const std::vector<AnalyticsProvider>& providers =
      (analyticsProviders && !analyticsProviders->empty()) ? *analyticsProviders : DefaultProviders();
  State().custom.Invoke(eventName, eventProperties, type, providers);
}

bool AnalyticsManager::HasGameStarted() { return State().hasGameStarted; }

// The list is a function static outside ManagerState, so the reference stays valid after Reset.
const std::vector<AnalyticsProvider>& AnalyticsManager::DefaultProviders() {
  static const std::vector<AnalyticsProvider> list{AnalyticsProvider::ServiceAnalytics};
  return list;
}

// Like the accessors below, this creates the state if needed and returns a reference into it, good
// until the next Reset.
BundleEvent<int32_t, bool>& AnalyticsManager::OnGamePlayed() { return State().gamePlayed; }
BundleEvent<const std::string&, const EventProperties*>& AnalyticsManager::OnGameStartedEvent() {
  return State().gameStarted;
}
BundleEvent<bool, float, const std::string&, const EventProperties*>& AnalyticsManager::OnGameFinishedEvent() {
  return State().gameFinished;
}
BundleEvent<const std::string&, float>& AnalyticsManager::OnTrackCustomValueEvent() { return State().customValue; }
BundleEvent<>& AnalyticsManager::OnApplicationFirstLaunchEvent() { return State().firstLaunch; }
BundleEvent<>& AnalyticsManager::OnApplicationLaunchEvent() { return State().launch; }
BundleEvent<>& AnalyticsManager::OnApplicationResumeEvent() { return State().resume; }
BundleEvent<const std::string&, const EventProperties*, const std::string&, const std::vector<AnalyticsProvider>&>&
AnalyticsManager::OnTrackCustomEvent() {
  return State().custom;
}

}  // namespace OrbGames::Bundles::Internal
