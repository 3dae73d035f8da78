// The page's calls into the game, in the browser build only (web/shell.js calls them by name
// through the module's exports). Main thread, between frames.
#include <emscripten.h>

#include "app/FrameLoop.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"

extern "C" {

// visibilitychange / pagehide (1) and the page shown again (0): the pause and return of a
// minimized window.
EMSCRIPTEN_KEEPALIVE void ll_page_hidden(int hidden) {
  if (ll::app::FrameLoopBody* loop = ll::app::RunningFrameLoop()) loop->PageHidden(hidden != 0);
}

// The safe area in drawable pixels, from CSS env(safe-area-inset-*) after a resize or turn.
EMSCRIPTEN_KEEPALIVE void ll_page_safe_area(int top, int bottom) {
  ll::Input::Insets insets;
  insets.top = static_cast<float>(top);
  insets.bottom = static_cast<float>(bottom);
  ll::Input::Main().SetSafeInsets(insets);
}

// The page's storage refused the store (private mode, quota): the game shows that progress
// cannot be saved and plays on; an empty reason once a copy got through again.
EMSCRIPTEN_KEEPALIVE void ll_page_storage_problem(const char* reason) {
  if (!ll::Prefs::HasCurrent()) return;
  const std::string text = reason ? reason : "";
  if (!text.empty()) ll::LogError("preference store: the browser did not keep it: " + text);
  ll::Prefs::Current().SetHostFailure(text);
}

}  // extern "C"
