// What analytics costs the frame: one event sent through the SDK bundle's wrapper to the local
// analytics service, which writes its JSON line to a file (one write() per event, no flush
// step) after the bundle's "Sending event" log line. Reports p50 and p99 per event in
// microseconds over 20,000 events (the goal: p99 under 20 us). Run with stderr to /dev/null
// (or a file), as the game's log goes: a terminal makes every log line slow.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/core/Log.h"
#include "platform/scene/Frame.h"
#include "platform/scene/Scene.h"
#include "platform/sdk/Analytics.h"
#include "sdkbundle/ServiceAnalytics.h"

namespace {
using OrbGames::Bundles::Internal::ServiceAnalyticsWrapper;

double Percentile(std::vector<double> v, double q) {
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(std::lround(q * static_cast<double>(v.size() - 1))))];
}

void RunEvents(benchmark::State& state, int kind) {
  ll::ResetEverything();
  const std::string path =
      (std::filesystem::temp_directory_path() / ("ll_bench_analytics_" + std::to_string(::getpid()) + ".jsonl"))
          .string();
  std::filesystem::remove(path);
  ll::sdk::SetAnalytics(std::make_unique<ll::sdk::LocalAnalyticsService>(path, 0.f));
  ServiceAnalyticsWrapper::Initialize(true, nullptr);
  for (int i = 0; i < 3 && !ServiceAnalyticsWrapper::IsInitialized(); ++i) ll::RunFrame(1.f / 60.f);
  if (!ServiceAnalyticsWrapper::IsInitialized()) {
    state.SkipWithError("the analytics service did not become ready");
    return;
  }
  std::vector<double> us;
  us.reserve(20000);
  using Clock = std::chrono::steady_clock;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    switch (kind) {
      case 0:
        ServiceAnalyticsWrapper::SendAdEvent(ll::sdk::AdAction::Request, ll::sdk::AdType::RewardedVideo, "HouseAds",
                                             "ad_Total_Reward_Request");
        break;
      case 1:
        ServiceAnalyticsWrapper::SendDesignEvent("ad_Gift_Reward_Done");
        break;
      default:
        ServiceAnalyticsWrapper::SendProgressionEvent(ll::sdk::ProgressionStatus::Start, "game", std::nullopt);
        break;
    }
    const double t = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
    state.SetIterationTime(t / 1e6);
    us.push_back(t);
  }
  state.counters["p50_us"] = Percentile(us, 0.5);
  state.counters["p99_us"] = Percentile(us, 0.99);
  state.counters["max_us"] = *std::max_element(us.begin(), us.end());
  ll::ResetEverything();
  std::filesystem::remove(path);
}

void BM_AnalyticsAdEvent(benchmark::State& state) { RunEvents(state, 0); }
void BM_AnalyticsDesignEvent(benchmark::State& state) { RunEvents(state, 1); }
void BM_AnalyticsProgressionEvent(benchmark::State& state) { RunEvents(state, 2); }
}  // namespace

BENCHMARK(BM_AnalyticsAdEvent)->Iterations(20000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AnalyticsDesignEvent)->Iterations(20000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AnalyticsProgressionEvent)->Iterations(20000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
