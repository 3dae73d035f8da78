/*
 * Runs the ads handler against a simulated ad network and checks when ads are requested, shown,
 * paid out and closed. Time moves only as the tests advance frames, so request times are exact to
 * one frame, and they are read back from the log lines that the requests write. The network
 * answers on a worker thread, and the handler passes the answers on to its events on the main
 * thread, so a test has to run frames after an action before it looks for the effect. A wrapper
 * around the network notes which thread its listeners were called on and which unit ids were asked
 * for. Tests that need failing loads swap in a network with a fill rate of 0, then raise the rate
 * to let loads succeed.
 */
#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "BundleTestEnv.h"
#include "platform/ui/Button.h"

using namespace bundle_test;

namespace {
// Game times at which each request line appeared.
struct RequestLog {
  // Captures from construction on, so a RequestLog has to exist before the Init() or show call
  // whose requests it should see.
  ll::LogCapture capture;
  // Keyed by the searched text. Looking up a line that never appeared gives an empty list, which
  // is what the size checks rely on.
  std::map<std::string, std::vector<double>> times;
  // Index of the first entry not yet looked at; it keeps a request from being counted again on the
  // next Collect().
  size_t seen{0};
  // Stamps new entries with the caller's time and not with a time of their own, so it must be
  // called after each frame; a longer gap would blur the request times.
  void Collect(double now) {
    const auto& e = capture.Entries();
    for (; seen < e.size(); ++seen) {
      for (const char* line : {"【RequestInterAD", "【RequestRewardAD】", "【RequestBannerAD"})
        if (e[seen].text.find(line) != std::string::npos) times[line].push_back(now);
    }
  }
};
}  // namespace

// The 30 frames of 0.1 s cover 3 s: the interstitial is requested at 0.1 and the rewarded video
// near 1.1, with time left for both to load.
TEST_F(BundleTest, StartUpRequestsTheInterstitialAtOnceAndTheRewardedVideoOneSecondLater) {
  RequestLog log;
  Handler().Init();
  EXPECT_TRUE(Handler().IsInitSuccess());
  EXPECT_TRUE(log.capture.Contains(ll::LogLevel::Info, "SDKBundle/SDKBundle: 【Ads Initialized】"));
  ASSERT_NE(Handler().GetWaitRequest(RequestType::Banner), nullptr);
  for (int i = 0; i < 30; ++i) {
    Frame();
    log.Collect(Now());
  }
  // Asserted, not expected, because the first elements are read just below.
  ASSERT_EQ(log.times["【RequestInterAD"].size(), 1u);
  ASSERT_EQ(log.times["【RequestRewardAD】"].size(), 1u);
  const double inter = log.times["【RequestInterAD"][0];
  const double reward = log.times["【RequestRewardAD】"][0];
  EXPECT_NEAR(inter, 0.1, 1e-6);  // as soon as the network reports it is initialised
  // The wait can only end on a frame, so the gap may be off by one frame of 0.1 s.
  EXPECT_NEAR(reward - inter, 1.0, 0.1 + 1e-6);
  // The banner is loaded only on demand.
  EXPECT_TRUE(log.times["【RequestBannerAD"].empty());
  EXPECT_TRUE(Handler().IsInterstitialADReady());
  EXPECT_TRUE(Handler().IsRewardADReady());
}

TEST_F(BundleTest, EachRequestDelaysTheOtherKindsAndNotItself) {
  Handler().Init();
  Frame();  // t = 0.1: the interstitial is requested
  EXPECT_FLOAT_EQ(Handler().GetWaitRequest(RequestType::Inter)->waitTime, 0.f);
  // Requested at 0.1, and the same frame's time has already passed on the others.
  EXPECT_NEAR(Handler().GetWaitRequest(RequestType::Reward)->waitTime, 0.9f, 1e-5);
  EXPECT_NEAR(Handler().GetWaitRequest(RequestType::Banner)->waitTime, 0.9f, 1e-5);
}

