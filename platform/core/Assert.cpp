#include "platform/core/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace ll::detail {

void AssertFailed(const char* expr, const char* file, int line, const char* function) noexcept {
  // Straight to stderr: the log's sinks may be muted or captured by a test.
  std::fprintf(stderr, "assertion failed: %s at %s:%d in %s\n", expr, file, line, function);
  std::fflush(stderr);
  std::abort();
}

}  // namespace ll::detail
