// Fuzzes the input script reader: any text parsed as a script and, when it is one, played
// over its first frames and around every frame it names, with a locator that finds some paths
// and refuses the others.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/InputScript.h"
#include "platform/core/Log.h"

using namespace ll::app;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ll::SetLogStderrEnabled(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  ScriptParse parsed = ParseInputScript(text);
  if (!parsed.Ok()) {
    if (!parsed.events.empty()) __builtin_trap();  // a failed parse plays nothing
    return 0;
  }
  std::vector<int64_t> frames;
  for (const ScriptEvent& e : parsed.events) {
    if (e.first < 0 || e.last < e.first || e.last > kMaxScriptFrame + 1) __builtin_trap();
    frames.push_back(e.first);
    frames.push_back(e.last);
    frames.push_back(e.last + 1);
  }
  for (int64_t f = 0; f < 64; ++f) frames.push_back(f);
  std::sort(frames.begin(), frames.end());
  frames.erase(std::unique(frames.begin(), frames.end()), frames.end());
  if (frames.size() > 4096) frames.resize(4096);

  InputScriptPlayer player(std::move(parsed.events));
  auto locate = [](const std::string& path, glm::vec2& out) -> std::string {
    if (path.size() % 3 == 0) return "no object at this path";
    out = glm::vec2(static_cast<float>(path.size()), 1.f);
    return {};
  };
  bool pressed = false;
  glm::vec2 pos(0.f);
  for (int64_t f : frames)
    if (!player.StateFor(f, locate, pressed, pos) && player.Error().empty()) __builtin_trap();
  return 0;
}