TEST_F(BundleTest, FailedLoadsRetryWithAGrowingBackOffAndASuccessResetsIt) {
  // Each load is answered after 0.5 s, and with a fill rate of 0 the answer is a failure.
  UseHouseAds(FixedHouseAds(0.5f, 0.f));
  RequestLog log;
  Handler().Init();
  for (int i = 0; i < 400; ++i) {  // 40 s
    Frame();
    log.Collect(Now());
  }
  const auto& inter = log.times["【RequestInterAD"];
  ASSERT_GE(inter.size(), 5u);
  // Without a back-off a failing network would be asked 80 times in 40 s (every 0.5 s).
  EXPECT_LE(inter.size(), 10u);
  // The failure handler asks again at once and only then adds the back-off, so requests come in
  // pairs: one at once after a failure, the next after the doubled wait. The long gaps grow.
  std::vector<double> longGaps;
  // The 1.5 s threshold drops the short gap inside a pair and keeps the gaps made by the back-off.
  for (size_t i = 1; i < inter.size(); ++i)
    if (inter[i] - inter[i - 1] > 1.5) longGaps.push_back(inter[i] - inter[i - 1]);
  // With fewer than two long gaps the loop below would compare nothing and pass.
  ASSERT_GE(longGaps.size(), 2u);
  // The factor is 1.5 and not 2 because the answer time is part of each gap: waits of 2 s and 4 s
  // with 0.5 s of latency give 2.5 and 4.5, a ratio of 1.8.
  for (size_t i = 1; i < longGaps.size(); ++i) EXPECT_GT(longGaps[i], longGaps[i - 1] * 1.5) << "long gap " << i;
  // The last request may still be waiting for its answer, hence one less.
  EXPECT_GE(Handler().GetWaitRequest(RequestType::Inter)->RequestCount, static_cast<int>(inter.size()) - 1);
  EXPECT_FALSE(Handler().IsInterstitialADReady());
  EXPECT_TRUE(
      log.capture.Contains(ll::LogLevel::Info, "【HandleOnAdFailedToLoad event received with message: No fill"));

  // The network fills again: the next load succeeds and clears the back-off.
  house->GetSettings().fillRate = 1.f;
  // The limit is huge because the wait in force has already doubled several times, and the next
  // load starts only when it runs out.
  ASSERT_TRUE(RunUntil([&] { return Handler().IsInterstitialADReady(); }, 1.0e6f, 1.f));
  EXPECT_EQ(Handler().GetWaitRequest(RequestType::Inter)->RequestCount, 0);
  // Only the other kinds' requests (1 s each) wait on it now.
  EXPECT_LE(Handler().GetWaitRequest(RequestType::Inter)->waitTime, 1.f);
}

TEST_F(BundleTest, ANetworkThatFailsAtOnceIsAskedAtMostOncePerFrameAndNeverReentered) {
  // Latency 0: every load fails at the moment it is requested. The failure handler requests
  // again before it adds the back-off; were callbacks delivered inside the request, this
  // would recurse without end.
  UseHouseAds(FixedHouseAds(0.f, 0.f));
  RequestLog log;
  Handler().Init();
  int frames = 0;
  size_t before = 0;
  for (; frames < 60; ++frames) {
    Frame(1.f / 60.f);
    // Only the number of requests matters here, so the frame number serves as the time.
    log.Collect(static_cast<double>(frames));
    const size_t now = log.times["【RequestInterAD"].size();
    // The count never shrinks, so this unsigned difference cannot wrap.
    EXPECT_LE(now - before, 1u) << "frame " << frames;
    before = now;
  }
  // Without a second request the limit per frame would hold trivially; this shows that a retry did
  // happen.
  EXPECT_GE(before, 2u);
  EXPECT_EQ(Handler().OffMainThreadCalls(), 0);
}

namespace {
// Wraps the house network and records the thread of every listener call.
class RecordingNetwork : public ll::sdk::AdNetwork {
 public:
  explicit RecordingNetwork(std::unique_ptr<ll::sdk::AdNetwork> inner) : m_inner(std::move(inner)) {}
  std::string Name() const override { return m_inner->Name(); }
  void Initialize(ll::sdk::AdListener onComplete) override { m_inner->Initialize(Wrap(std::move(onComplete))); }
  // Ids are kept in the order of creation, which the test-mode test compares as a whole.
  std::unique_ptr<ll::sdk::AdUnit> CreateAd(ll::sdk::AdFormat format, const std::string& unitId) override {
    unitIds.push_back(unitId);
    // The unit keeps a plain pointer to this network, so the network must outlive the units it
    // creates.
    return std::make_unique<Unit>(m_inner->CreateAd(format, unitId), this);
  }
  std::string TestUnitId(ll::sdk::AdFormat f) const override { return m_inner->TestUnitId(f); }
  void OpenTestScreen() override { m_inner->OpenTestScreen(); }
  void WaitDelivered(double t) override { m_inner->WaitDelivered(t); }

