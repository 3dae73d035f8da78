// The command line of the lassoland binary.
#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ll::app {

struct Options {
  bool headless{false};
  int64_t frames{-1};  // -1: until the window closes
  float dt{1.f / 60.f};
  bool dtGiven{false};  // a fixed delta time also in a window
  uint64_t seed{0};
  bool seedGiven{false};
  glm::ivec2 screen{750, 1334};
  std::string prefsPath;                                  // empty: the per-user store; ":memory:" a throwaway one
  std::vector<std::pair<std::string, std::string>> sets;  // --set KEY=VALUE, in order
  std::string inputFile;
  bool dumpPrefs{false};
  bool dumpTree{false};
  bool fullscreen{false};
  std::string screenshot;  // write the window's image here after the last frame
  std::string resources;   // another resources folder
  bool quiet{false};       // information lines off
  bool stats{false};       // at the end, frame-time figures on stdout
};

struct ParseResult {
  std::optional<Options> options;  // empty: exit with `exitCode` after printing `output`
  int exitCode{0};
  std::string output;  // usage, version or the reason of a bad command line
  bool toStderr{false};
};

ParseResult ParseCommandLine(int argc, const char* const* argv);
std::string UsageText();
std::string VersionText();

}  // namespace ll::app
