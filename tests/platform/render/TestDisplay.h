// Test helper: an X display for window tests. Uses $DISPLAY when set; otherwise starts a
// private Xvfb (the first free display number, reported through -displayfd) for the test
// process and stops it at exit. Software GL (llvmpipe) is asked for when nothing else is set.
// Header-only: the render tests and the render benchmark share it.
#pragma once
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>

namespace ll::test {
namespace detail {
inline pid_t g_xvfb = -1;

inline void StopXvfb() {
  if (g_xvfb > 0) {
    kill(g_xvfb, SIGTERM);
    waitpid(g_xvfb, nullptr, 0);
    g_xvfb = -1;
  }
}

inline bool StartXvfb(std::string& why) {
  int fds[2];
  if (pipe(fds) != 0) {
    why = "no pipe for Xvfb";
    return false;
  }
  const pid_t pid = fork();
  if (pid < 0) {
    why = "cannot fork Xvfb";
    return false;
  }
  if (pid == 0) {
    close(fds[0]);
    const std::string fd = std::to_string(fds[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x1400x24", "-nolisten", "tcp",
           static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  g_xvfb = pid;
  std::atexit(StopXvfb);
  // Xvfb writes the display number once it accepts connections.
  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  while (poll(&p, 1, 10000) > 0) {
    char c = 0;
    if (read(fds[0], &c, 1) != 1) break;
    if (c == '\n') break;
    number += c;
  }
  close(fds[0]);
  if (number.empty()) {
    why = "Xvfb did not start (is it installed?)";
    StopXvfb();
    return false;
  }
  setenv("DISPLAY", (":" + number).c_str(), 1);
  return true;
}
}  // namespace detail

// True when a display is usable; `why` says what failed otherwise.
inline bool EnsureDisplay(std::string& why) {
  static int state = 0;  // 0 unknown, 1 usable, 2 not
  static std::string reason;
  if (state == 0) {
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    const char* d = std::getenv("DISPLAY");
    state = (d && *d) || detail::StartXvfb(reason) ? 1 : 2;
  }
  why = reason;
  return state == 1;
}

}  // namespace ll::test
