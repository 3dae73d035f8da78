/*
 * Keeps one process-wide paused flag with a list of listeners, and tells the listeners, in the
 * order they were added, only when a report changes the flag.
 */
#include "platform/sdk/AppPause.h"

#include <utility>
#include <vector>

#include "platform/scene/Scene.h"

namespace ll::sdk {
namespace {
struct PauseState {
  bool paused{false};
  int nextId{0};
  std::vector<std::pair<int, std::function<void(bool)>>> listeners;
};
PauseState& S() {
  static PauseState s;
  static bool hooked = false;
  if (!hooked) {
    hooked = true;
    RegisterReset([] { S() = PauseState{}; });
  }
  return s;
}
}  // namespace

void NotifyApplicationPause(bool paused) {
  PauseState& s = S();
  if (s.paused == paused) return;
  s.paused = paused;
  // The calls run over a copy, so a listener may add or remove listeners without spoiling the
  // loop; one removed meanwhile still gets this call.
  auto copy = s.listeners;
  for (auto& [id, fn] : copy)
    if (fn) fn(paused);
}

bool ApplicationPaused() { return S().paused; }

int AddPauseListener(std::function<void(bool)> listener) {
  PauseState& s = S();
  s.listeners.emplace_back(++s.nextId, std::move(listener));
  return s.nextId;
}

void RemovePauseListener(int id) {
  auto& l = S().listeners;
  for (auto it = l.begin(); it != l.end(); ++it) {
    if (it->first == id) {
      l.erase(it);
      return;
    }
  }
}

}  // namespace ll::sdk
