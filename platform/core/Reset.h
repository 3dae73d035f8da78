// The reset registry: every piece of process-wide state registers, once, at its first creation
// or first change in the process, the function that puts it back as a fresh process has it.
// ll::ResetEverything (platform/scene/Scene.h) clears the scene, then runs them all in reverse
// order of registration (the runner at the end of a game, tests between games). A registered
// function stays for the process: state created again after a reset is reset again.
// Main thread only.
#pragma once
#include <functional>

namespace ll {

void RegisterReset(std::function<void()> fn);
// Runs every registered reset, the last registered first.
void RunResets();

}  // namespace ll
