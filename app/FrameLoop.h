// The frame loop's driver. On the desktop and headless it is a plain loop. A windowed run in
// the browser cannot hold the thread (the page would never draw), so there each pass runs
// from the browser's frame callback (emscripten_set_main_loop_arg) and the end of the run
// exits the program from there. The page reaches the running loop to pause it when it is
// hidden (app/BrowserPage.cpp).
#pragma once
#include <memory>

namespace ll::app {

class FrameLoopBody {
 public:
  virtual ~FrameLoopBody() = default;
  // One pass of the loop; false when the run is over.
  virtual bool Tick() = 0;
  // After the last pass: the end-of-run work; returns the exit status.
  virtual int End() = 0;
  // The page was hidden (true) or shown again (false): the pause and return of a minimized
  // window, at once, since no frame runs while the page is hidden.
  virtual void PageHidden(bool hidden) = 0;
};

// Runs the body until Tick returns false, then returns End's status. A windowed run in the
// browser never returns: the body lives on and the program exits with End's status.
int RunFrameLoop(std::unique_ptr<FrameLoopBody> body, bool windowed);
// The body of the loop that is running, or nullptr.
FrameLoopBody* RunningFrameLoop();

}  // namespace ll::app
