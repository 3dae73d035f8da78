// Test helper: an X display for window tests. Uses $DISPLAY when set; otherwise starts a
// private Xvfb (the first free display number, reported through -displayfd) for the test
// process and stops it at exit. Software GL (llvmpipe) is asked for when nothing else is set.
#pragma once
#include <string>

namespace ll::test {

// True when a display is usable; `why` says what failed otherwise.
bool EnsureDisplay(std::string& why);

}  // namespace ll::test
