// Preference store write and read cost on a file store (in $TMPDIR, else /tmp).
// Every write is a durable autocommit; each benchmark times every call on its own and reports
// the median, p99 and maximum in microseconds (counters p50_us, p99_us, max_us) and the number
// of calls over 200 us (over_200us), over a fixed number of calls, enough to include many
// background checkpoints. Goal: write p99 < 200 us.
// Also: a sale's batch of keys in one transaction; the log's size over a long selling run
// (max_wal_kb, goal < 1024) with the frames the worker really copied; the exit checkpoint
// (close_ms, goal < 5); sales beside another program's read transaction.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "frame/AnimalType.h"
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
  std::string File() const { return m_dir + "/prefs.db"; }
  // The log's size in bytes (0 when there is none).
  uint64_t WalBytes() const {
    std::error_code ec;
    auto n = std::filesystem::file_size(File() + "-wal", ec);
    return ec ? 0 : static_cast<uint64_t>(n);
  }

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
  for (const SpeciesRow& a : kSpecies) {
    keys.push_back(std::string(a.name) + "_Count");
    keys.push_back(std::string(a.name) + "_OffsetCount");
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

// One animal leaving the cage at the sell site: its five keys in one batch.
void BM_SaleBatch(benchmark::State& state) {
  BenchStore s;
  if (!s.get()) return state.SkipWithError("cannot open the store");
  ll::PrefsStore& st = *s.get();
  TimeEach(state, [&](int64_t i) {
    ll::PrefsBatch batch(st);
    const auto v = static_cast<int32_t>(i);
    st.SetInt("OffsetGold", -v);
    st.SetInt("InFlightGold", v);
    st.SetInt("Rabbit_OffsetCount", -v);
    st.SetInt("Rabbit_Count", v);
    st.SetInt("CurCapacity", v);
  });
}
BENCHMARK(BM_SaleBatch)->Iterations(20000)->Unit(benchmark::kMicrosecond);

// Keeps the thread busy for `us` microseconds (the rest of a frame's work between writes).
void Spin(int us) {
  auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(us);
  while (std::chrono::steady_clock::now() < until) {
  }
}

// A long selling run: a sale's batch every `range(0)` microseconds of other work. 500 us is a
// fast headless game (about 100 times real time, ten batches a game second); 20 us is a
// stress far beyond any game. The log must stay small because the worker's checkpoints really
// copy it and let it start over.
void BM_LongSellingRunLogSize(benchmark::State& state) {
  BenchStore s;
  if (!s.get()) return state.SkipWithError("cannot open the store");
  ll::PrefsStore& st = *s.get();
  const std::vector<std::string> keys = GameKeys();
  const int gap = static_cast<int>(state.range(0));
  uint64_t maxWal = 0;
  int64_t i = 0;
  std::vector<double> us;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    {
      ll::PrefsBatch batch(st);
      for (int k = 0; k < 4; ++k)
        st.SetInt(keys[static_cast<size_t>(i * 4 + k) % keys.size()], static_cast<int32_t>(i));
    }
    us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    Spin(gap);
    if (++i % 16 == 0) maxWal = std::max(maxWal, s.WalBytes());
  }
  Report(state, us);
  state.counters["max_wal_kb"] = static_cast<double>(maxWal) / 1024.0;
  state.counters["checkpoints"] = static_cast<double>(st.CheckpointsDone());
  state.counters["frames_copied"] = static_cast<double>(st.CheckpointedFrames());
}
BENCHMARK(BM_LongSellingRunLogSize)->Arg(500)->Iterations(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LongSellingRunLogSize)->Arg(20)->Iterations(100000)->Unit(benchmark::kMicrosecond);

// The long selling run at 500 us while another program holds a read transaction on the file
// (BEGIN; SELECT * FROM prefs) for the first half and then lets go: no sale waits for it
// (goal: max_us under a frame, 16 ms; failed_commits 0), and the log it made grow is cut down
// once it has gone (wal_after_kb, sampled 1 s after the release, goal < 1024).
void BM_SaleBatchBesideAForeignReader(benchmark::State& state) {
  BenchStore s;
  if (!s.get()) return state.SkipWithError("cannot open the store");
  ll::PrefsStore& st = *s.get();
  st.SetInt("Gold", 0);
  sqlite3* reader = nullptr;
  sqlite3_open_v2(s.File().c_str(), &reader, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_exec(reader, "BEGIN; SELECT * FROM prefs;", nullptr, nullptr, nullptr);
  const std::vector<std::string> keys = GameKeys();
  const int64_t half = state.max_iterations / 2;
  uint64_t maxWal = 0;
  int64_t i = 0;
  std::vector<double> us;
  for (auto _ : state) {
    if (i == half) sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
    auto t0 = std::chrono::steady_clock::now();
    {
      ll::PrefsBatch batch(st);
      for (int k = 0; k < 4; ++k)
        st.SetInt(keys[static_cast<size_t>(i * 4 + k) % keys.size()], static_cast<int32_t>(i));
    }
    us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    st.Tend();
    Spin(500);
    if (++i % 16 == 0) maxWal = std::max(maxWal, s.WalBytes());
  }
  sqlite3_close(reader);
  // A second of quiet, as the game has between sales.
  for (int k = 0; k < 100; ++k) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    st.Tend();
  }
  Report(state, us);
  state.counters["max_wal_kb"] = static_cast<double>(maxWal) / 1024.0;
  state.counters["wal_after_kb"] = static_cast<double>(s.WalBytes()) / 1024.0;
  state.counters["failed_commits"] = static_cast<double>(st.WriteStatus().failedCommits);
}
BENCHMARK(BM_SaleBatchBesideAForeignReader)->Iterations(20000)->Unit(benchmark::kMicrosecond);

// The exit: Close() with its final checkpoint after a game's writes (300 batches, one every
// 500 us), at once (the worker has not caught up) and after a quiet 300 ms (it has).
void BM_CloseCheckpoint(benchmark::State& state) {
  const bool quiet = state.range(0) != 0;
  std::vector<double> ms;
  for (auto _ : state) {
    state.PauseTiming();
    BenchStore s;
    if (!s.get()) return state.SkipWithError("cannot open the store");
    for (int i = 0; i < 300; ++i) {
      ll::PrefsBatch batch(*s.get());
      s.get()->SetInt("k" + std::to_string(i % 60), i);
      s.get()->SetInt("Gold", i);
      Spin(500);
    }
    if (quiet) std::this_thread::sleep_for(std::chrono::milliseconds(300));
    state.ResumeTiming();
    auto t0 = std::chrono::steady_clock::now();
    s.get()->Close();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  std::sort(ms.begin(), ms.end());
  state.counters["close_ms_p50"] = ms[ms.size() / 2];
  state.counters["close_ms_max"] = ms.back();
}
BENCHMARK(BM_CloseCheckpoint)->Arg(0)->Arg(1)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
