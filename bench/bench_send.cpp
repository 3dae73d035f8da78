// Message bus: SendMsg to 4 listeners against a copy-the-list baseline, with the heap
// allocations per send counted (the payload lives on the stack).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <new>
#include <vector>

#include "frame/Send.h"

namespace {
std::atomic<long> g_allocs{0};
}
// The replaced global new/delete pair malloc and free; GCC cannot see that they match.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  g_allocs.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {
struct Sink {
  int64_t sum{0};
  void OnMsg(const msg::ValueChange& p) { sum += p.newValue; }
};

void BM_SendMsg4Listeners(benchmark::State& state) {
  ll::ResetEverything();
  Sink sinks[4];
  for (Sink& s : sinks) Send::RegisterMsg<SendType::GoldChange, &Sink::OnMsg>(&s);
  int v = 0;
  Send::SendMsg<SendType::GoldChange>({v, v + 1, UIInfoType::Gold});  // warm
  long before = g_allocs.load();
  for (auto _ : state) {
    Send::SendMsg<SendType::GoldChange>({v, v + 1, UIInfoType::Gold});
    ++v;
  }
  state.counters["allocs_per_send"] =
      benchmark::Counter(static_cast<double>(g_allocs.load() - before) / static_cast<double>(state.iterations()));
  benchmark::DoNotOptimize(sinks[0].sum);
  ll::ResetEverything();
}
BENCHMARK(BM_SendMsg4Listeners);

// Baseline: the listener list copied at every send (what a naive bus does).
void BM_CopyTheListBaseline4Listeners(benchmark::State& state) {
  Sink sinks[4];
  std::vector<std::function<void(const msg::ValueChange&)>> list;
  for (Sink& s : sinks) list.emplace_back([&s](const msg::ValueChange& p) { s.OnMsg(p); });
  int v = 0;
  long before = g_allocs.load();
  for (auto _ : state) {
    auto copy = list;
    const msg::ValueChange payload{v, v + 1, UIInfoType::Gold};
    for (auto& f : copy) f(payload);
    ++v;
  }
  state.counters["allocs_per_send"] =
      benchmark::Counter(static_cast<double>(g_allocs.load() - before) / static_cast<double>(state.iterations()));
  benchmark::DoNotOptimize(sinks[0].sum);
}
BENCHMARK(BM_CopyTheListBaseline4Listeners);
}  // namespace

BENCHMARK_MAIN();
