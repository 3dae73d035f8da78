// The command line of the lassoland binary: one table of options (`OptionTable`) that the parser,
// the usage text and the README check all read. Adding an option is one row of that table in
// Options.cpp plus a field here.
#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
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
  float renderScale{0.f};     // the 3D scene's share of the screen's resolution; 0: adaptive
  glm::ivec2 safeArea{0, 0};  // pixels covered at the top and at the bottom of the screen
  std::string analyticsPath;  // empty: analytics.jsonl beside the store file (none for ":memory:")
  std::string prefsPath;      // empty: the per-user store; ":memory:" a throwaway one
  std::vector<std::pair<std::string, std::string>> sets;  // --set KEY=VALUE, in order
  std::string inputFile;
  bool dumpPrefs{false};
  bool dumpTree{false};
  bool fullscreen{false};
  std::string screenshot;   // write the window's image here after the last frame
  std::string resources;    // another resources folder
  bool quiet{false};        // information lines off
  bool stats{false};        // at the end, frame-time figures on stdout
  bool bot{false};          // a bot plays (bot/BotPlayer.h) instead of the pointer or a script
  uint64_t botSeed{1};      // varies the bot's choices
  std::string record;       // write the pointer of every frame here as an input script
  std::string botLog;       // the bot's progress as CSV rows (tools/balance)
  float botLogEvery{10.f};  // seconds of game time between two rows
  bool showHelp{false};     // --help: print the usage and exit 0
  bool showVersion{false};  // --version: print the version and exit 0
};

// One command-line option. `arg` is empty for a flag; otherwise the option takes the next word as
// its value. `apply` stores the option into the options and returns the reason of a bad value, or
// an empty text when the value was taken.
struct OptionRow {
  std::string_view name;   // "--frames"
  std::string_view alias;  // another spelling ("-h"), or empty
  std::string_view arg;    // the value's placeholder in the usage ("N"), empty for a flag
  std::string_view help;   // the usage lines, '\n' between lines
  std::string (*apply)(Options& options, std::string_view value);
};

// Every option, in usage order.
std::span<const OptionRow> OptionTable();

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
