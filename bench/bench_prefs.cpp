// Preference store write and read cost on a file store (in $TMPDIR, else /tmp).
// Every write is a durable autocommit; each benchmark times every call on its own and reports
// the median, p99 and maximum in microseconds (counters p50_us, p99_us, max_us) and the number
// of calls over 200 us (over_200us), over a fixed number of calls, enough to include many
// background checkpoints. Goal: write p99 < 200 us.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"

namespace {

// A store file in a fresh temporary folder, removed afterwards.
class BenchStore {
 public:
  BenchStore() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "llbench-prefs-XXXXXX").string();
    if (char* p = ::mkdtemp(tmpl.data())) m_dir = p;
    ll::OpenResult r = ll::PrefsStore::Open(m_dir + "/prefs.db");
    if (!r.ok) ll::LogError(r.message);
    m_store = std::move(r.store);
  }
  ~BenchStore() {
    m_store.reset();
    std::error_code ec;
    std::filesystem::remove_all(m_dir, ec);
  }
  ll::PrefsStore* get() { return m_store.get(); }

 private:
  std::string m_dir;
  std::unique_ptr<ll::PrefsStore> m_store;
};

// The game's keys: a few dozen of them, rewritten again and again.
std::vector<std::string> GameKeys() {
  std::vector<std::string> keys = {"Gold",          "Fur",         "Diamond",    "OffsetGold", "OffsetFur",
                                   "OffsetDiamond", "CurCapacity", "CatchPower", "Capacity",   "MoveSpeed",
                                   "CatchRange",    "Rope",        "Grade",      "Exp",        "Level",
                                   "LogLevel",      "NowGold",     "BestScore",  "SignInDay"};
  for (const char* a : {"Rabbit", "Fox", "Cat", "Donkey", "Beaver", "Cow", "Bear", "Dog", "Elephant", "Hyena", "Seagul",
                        "Giraffe", "Cougar", "Snake", "Cow02"}) {
    keys.push_back(std::string(a) + "_Count");
    keys.push_back(std::string(a) + "_OffsetCount");
  }
  return keys;
}

void Report(benchmark::State& state, std::vector<double>& us) {
  if (us.empty()) return;
  std::sort(us.begin(), us.end());
  auto at = [&](double q) {
    return us[std::min(us.size() - 1, static_cast<size_t>(q * static_cast<double>(us.size())))];
  };
  state.counters["p50_us"] = at(0.50);
  state.counters["p99_us"] = at(0.99);
  state.counters["max_us"] = us.back();
  state.counters["over_200us"] = static_cast<double>(us.end() - std::upper_bound(us.begin(), us.end(), 200.0));
}

// Times `call(i)` for every iteration; the timer covers the same calls.
template <typename F>
void TimeEach(benchmark::State& state, F call) {
  std::vector<double> us;
  us.reserve(static_cast<size_t>(state.max_iterations));
  int64_t i = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    call(i++);
    auto t1 = std::chrono::steady_clock::now();
    us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
  }
  Report(state, us);
}

// The game's pattern: one key (a balance) rewritten at every change.
void BM_SetIntSameKey(benchmark::State& state) {
  BenchStore s;
  if (!s.get()) return state.SkipWithError("cannot open the store");
  TimeEach(state, [&](int64_t i) { s.get()->SetInt("Gold", static_cast<int32_t>(i)); });
  state.counters["checkpoints"] = static_cast<double>(s.get()->CheckpointsDone());
}
BENCHMARK(BM_SetIntSameKey)->Iterations(50000)->Unit(benchmark::kMicrosecond);

// Writes spread over the game's ~50 keys, ints and a float.
void BM_SetGameKeys(benchmark::State& state) {
  BenchStore s;
  if (!s.get()) return state.SkipWithError("cannot open the store");
  const std::vector<std::string> keys = GameKeys();
  TimeEach(state, [&](int64_t i) {
    const std::string& k = keys[static_cast<size_t>(i) % keys.size()];
    if (i % 10 == 0)
      s.get()->SetFloat("OrbBundle_HighScore", static_cast<float>(i) * 0.5f);
    else
      s.get()->SetInt(k, static_cast<int32_t>(i));
  });
  state.counters["checkpoints"] = static_cast<double>(s.get()->CheckpointsDone());
}
BENCHMARK(BM_SetGameKeys)->Iterations(50000)->Unit(benchmark::kMicrosecond);

// A new key at every write (the table grows to 20,000 rows).
void BM_SetNewKeys(benchmark::State& state) {
  BenchStore s;
  if (!s.get()) return state.SkipWithError("cannot open the store");
  TimeEach(state, [&](int64_t i) { s.get()->SetInt("TaskComplete" + std::to_string(i), 1); });
}
BENCHMARK(BM_SetNewKeys)->Iterations(20000)->Unit(benchmark::kMicrosecond);

// Reads as SettingsMgr does them (the store at every access).
void BM_GetInt(benchmark::State& state) {
  BenchStore s;
  if (!s.get()) return state.SkipWithError("cannot open the store");
  const std::vector<std::string> keys = GameKeys();
  for (size_t k = 0; k < keys.size(); ++k) s.get()->SetInt(keys[k], static_cast<int32_t>(k));
  int64_t sum = 0;
  TimeEach(state, [&](int64_t i) { sum += s.get()->GetInt(keys[static_cast<size_t>(i) % keys.size()], 0); });
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_GetInt)->Iterations(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