  // Returns a listener that notes the calling thread and then forwards the callback. It captures
  // this network by pointer and may run on a worker thread.
  ll::sdk::AdListener Wrap(ll::sdk::AdListener l) {
    return [this, l = std::move(l)](const ll::sdk::AdCallback& cb) {
      {
        // Held only for the bookkeeping. The forwarded listener runs after the lock is released,
        // since a listener that led to another recorded callback on the same thread would
        // otherwise deadlock on this non-recursive mutex.
        std::lock_guard<std::mutex> lock(m);
        threads.insert(std::this_thread::get_id());
        ++calls;
      }
      l(cb);
    };
  }
  std::vector<std::string> unitIds;
  // Guards the thread set and the call count, which workers write while the test reads them;
  // unitIds is not covered by it.
  std::mutex m;
  std::set<std::thread::id> threads;
  int calls{0};

 private:
  // Passes everything through to the real unit; only the listener is replaced, by its recording
  // form.
  struct Unit : ll::sdk::AdUnit {
    Unit(std::unique_ptr<ll::sdk::AdUnit> u, RecordingNetwork* n) : inner(std::move(u)), net(n) {}
    ll::sdk::AdFormat Format() const override { return inner->Format(); }
    const std::string& UnitId() const override { return inner->UnitId(); }
    void SetListener(ll::sdk::AdListener l) override { inner->SetListener(net->Wrap(std::move(l))); }
    void Load() override { inner->Load(); }
    bool IsLoaded() const override { return inner->IsLoaded(); }
    void Show() override { inner->Show(); }
    void Hide() override { inner->Hide(); }
    std::unique_ptr<ll::sdk::AdUnit> inner;
    RecordingNetwork* net;
  };
  // Declared last and so destroyed first: a callback that arrives while the inner network shuts
  // down still finds the mutex and the records alive.
  std::unique_ptr<ll::sdk::AdNetwork> m_inner;
};
}  // namespace

TEST_F(BundleTest, NetworkCallbacksArriveOnAWorkerAndEveryHandlerAndEventRunsOnTheMainThread) {
  auto rec = std::make_unique<RecordingNetwork>(std::make_unique<ll::sdk::HouseAdNetwork>(FixedHouseAds()));
  // SetAds takes ownership, so this plain pointer is the test's only way to the records.
  RecordingNetwork* recorder = rec.get();
  ll::sdk::SetAds(std::move(rec));
  const std::thread::id mainThread = std::this_thread::get_id();
  std::vector<std::string> events;
  int offMain = 0;
  auto note = [&](const char* name) {
    // The name is captured by value because the parameter is gone once note() returns; the
    // counters and the list live as long as the test.
    return [&, name] {
      if (std::this_thread::get_id() != mainThread) ++offMain;
      events.push_back(name);
    };
  };
  AdsHandler& h = Handler();
  h.OnInterLoadSucceedEvent.Add(note("InterLoaded"));
  h.OnRVLoadSucceedEvent.Add(note("RVLoaded"));
  h.OnRVShownEvent.Add(note("RVShown"));
  h.OnRVRewardUserEvent.Add(note("RVReward"));
  h.OnRVCloseEvent.Add(note("RVClose"));
  h.OnInterShownEvent.Add(note("InterShown"));
  h.OnInterCloseEvent.Add(note("InterClose"));
  h.OnBannerLoadSucceedEvent.Add(note("BannerLoaded"));
  h.OnBannerShownEvent.Add(note("BannerShown"));
  h.OnBannerClickEvent.Add(note("BannerClick"));
  h.Init();
  ASSERT_TRUE(RunUntil([&] { return h.IsRewardADReady() && h.IsInterstitialADReady(); }, 5.f));
  h.ShowRewardAD();
  // The ad takes 5 + 1 = 6 s, which leaves 2 s for its closing events to reach the main thread.
  RunFor(8.f);  // 5 s video, 1 s end card
  h.ShowInterstitialAD();
  RunFor(5.f);
  h.ShowBanner();
  RunFor(3.f);
  ll::GameObject* banner = ll::Scene::Main().Find("HouseAds/Banner");
  ASSERT_NE(banner, nullptr);
  banner->GetComponent<ll::Button>()->Click();
  RunFor(1.f);

  EXPECT_EQ(offMain, 0);
  EXPECT_EQ(h.OffMainThreadCalls(), 0);
  {
    // A worker may still be delivering a callback while the records are read.
    std::lock_guard<std::mutex> lock(recorder->m);
    EXPECT_GE(recorder->calls, 10);
    EXPECT_EQ(recorder->threads.count(mainThread), 0u) << "the network called a listener on the main thread";
  }
  const std::vector<std::string> rv = {"RVShown", "RVReward", "RVClose"};
  // Gives the position of the first occurrence, or the size of the list when the name is missing.
  // The loop below rules out the missing case, without which an absent RVClose would still count
  // as coming after RVReward.
  auto at = [&](const std::string& n) { return std::find(events.begin(), events.end(), n) - events.begin(); };
  for (const char* n : {"InterLoaded", "RVLoaded", "RVShown", "RVReward", "RVClose", "InterShown", "InterClose",
                        "BannerLoaded", "BannerShown", "BannerClick"})
    EXPECT_LT(at(n), static_cast<long>(events.size())) << n << " never came";
  EXPECT_LT(at("RVShown"), at("RVReward"));
  EXPECT_LT(at("RVReward"), at("RVClose"));
}

