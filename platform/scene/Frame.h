// The frame driver: one fixed order, windowed and headless.
//  1 input  2 clock  3 Start  4 physics  5 Update  6 routines  7 tweens  8 navigation
//  9 LateUpdate  10 destroyed objects removed  (11 render is the window's, after RunFrame)
// Modules hook their stage with AddFrameStage. Main thread only.
#pragma once
#include <functional>

namespace ll {

enum class FrameStage { Input = 0, Physics, Routines, Tweens, Navigation, Count };

// Returns an id for RemoveFrameStage. Hooks of one stage run in order of addition.
int AddFrameStage(FrameStage stage, std::function<void()> fn);
void RemoveFrameStage(int id);
// Runs one frame of `unscaledDt` seconds.
void RunFrame(float unscaledDt);

}  // namespace ll
