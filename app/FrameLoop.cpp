#include "app/FrameLoop.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace ll::app {
namespace {
FrameLoopBody* g_running = nullptr;

#ifdef __EMSCRIPTEN__
void BrowserFrame(void* arg) {
  auto* body = static_cast<FrameLoopBody*>(arg);
  const bool more = body->Tick();
  // The page keeps the store: it copies what this frame committed (web/store.js).
  EM_ASM({
    if (Module.llAfterFrame) Module.llAfterFrame();
  });
  if (more) return;
  emscripten_cancel_main_loop();
  const int status = body->End();
  g_running = nullptr;
  delete body;
  emscripten_force_exit(status);
}
#endif
}  // namespace

int RunFrameLoop(std::unique_ptr<FrameLoopBody> body, bool windowed) {
#ifdef __EMSCRIPTEN__
  if (windowed) {
    g_running = body.release();  // owned by the browser's loop from here
    // 0: at the display's rate (requestAnimationFrame); true: this call does not return.
    emscripten_set_main_loop_arg(BrowserFrame, g_running, 0, true);
    return 0;
  }
#else
  (void)windowed;
#endif
  g_running = body.get();
  while (body->Tick()) {
  }
  const int status = body->End();
  g_running = nullptr;
  return status;
}

FrameLoopBody* RunningFrameLoop() { return g_running; }

}  // namespace ll::app
