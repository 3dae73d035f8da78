// Application pause and return: the app reports when its window is minimised or loses focus
// (paused) and when it is restored or focused again (resumed); SDKs listen. A headless run
// never pauses. Main thread only.
#pragma once
#include <functional>

namespace ll::sdk {

// Reports a change; repeated reports of the same state are ignored.
void NotifyApplicationPause(bool paused);
bool ApplicationPaused();
// Listeners get true on pause and false on return; the id removes them.
int AddPauseListener(std::function<void(bool)> listener);
void RemovePauseListener(int id);

}  // namespace ll::sdk