TEST_F(BundleTest, ARewardedVideoClosedEarlyPaysNothingAndTheNextOneIsLoaded) {
  AdsHandler& h = Handler();
  int rewards = 0, closes = 0;
  h.OnRVRewardUserEvent.Add([&] { ++rewards; });
  h.OnRVCloseEvent.Add([&] { ++closes; });
  h.Init();
  ASSERT_TRUE(RunUntil([&] { return h.IsRewardADReady(); }, 5.f));
  h.ShowRewardAD();
  // The video is used up by the show call itself, before any frame has run.
  EXPECT_FALSE(h.IsRewardADReady());
  Frame();
  ll::GameObject* close = ll::Scene::Main().Find("HouseAds/FullScreen/btnClose");
  ASSERT_NE(close, nullptr);
  EXPECT_FALSE(close->ActiveSelf()) << "the close button waits until the ad may be closed";
  // Long enough for the close button to appear, but well short of the 5 s video, so no reward has
  // been earned yet.
  RunFor(1.5f);
  ASSERT_TRUE(close->ActiveSelf());
  close->GetComponent<ll::Button>()->Click();
  // Gives the close time to come back from the network's thread; the zero rewards mean something
  // only after that.
  RunFor(1.f);
  EXPECT_EQ(rewards, 0);
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(ll::Scene::Main().Find("HouseAds/FullScreen"), nullptr);
  // The close starts the next load.
  EXPECT_TRUE(RunUntil([&] { return h.IsRewardADReady(); }, 3.f));
}

TEST_F(BundleTest, ShowRewardWithoutALoadedVideoStartsALoadAndShowsNothing) {
  UseHouseAds(FixedHouseAds(0.5f, 0.f));
  AdsHandler& h = Handler();
  h.Init();
  // The rewarded video is first requested at about 1.1 s and fails at about 1.6, so at least one
  // load has failed by now.
  RunFor(2.f);
  ASSERT_FALSE(h.IsRewardADReady());
  // Raised before the show call, so that the load that follows can succeed.
  house->GetSettings().fillRate = 1.f;
  RequestLog log;
  h.ShowRewardAD();
  Frame();
  EXPECT_EQ(ll::Scene::Main().Find("HouseAds/FullScreen"), nullptr);
  // The 60 s leave room for a wait built up by the earlier failures.
  EXPECT_TRUE(RunUntil([&] { return h.IsRewardADReady(); }, 60.f));
}

