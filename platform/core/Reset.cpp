/*
 * Keeps the callbacks in one list built on first use.
 */
#include "platform/core/Reset.h"

#include <vector>

namespace ll {
namespace {
std::vector<std::function<void()>>& Resets() {
  static std::vector<std::function<void()>> v;
  return v;
}
}  // namespace

void RegisterReset(std::function<void()> fn) { Resets().push_back(std::move(fn)); }

void RunResets() {
  auto& v = Resets();
  // Three entries run as 2, 1, 0; an empty list runs none.
  for (size_t i = v.size(); i-- > 0;) v[i]();
}

}  // namespace ll
