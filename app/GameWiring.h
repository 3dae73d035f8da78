// WireGame: what the top of the program sets up before any game starts: every component type
// that templates may name, and every call up the layers (the hooks of frame/Hook.h: the
// start-up order's managers, the per-frame driver, the window each game state opens, the gift
// button of the main window, the windows' reach into the driving side). The runner calls it at
// boot and the game's test fixtures before each test; calling it again installs the same.
// Main thread only.
#pragma once

void WireGame();
