// Soak: the whole game played by the bot, headless, for many simulated hours on one store file,
// in this process (the same code as the binary). At the end of every simulated hour one line:
// resident memory (RSS) and its growth since the end of the first hour, per hour; the store's
// file and log sizes (and the largest log seen during the hour); the frame time (median, p99,
// max of the real time of a frame) and its drift against the first hour; the game's progress.
// Goal: memory growth under 1 % per hour, the log under 1 MB, no frame-time drift.
//
// usage: bench_soak [HOURS=8] [--seed N] [--dir DIR]   (8 hours: about 20 minutes here)
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "app/FrameTimes.h"
#include "app/Options.h"
#include "app/Runner.h"
#include "economy/CapacityMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/GradeMgr.h"
#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/Scene.h"

namespace {

double RssMb() {
  long pages = 0, resident = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double KbOf(const std::string& path) {
  std::error_code ec;
  auto n = std::filesystem::file_size(path, ec);
  return ec ? 0.0 : static_cast<double>(n) / 1024.0;
}

int64_t Sold() {
  int64_t n = 0;
  for (const Animal& a : CapacityMgr::Instance().animalList) n += a.Count();
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  int hours = 8;
  uint64_t seed = 7;
  std::string dir;
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    if (a == "--seed" && i + 1 < argc) {
      seed = std::strtoull(argv[++i], nullptr, 10);
    } else if (a == "--dir" && i + 1 < argc) {
      dir = argv[++i];
    } else if (!a.empty() && a[0] != '-') {
      hours = std::max(1, std::atoi(argv[i]));
    } else {
      std::fprintf(stderr, "usage: bench_soak [HOURS] [--seed N] [--dir DIR]\n");
      return 2;
    }
  }
  bool ownDir = false;
  if (dir.empty()) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "llsoak-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) return 1;
    dir = tmpl;
    ownDir = true;
  }
  const std::string store = dir + "/prefs.db";
  ll::SetLogStderrMinLevel(ll::LogLevel::Warning);

  ll::app::Options o;
  o.headless = true;
  o.bot = true;
  o.botSeed = seed;
  o.seed = seed;
  o.seedGiven = true;
  o.prefsPath = store;
  o.quiet = true;
  ll::app::GameSession session;
  if (auto status = session.Boot(o)) return *status;

  constexpr int64_t kFramesPerHour = int64_t{60} * 60 * 60;
  std::printf(
      "hour  rss_mb  rss_growth_%%/h  store_kb  log_kb  log_max_kb  frame_ms_median  p99   max     drift_%%  "
      "gold     sold   grade  saves_failed\n");
  ll::app::FrameTimes times;
  double firstRss = 0.0, firstMedian = 0.0, lastRss = 0.0;
  using Clock = std::chrono::steady_clock;
  for (int h = 1; h <= hours; ++h) {
    times.Clear();
    double logMax = 0.0;
    for (int64_t f = 0; f < kFramesPerHour; ++f) {
      auto t0 = Clock::now();
      session.Step(o.dt);
      times.Add(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
      if (f % 600 == 0) logMax = std::max(logMax, KbOf(store + "-wal"));
    }
    const double rss = RssMb();
    const double median = times.Quantile(0.5);
    if (h == 1) {
      firstRss = rss;
      firstMedian = median;
    }
    const double growth = h == 1 ? 0.0 : (rss - lastRss) / firstRss * 100.0;
    lastRss = rss;
    const auto status = ll::Prefs::Current().WriteStatus();
    std::printf("%4d  %6.1f  %14.2f  %8.0f  %6.0f  %10.0f  %15.3f  %5.3f %7.2f %8.1f  %7d  %5lld  %5d  %llu\n", h, rss,
                growth, KbOf(store), KbOf(store + "-wal"), logMax, median, times.Quantile(0.99), times.Max(),
                firstMedian > 0 ? (median - firstMedian) / firstMedian * 100.0 : 0.0, CurrencyMgr::Instance().Gold(),
                static_cast<long long>(Sold()), GradeMgr::Instance().CurGrade(),
                static_cast<unsigned long long>(status.failedCommits));
    std::fflush(stdout);
  }
  std::printf("memory: %.1f MB after hour 1, %.1f MB after hour %d: %.2f %% per hour\n", firstRss, lastRss, hours,
              hours > 1 ? (lastRss - firstRss) / firstRss * 100.0 / (hours - 1) : 0.0);
  session.Finish();
  if (ownDir) {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  return session.SaveFailed() ? 4 : 0;
}
