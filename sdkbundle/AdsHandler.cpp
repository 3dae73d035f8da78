/*
 * Turns the ad network's callbacks into main-thread handler calls, and load requests into paced
 * loading routines. Init creates the three ad units and gives them listeners; a listener posts to
 * m_queue, Update pumps it, and Dispatch picks the handler by ad format and callback kind.
 * Handlers log, raise the bundle's events and, after a failure or a close, ask for the next load.
 * Loads pass through StartLoad to LoadRoutine, which waits on its type's record in waitRequestList
 * before asking the unit. Init has to finish first: until isInitSuccess is set, StartLoad returns
 * at once.
 */
#include "sdkbundle/AdsHandler.h"

#include "platform/core/Clock.h"
#include "platform/core/Format.h"
#include "platform/routine/RoutineRunner.h"
#include "platform/scene/GameObject.h"
#include "sdkbundle/BundleRoutineRunner.h"
#include "sdkbundle/OrbLog.h"
#include "sdkbundle/SDKBundle.h"
#include "sdkbundle/ServiceAnalytics.h"

namespace OrbGames::Bundles::Internal {

using ll::sdk::AdAction;
using ll::sdk::AdCallback;
using ll::sdk::AdCallbackKind;
using ll::sdk::AdFormat;
using ll::sdk::AdType;

namespace {
void Log(std::string_view m) { OrbLog::Log(OrbLog::TAG, m); }
}  // namespace

// The queue is held by shared_ptr so that the network's listeners can keep weak references to it:
// once the handler and its queue are gone, lock() fails and a late callback is dropped. The test
// unit ids are read here, so they are filled in before Init.
AdsHandler::AdsHandler() : m_queue(std::make_shared<MainThreadQueue>()) {
  ll::sdk::AdNetwork& net = ll::sdk::Ads();
  testRewardId = net.TestUnitId(AdFormat::Rewarded);
  testInterId = net.TestUnitId(AdFormat::Interstitial);
  testBannerId = net.TestUnitId(AdFormat::Banner);
}

AdsHandler::~AdsHandler() {
  // The loading routines run on the bundle's runner and refer to this handler.
  for (ll::RoutineHandle h : {CoLoadInter, CoLoadReward, CoLoadBanner}) BundleRoutineRunner::StopRoutine(h);
}

void AdsHandler::OnSingletonAwake() { GetGameObject().DontDestroyOnLoad(); }

void AdsHandler::Init() {
  // Set before the work begins, so a second Init cannot create a second set of ad units.
  // isInitSuccess is a separate flag, set at the end, that opens loading.
  if (m_initStarted) return;
  m_initStarted = true;
  ll::sdk::AdNetwork& net = ll::sdk::Ads();
  // 1. The network reports its start-up on its worker; the queue brings it here.
  std::weak_ptr<MainThreadQueue> q = m_queue;
  // The worker only carries this reference along; it is resolved inside the posted call, when the
  // queue runs it, and a null result means the handler no longer exists.
  ll::Ref<AdsHandler> self(this);
  // Even if the network answers before Initialize returns, the posted call waits for a later
  // Update. By then Init has set isInitSuccess, so the loads that OnNetworkInitialized starts are
  // not turned away.
  net.Initialize([q, self](const AdCallback& cb) {
    if (auto queue = q.lock()) {
      queue->Post(cb.due, cb.serial, [self] {
        if (AdsHandler* h = self.get()) h->OnNetworkInitialized();
      });
    }
  });
  // 2. The configured units.
  rewardId = SDKBundle::GetRewardUnitID();
  interId = SDKBundle::GetInterUnitID();
  bannerId = SDKBundle::GetBannerUnitID();
  // 3. The ad objects.
  const bool test = SDKBundle::IsEnableTestMode();
  // Test mode changes only the id handed to CreateAd; rewardId, interId and bannerId keep the
  // configured values.
  rewardedAd = net.CreateAd(AdFormat::Rewarded, test ? testRewardId : rewardId);
  interAd = net.CreateAd(AdFormat::Interstitial, test ? testInterId : interId);
  bannerAD = net.CreateAd(AdFormat::Banner, test ? testBannerId : bannerId);
  if (test) net.OpenTestScreen();
  // 4. Their events.
  Attach(*rewardedAd);
  Attach(*interAd);
  Attach(*bannerAD);
  // 5. The pacing records.
  waitRequestList.clear();
  // LoadRoutine waits until IsReadyRequest is true, and a type without a record is never ready, so
  // a new RequestType needs its record here or its loads never go out.
  waitRequestList.emplace_back(RequestType::Inter);
  waitRequestList.emplace_back(RequestType::Reward);
  waitRequestList.emplace_back(RequestType::Banner);
  // 6.
  OnADInitEvent.Invoke();
  Log("【Ads Initialized】");
  isInitSuccess = true;
}

// Connects one unit to Dispatch. The format is read now and captured by value, so the listener
// need not touch the unit from the worker thread.
void AdsHandler::Attach(ll::sdk::AdUnit& unit) {
  std::weak_ptr<MainThreadQueue> q = m_queue;
  ll::Ref<AdsHandler> self(this);
  const AdFormat format = unit.Format();
  // Runs on the network's worker: nothing but a post.
  unit.SetListener([q, self, format](const AdCallback& cb) {
    if (auto queue = q.lock()) {
      // The callback is copied into the posted call, because the reference is only good while the
      // listener runs and Dispatch happens later.
      queue->Post(cb.due, cb.serial, [self, format, cb] {
        if (AdsHandler* h = self.get()) h->Dispatch(format, cb);
      });
    }
  });
}

// Only the interstitial and the rewarded video are loaded ahead. The banner waits for the first
// ShowBanner or LoadBenner.
void AdsHandler::OnNetworkInitialized() {
  CheckMainThread("OnNetworkInitialized");
  Log("Ad network " + ll::sdk::Ads().Name() + " initialized");
  LoadInterAD();
  LoadRewardAD();
}

// Counts and logs a call from the wrong thread but does not stop it; the handler carries on either
// way.
void AdsHandler::CheckMainThread(const char* handler) {
  if (m_queue->OnMainThread()) return;
  ++m_offMainThread;
  OrbLog::LogE(OrbLog::TAG, std::string(handler) + " ran off the main thread");
}

// Callback kinds not listed under a format are ignored, for example FailedToShow for an
// interstitial. Each inner case returns, the default included, which keeps control from falling
// through into the next format's case.
void AdsHandler::Dispatch(AdFormat format, const AdCallback& cb) {
  switch (format) {
    case AdFormat::Interstitial:
      switch (cb.kind) {
        case AdCallbackKind::Loaded:
          return HandleOnAdLoaded();
        case AdCallbackKind::FailedToLoad:
          return HandleOnAdFailedToLoad(cb.message);
        case AdCallbackKind::Opening:
          return HandleOnAdOpened();
        case AdCallbackKind::Closed:
          return HandleAdClosed();
        default:
          return;
      }
    case AdFormat::Rewarded:
      switch (cb.kind) {
        case AdCallbackKind::Loaded:
          return HandleRewardedAdLoaded();
        case AdCallbackKind::FailedToLoad:
          return HandleRewardedAdFailedToLoad(cb.message);
        case AdCallbackKind::Opening:
          return HandleRewardedAdOpening();
        case AdCallbackKind::FailedToShow:
          return HandleRewardedAdFailedToShow(cb.message);
        case AdCallbackKind::Closed:
          return HandleRewardedAdClosed();
        case AdCallbackKind::UserEarnedReward:
          return HandleUserEarnedReward();
        default:
          return;
      }
    case AdFormat::Banner:
      switch (cb.kind) {
        case AdCallbackKind::Loaded:
          return HandleBannerAdLoaded();
        case AdCallbackKind::FailedToLoad:
          return HandleFailedToReceiveAd(cb.message);
        // A click is the banner's counterpart to the other formats' Opening, which the banner
        // ignores.
        case AdCallbackKind::Clicked:
          return HandleBannerAdOpened();
        case AdCallbackKind::Closed:
          return HandleBannerAdClosed();
        default:
          return;
      }
  }
}

// ---- readiness and shows ----

bool AdsHandler::IsInterstitialADReady() const { return interAd && interAd->IsLoaded(); }
bool AdsHandler::IsRewardADReady() const { return rewardedAd && rewardedAd->IsLoaded(); }

// Shows the ad only if it is loaded now. Otherwise it starts a load and forgets the request, so
// the caller has to ask again later; ShowBanner, in contrast, remembers it.
void AdsHandler::ShowInterstitialAD() {
  if (!interAd) return;  // no ad of this format was created
  if (interAd->IsLoaded()) {
    interAd->Show();
  } else {
    LoadInterAD();
  }
}

void AdsHandler::ShowRewardAD() {
  if (!rewardedAd) return;  // no ad of this format was created
  if (rewardedAd->IsLoaded()) {
    rewardedAd->Show();
  } else {
    LoadRewardAD();
  }
}

// Goes by the IsBannerLoad flag, not by the unit. On a first call the flag is false, so a load
// starts and isWaitShowBanner becomes true; when the banner arrives, HandleBannerAdLoaded sets
// IsBannerLoad and calls this again, which clears the wait and shows it.
void AdsHandler::ShowBanner() {
  if (!bannerAD) return;  // no ad of this format was created
  if (IsBannerLoad) {
    isWaitShowBanner = false;
    bannerAD->Show();
    Log("【bannerAD show");
    OnBannerShownEvent.Invoke();
  } else {
    LoadBenner();
    isWaitShowBanner = true;
  }
}

// Clearing IsBannerLoad makes the next ShowBanner request a new banner instead of showing the old
// one again. A load in progress is not stopped: its banner still sets the flag on arrival but
// stays unshown, since the wait is cleared too.
void AdsHandler::HideBanner() {
  if (bannerAD) bannerAD->Hide();
  isWaitShowBanner = false;
  IsBannerLoad = false;
}

// ---- loading ----

void AdsHandler::LoadInterAD() { StartLoad(RequestType::Inter); }
void AdsHandler::LoadRewardAD() { StartLoad(RequestType::Reward); }
void AdsHandler::LoadBenner() { StartLoad(RequestType::Banner); }

// Keeps at most one waiting routine per type: while the stored handle is running, further requests
// for that type are absorbed by it.
void AdsHandler::StartLoad(RequestType type) {
  if (!isInitSuccess) return;
  ll::RoutineHandle& handle =
      type == RequestType::Inter ? CoLoadInter : (type == RequestType::Reward ? CoLoadReward : CoLoadBanner);
  // A routine that finished in its first step leaves a handle that no longer runs.
  if (BundleRoutineRunner::IsRunning(handle)) return;
  handle = {};
  // Indexed by the enum's value, so the order here must match RequestType: Inter, Reward, Banner.
  static const char* names[] = {"CoLoadInter", "CoLoadReward", "CoLoadBanner"};
  ll::RoutineHandle h = BundleRoutineRunner::StartRoutine(LoadRoutine(type), names[static_cast<int>(type)]);
  // LoadRoutine empties the member handle itself. If it has already finished by now, storing h
  // would put a dead handle back, so only a running one is kept.
  if (BundleRoutineRunner::IsRunning(h)) handle = h;
}

// Checks the pacing record once a frame, then makes the request in a single step. Nothing is
// awaited after the loop, so the unit, the handles and the delays change together within one
// frame.
ll::Routine AdsHandler::LoadRoutine(RequestType type) {
  while (!IsReadyRequest(type)) co_await ll::NextFrame{};
  ll::sdk::AdUnit* unit = nullptr;
  AdType adType = AdType::Interstitial;
  const char* placement = "";
  const char* line = "";
  switch (type) {
    case RequestType::Inter:
      unit = interAd.get();
      adType = AdType::Interstitial;
      placement = "ad_Total_Interstitial_Request";
      line = "【RequestInterAD";
      // The wait is over, so the handle is released before Load is called. A later failure or
      // close can then start a new routine for this type.
      CoLoadInter = {};
      break;
    case RequestType::Reward:
      unit = rewardedAd.get();
      adType = AdType::RewardedVideo;
      placement = "ad_Total_Reward_Request";
      line = "【RequestRewardAD】";
      CoLoadReward = {};
      break;
    case RequestType::Banner:
      // A new request makes the previous banner count as gone, so a ShowBanner during the load
      // waits for the new one.
      IsBannerLoad = false;
      unit = bannerAD.get();
      adType = AdType::Banner;
      placement = "ad_Total_Banner_Request";
      line = "【RequestBannerAD";
      CoLoadBanner = {};
      break;
  }
  if (unit) unit->Load();
  // Sent when the request goes out, not when it was asked for, so time spent waiting and requests
  // absorbed by StartLoad do not add to the count.
  SendAd(AdAction::Request, adType, placement);
  // Spaces the formats out: an interstitial request, for instance, puts a delay on the rewarded
  // and banner records but none on its own.
  for (RequestType other : {RequestType::Inter, RequestType::Reward, RequestType::Banner})
    if (other != type) AddRequestDelayTime(other);
  Log(line);
}

// The pointer refers into waitRequestList, which is filled only in Init, so it stays valid from
// then on.
WaitRequest* AdsHandler::Wait(RequestType type) {
  for (auto& w : waitRequestList)
    if (w.CurType() == type) return &w;
  return nullptr;
}
const WaitRequest* AdsHandler::GetWaitRequest(RequestType type) const {
  for (const auto& w : waitRequestList)
    if (w.CurType() == type) return &w;
  return nullptr;
}
// A type with no record counts as not ready, which is the answer for each type before Init.
bool AdsHandler::IsReadyRequest(RequestType type) const {
  const WaitRequest* w = GetWaitRequest(type);
  return w && w->IsReady();
}
void AdsHandler::AddRequestDelayTime(RequestType type) {
  if (WaitRequest* w = Wait(type)) w->AddRequestDelayTime();
}
void AdsHandler::AddRequestFailTime(RequestType type) {
  if (WaitRequest* w = Wait(type)) w->AddRequestFailTime();
}
void AdsHandler::RemoveRequestFailTime(RequestType type) {
  if (WaitRequest* w = Wait(type)) w->RemoveRequestFailTime();
}

void AdsHandler::Update() {
  // Pumped ahead of the waits, so a delay added by a handler in this pump is already ticked by
  // this frame's delta.
  m_queue->Pump(ll::Clock::Main().Time(), &ll::sdk::Ads());
  if (!isInitSuccess) return;
  const float dt = ll::Clock::Main().DeltaTime();
  for (auto& w : waitRequestList) w.Tick(dt);
}

// Gives an empty string before Init, then for example "inter=loaded reward=none banner=none". The
// banner part reads IsBannerLoad, so it says "none" after HideBanner.
std::string AdsHandler::DumpState() const {
  if (!isInitSuccess) return {};
  std::string s = "inter=";
  s += IsInterstitialADReady() ? "loaded" : "none";
  s += " reward=";
  s += IsRewardADReady() ? "loaded" : "none";
  s += " banner=";
  s += IsBannerLoad ? "loaded" : "none";
  return s;
}

void AdsHandler::SendAd(AdAction action, AdType type, const std::string& placement) {
  ServiceAnalyticsWrapper::SendAdEvent(action, type, SDK_NAME, placement);
}

// ---- network events: log, analytics, then act ----

void AdsHandler::HandleOnAdLoaded() {
  CheckMainThread("HandleOnAdLoaded");
  Log("【HandleOnAdLoaded event received");
  SendAd(AdAction::Loaded, AdType::Interstitial, "ad_Total_Interstitial_Loaded");
  OnInterLoadSucceedEvent.Invoke();
  RemoveRequestFailTime(RequestType::Inter);
}

// A failed load raises an event but sends nothing to analytics, as with the other two formats. The
// retry goes through StartLoad and is paced like a first load.
void AdsHandler::HandleOnAdFailedToLoad(const std::string& message) {
  CheckMainThread("HandleOnAdFailedToLoad");
  Log("【HandleOnAdFailedToLoad event received with message: " + message);
  OnInterLoadFailEvent.Invoke();
  LoadInterAD();
  AddRequestFailTime(RequestType::Inter);
}

void AdsHandler::HandleOnAdOpened() {
  CheckMainThread("HandleOnAdOpened");
  Log("【HandleOnAdOpened event received");
  SendAd(AdAction::Show, AdType::Interstitial, "ad_Total_Interstitial_Showed");
  OnInterShownEvent.Invoke();
}

void AdsHandler::HandleAdClosed() {
  CheckMainThread("HandleAdClosed");
  Log("【HandleAdClosed event received");
  SendAd(AdAction::Undefined, AdType::Interstitial, "ad_Total_Interstitial_Closed");
  OnInterCloseEvent.Invoke();
  // Fetches the next ad as soon as this one closes, so that a later ShowInterstitialAD can find it
  // loaded.
  LoadInterAD();
}

void AdsHandler::HandleRewardedAdLoaded() {
  CheckMainThread("HandleRewardedAdLoaded");
  Log("【HandleRewardedAdLoaded event received");
  SendAd(AdAction::Loaded, AdType::RewardedVideo, "ad_Total_Reward_Loaded");
  RemoveRequestFailTime(RequestType::Reward);
  OnRVLoadSucceedEvent.Invoke();
}

void AdsHandler::HandleRewardedAdFailedToLoad(const std::string& message) {
  CheckMainThread("HandleRewardedAdFailedToLoad");
  Log("【HandleRewardedAdFailedToLoad event received with message: " + message);
  OnRVLoadFailedEvent.Invoke();
  LoadRewardAD();
  AddRequestFailTime(RequestType::Reward);
}

void AdsHandler::HandleRewardedAdOpening() {
  CheckMainThread("HandleRewardedAdOpening");
  Log("【HandleRewardedAdOpening event received");
  SendAd(AdAction::Show, AdType::RewardedVideo, "ad_Total_Reward_Showed");
  OnRVShownEvent.Invoke();
}

void AdsHandler::HandleRewardedAdFailedToShow(const std::string& message) {
  CheckMainThread("HandleRewardedAdFailedToShow");
  Log("【HandleRewardedAdFailedToShow event received with message: " + message);
  // The placement carries the network's message here, where the other handlers pass a fixed name.
  SendAd(AdAction::FailedShow, AdType::RewardedVideo, message);
  OnRVFailedToShowEvent.Invoke();
  LoadRewardAD();
}

void AdsHandler::HandleRewardedAdClosed() {
  CheckMainThread("HandleRewardedAdClosed");
  Log("【HandleRewardedAdClosed event received");
  SendAd(AdAction::Undefined, AdType::RewardedVideo, "ad_Total_Reward_Closed");
  OnRVCloseEvent.Invoke();
  LoadRewardAD();
}

// The reward event is raised only from this callback. HandleRewardedAdClosed reports the close
// alone, so a game should not grant anything on OnRVCloseEvent.
void AdsHandler::HandleUserEarnedReward() {
  CheckMainThread("HandleUserEarnedReward");
  Log("【HandleUserEarnedReward event received");
  SendAd(AdAction::RewardReceived, AdType::RewardedVideo, "ad_Total_Reward_Displayed");
  OnRVRewardUserEvent.Invoke();
}

void AdsHandler::HandleBannerAdLoaded() {
  CheckMainThread("HandleBannerAdLoaded");
  Log("【HandleBannerAdLoaded event received");
  // Must come before the ShowBanner call below, which would otherwise find no banner and start
  // another load. When a show was waiting, OnBannerShownEvent is raised before
  // OnBannerLoadSucceedEvent.
  IsBannerLoad = true;
  SendAd(AdAction::Loaded, AdType::Banner, "ad_Total_Banner_Loaded");
  if (isWaitShowBanner) ShowBanner();
  OnBannerLoadSucceedEvent.Invoke();
  RemoveRequestFailTime(RequestType::Banner);
}

// isWaitShowBanner is left as it was, so a show that was waiting is carried out when a retry
// succeeds.
void AdsHandler::HandleFailedToReceiveAd(const std::string& message) {
  CheckMainThread("HandleFailedToReceiveAd");
  Log("【HandleFailedToReceiveAd event received with message: " + message);
  OnBannerLoadFailEvent.Invoke();
  LoadBenner();
  AddRequestFailTime(RequestType::Banner);
}

void AdsHandler::HandleBannerAdOpened() {
  CheckMainThread("HandleBannerAdOpened");
  Log("【HandleBannerAdOpened event received");
  SendAd(AdAction::Clicked, AdType::Banner, "ad_Total_Banner_User_Clicked");
  OnBannerClickEvent.Invoke();
}

void AdsHandler::HandleBannerAdClosed() {
  CheckMainThread("HandleBannerAdClosed");
  Log("【HandleAdClosed event received");
  IsBannerLoad = false;
  SendAd(AdAction::Undefined, AdType::Banner, "ad_Total_Banner_Closed");
  OnBannerCloseEvent.Invoke();
  // Loads a replacement without showing it: it stays hidden until ShowBanner is called, unless a
  // show was requested in the meantime.
  LoadBenner();
}

}  // namespace OrbGames::Bundles::Internal
