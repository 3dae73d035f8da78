// The kill test's hook (tools/killtest.sh): with LL_KILLTEST_AT="FRAME:MICROSECONDS" in the
// environment, the process sends itself SIGKILL from a second thread that many microseconds
// after frame FRAME began, so the kill lands at a chosen moment of play yet anywhere inside a
// frame (also inside a store commit), as a kill from outside would. Without the variable it
// does nothing. Main thread only.
#pragma once
#include <cstdint>

namespace ll::app {

// Called at the start of every frame with its number.
void KillTestHookAtFrame(int64_t frame);

}  // namespace ll::app