TEST_F(BundleTest, BannerShownWhenItsLoadSucceedsUnlessHiddenInBetween) {
  AdsHandler& h = Handler();
  int shown = 0;
  h.OnBannerShownEvent.Add([&] { ++shown; });
  h.Init();
  // Time for the start-up loads; the banner is not among them, so the next call finds none.
  RunFor(3.f);
  h.ShowBanner();  // nothing loaded: load, and show once loaded
  EXPECT_TRUE(h.isWaitShowBanner);
  EXPECT_EQ(ll::Scene::Main().Find("HouseAds/Banner"), nullptr);
  ASSERT_TRUE(RunUntil([&] { return shown == 1; }, 5.f));
  ll::GameObject* banner = ll::Scene::Main().Find("HouseAds/Banner");
  ASSERT_NE(banner, nullptr);
  EXPECT_FALSE(h.isWaitShowBanner);

  h.HideBanner();
  Frame();
  EXPECT_EQ(ll::Scene::Main().Find("HouseAds/Banner"), nullptr);
  // Hiding gives up the loaded banner as well, so the next show has to load again.
  EXPECT_FALSE(h.IsBannerLoad);
  h.ShowBanner();  // loads a new one ...
  // Called in the same frame as the show, before the new load can be answered.
  h.HideBanner();  // ... and the hide cancels the pending show
  RunFor(4.f);
  // The hide cancels only the show: the load still completes, and the banner stays ready without
  // appearing.
  EXPECT_TRUE(h.IsBannerLoad);
  EXPECT_EQ(ll::Scene::Main().Find("HouseAds/Banner"), nullptr);
  EXPECT_EQ(shown, 1);
}

TEST_F(BundleTest, TestModeUsesTheNetworksTestUnits) {
  // Works on a copy, which takes effect only through SetSettings.
  SDKBundleSettings s = *SDKBundle::GetSettings();
  s.enableTestmode = true;
  SDKBundle::SetSettings(s);
  auto rec = std::make_unique<RecordingNetwork>(std::make_unique<ll::sdk::HouseAdNetwork>(FixedHouseAds()));
  RecordingNetwork* recorder = rec.get();
  ll::sdk::SetAds(std::move(rec));
  ll::LogCapture capture;
  Handler().Init();
  EXPECT_EQ(Handler().rewardId, "unit/rewarded");  // the configured ids are still copied
  // The handler creates its units in this order: rewarded, interstitial, banner.
  EXPECT_EQ(recorder->unitIds,
            (std::vector<std::string>{"house-test/rewarded", "house-test/interstitial", "house-test/banner"}));
  EXPECT_TRUE(capture.Contains(ll::LogLevel::Info, "HouseAds test screen"));

  // Without test mode the configured units are used.
  ll::ResetEverything();
  // The framework calls SetUp once per test, so after the reset it is called by hand to bring back
  // the configured settings, with test mode off.
  SetUp();
  auto rec2 = std::make_unique<RecordingNetwork>(std::make_unique<ll::sdk::HouseAdNetwork>(FixedHouseAds()));
  RecordingNetwork* recorder2 = rec2.get();
  ll::sdk::SetAds(std::move(rec2));
  Handler().Init();
  EXPECT_EQ(recorder2->unitIds, (std::vector<std::string>{"unit/rewarded", "unit/interstitial", "unit/banner"}));
}

TEST_F(BundleTest, ASecondAdsHandlerDestroysItselfAndTheFirstKeepsWorking) {
  AdsHandler& first = Handler();
  first.Init();
  ll::LogCapture capture;
  ll::GameObject* other = ll::Scene::Main().CreateObject("Other");
  // The second handler notices the first while it is being added: the warning is checked before
  // any frame runs.
  other->AddComponent<AdsHandler>();
  EXPECT_TRUE(capture.Contains(ll::LogLevel::Warning, "has instance destory AdsHandler"));
  // The removal takes effect with the frame, and the whole object goes, not just the component.
  Frame();
  EXPECT_EQ(ll::Scene::Main().FindRoot("Other"), nullptr);
  EXPECT_EQ(AdsHandler::Instance(), &first);
  EXPECT_TRUE(RunUntil([&] { return first.IsRewardADReady(); }, 5.f));
}
