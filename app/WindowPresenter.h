// The windowed run: opens the game window (platform/render) and feeds its pointer events
// into the frame loop. Only the binary links this.
#pragma once
#include "app/Options.h"

namespace ll::app {

// Runs the game in a window; returns the process exit status.
int RunWindowed(const Options& options);

}  // namespace ll::app
