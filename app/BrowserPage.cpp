// The page's calls into the game, in the browser build only (web/shell.js calls them by name
// through the module's exports). Main thread, between frames.
#include <emscripten.h>

#include <string>
#include <utility>

#include "app/FrameLoop.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"

namespace {
// The store lives in the module's memory file system, copied into IndexedDB by the page after
// commits (web/store.js): no thread for checkpoints and no shared memory for a WAL index, and a
// crash loses the memory layer, never half a commit, so the rollback journal stays in memory.
// Chosen before main() opens the store.
const bool kStoreOptionsSet = [] {
  ll::PrefsOpenOptions options;
  options.journal = ll::PrefsOpenOptions::Journal::Memory;
  options.checkpointThread = false;
  options.onCommitted = [] {
    EM_ASM({
      if (Module.llStoreCommitted) Module.llStoreCommitted();
    });
  };
  ll::Prefs::SetOpenOptions(std::move(options));
  return true;
}();
}  // namespace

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

// The store as --dump-prefs writes it (read only; benchmarks watch a sale land with it). The
// text stays valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* ll_page_prefs_dump() {
  static std::string text;
  text = ll::Prefs::HasCurrent() ? ll::FormatPrefsDump(ll::Prefs::Current().Dump()) : std::string();
  return text.c_str();
}

}  // extern "C"
