// Whether this build has threads. The browser build is single-threaded, so that any static
// host serves the page (threads there need cross-origin isolation); the engine's workers (the
// store's checkpoints, the ad network's callbacks) then run their jobs on the main thread
// behind the same interfaces.
#pragma once

namespace ll {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kHaveThreads = false;
#else
inline constexpr bool kHaveThreads = true;
#endif

}  // namespace ll
