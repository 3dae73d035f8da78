/*
 * Reads a frame and a delay from the environment once and, when that frame starts, launches a
 * thread that sleeps and then kills the process.
 */
#include "app/KillTestHook.h"

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <thread>

#include "platform/core/Format.h"

namespace ll::app {
namespace {
struct KillAt {
  int64_t frame{-1};
  int64_t micros{0};
};

KillAt ReadKillAt() {
  KillAt k;
  const char* v = std::getenv("LL_KILLTEST_AT");
  if (!v) return k;
  std::string_view text(v);
  // "120:2500" means frame 120 and 2500 microseconds; "120" alone means no delay. A malformed or
  // negative part leaves the frame at -1, which switches the hook off.
  const size_t colon = text.find(':');
  auto frame = ParseInt64(text.substr(0, colon));
  auto micros = colon == std::string_view::npos ? std::optional<int64_t>(0) : ParseInt64(text.substr(colon + 1));
  if (frame && micros && *frame >= 0 && *micros >= 0) k = KillAt{*frame, *micros};
  return k;
}
}  // namespace

void KillTestHookAtFrame(int64_t frame) {
  static const KillAt at = ReadKillAt();
  if (at.frame < 0 || frame != at.frame) return;
  const auto delay = std::chrono::microseconds(at.micros);
  // The wait has its own detached thread so that the frame keeps running until the signal lands.
  std::thread([delay] {
    std::this_thread::sleep_for(delay);
    ::kill(::getpid(), SIGKILL);
  }).detach();
}

}  // namespace ll::app
