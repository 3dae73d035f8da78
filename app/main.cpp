// lassoland: the game, in a window or headless.
#include <cstdio>

#include "app/Runner.h"

#ifdef LL_HAVE_RENDER
#include "app/WindowPresenter.h"
#endif

int main(int argc, char** argv) {
  ll::app::ParseResult parsed = ll::app::ParseCommandLine(argc, argv);
  // No options means the run ends here, not necessarily in failure: the parse result picks both
  // stream and exit status.
  if (!parsed.options) {
    std::fputs(parsed.output.c_str(), parsed.toStderr ? stderr : stdout);
    return parsed.exitCode;
  }
  const ll::app::Options& options = *parsed.options;
  if (options.headless) return ll::app::Run(options, nullptr);
#ifdef LL_HAVE_RENDER
  return ll::app::RunWindowed(options);
#else
  // Status 2 sets this apart from the 1 RunWindowed returns when no window opens.
  std::fputs("lassoland: this build has no window; run with --headless\n", stderr);
  return 2;
#endif
}
