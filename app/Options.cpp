/*
 * Turns the words of the command line into an Options value, or into a text and an exit code when
 * the run should not start. The parser looks up the table row for a word, fetches the next word if
 * the row names an argument, and calls the row's function, which checks the value and stores it. A
 * non-empty string coming back is the reason for a refusal, and the first one ends the parse.
 * Rules between two options wait until the last word, since options may come in any order. The
 * usage text is built from the same rows.
 */
#include "app/Options.h"

#include <array>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "app/StoreKeys.h"
#include "platform/core/Format.h"

namespace ll::app {

namespace {

// A value that must not be empty (a path, a file, a folder).
std::string NonEmpty(std::string_view value, std::string_view what, std::string* out) {
  // The complaint itself is the return value and `out` stays untouched. An empty path has to be
  // refused because an empty field in Options means "not given": `--input ""` would otherwise run
  // without a script and report nothing.
  if (value.empty()) return std::string(what);
  *out = std::string(value);
  return {};
}

// Row order is the order of the usage text. A row whose third field is empty is a flag, and its
// function receives an empty value; any other text there makes the parser consume the next word.
// The lambdas capture nothing, which is what lets them convert to the plain function pointer in
// OptionRow. A repeated option overwrites its earlier value, except --set, which appends.
const std::array kOptions{
    OptionRow{"--help", "-h", "", "show this text and exit",
              [](Options& o, std::string_view) -> std::string {
                o.showHelp = true;
                return {};
              }},
    OptionRow{"--version", "", "", "show the version and exit",
              [](Options& o, std::string_view) -> std::string {
                o.showVersion = true;
                return {};
              }},
    OptionRow{"--headless", "", "", "run without a window",
              [](Options& o, std::string_view) -> std::string {
                o.headless = true;
                return {};
              }},
    OptionRow{"--frames", "", "N", "run N frames, then exit",
              [](Options& o, std::string_view v) -> std::string {
                auto n = ParseInt64(v);
                // Negative counts are refused because -1 in `frames` stands for "no limit". 0 is
                // valid: the session boots, and the first Tick ends the run before any frame is
                // stepped.
                if (!n || *n < 0) return "--frames needs a whole number of frames (0 or more)";
                o.frames = *n;
                return {};
              }},
    OptionRow{"--dt", "", "SECONDS",
              "fixed frame time (default: 1/60 headless; in a window the real time of each frame, at most 0.1)",
              [](Options& o, std::string_view v) -> std::string {
                auto d = ParseFloat(v);
                // The finite test is needed for NaN, which would pass both range comparisons since
                // each is false for it.
                if (!d || !std::isfinite(*d) || *d <= 0.f || *d > 1.f)
                  return "--dt needs seconds above 0 and at most 1";
                o.dt = *d;
                // A window run uses `dt` only when this flag is set and otherwise measures real
                // time; a headless run uses `dt` either way.
                o.dtGiven = true;
                return {};
              }},
    OptionRow{"--seed", "", "N", "seed of the random numbers",
              [](Options& o, std::string_view v) -> std::string {
                auto n = ParseInt64(v);
                if (!n) return "--seed needs a whole number";
                // A negative seed is accepted and wraps modulo 2^64, so -1 becomes
                // 18446744073709551615.
                o.seed = static_cast<uint64_t>(*n);
                // Tells an explicit `--seed 0` from no seed at all, in which case Boot seeds from
                // the steady clock.
                o.seedGiven = true;
                return {};
              }},
    OptionRow{"--screen", "", "WxH", "screen size in pixels (default 750x1334)",
              [](Options& o, std::string_view v) -> std::string {
                auto parts = Split(v, 'x');
                if (parts.size() != 2) return "--screen needs WxH, for example 750x1334";
                auto w = ParseInt(parts[0]), h = ParseInt(parts[1]);
                if (!w || !h || *w < 16 || *h < 16 || *w > 16384 || *h > 16384)
                  return "--screen needs a width and height from 16 to 16384 pixels";
                // This size applies to a run without a presenter; with one, Boot takes the
                // presenter's screen size instead.
                o.screen = {*w, *h};
                return {};
              }},
    OptionRow{"--render-scale", "", "S|auto",
              "the 3D scene's resolution as a share S of the screen's width and\n"
              "height (0.25 to 1; the UI stays whole), or auto (the default):\n"
              "lower while frames take longer than 1/60 s, higher with headroom",
              [](Options& o, std::string_view v) -> std::string {
                if (v == "auto") {
                  // 0 is the marker for adaptive scaling. The lower bound of 0.25 below keeps a
                  // typed number from ever colliding with it.
                  o.renderScale = 0.f;
                  return {};
                }
                auto s = ParseFloat(v);
                if (!s || !std::isfinite(*s) || *s < 0.25f || *s > 1.f)
                  return "--render-scale needs a share from 0.25 to 1, or auto";
                o.renderScale = *s;
                return {};
              }},
    OptionRow{"--safe-area", "", "T,B",
              "pixels at the top and bottom that a notch or a system bar covers (default 0,0);\n"
              "the display keeps its controls out of them",
              [](Options& o, std::string_view v) -> std::string {
                auto parts = Split(v, ',');
                if (parts.size() != 2) return "--safe-area needs TOP,BOTTOM in pixels, for example 90,60";
                auto t = ParseInt(parts[0]), b = ParseInt(parts[1]);
                if (!t || !b || *t < 0 || *b < 0 || *t > 4096 || *b > 4096)
                  return "--safe-area needs two pixel counts from 0 to 4096";
                // x holds the top and y the bottom; Boot reads them back in that order when it
                // sets the insets.
                o.safeArea = {*t, *b};
                return {};
              }},
    OptionRow{"--prefs", "", "PATH", "the preference store file (:memory: for a throwaway one)",
              [](Options& o, std::string_view v) { return NonEmpty(v, "--prefs needs a path", &o.prefsPath); }},
    OptionRow{"--analytics", "", "PATH",
              "the analytics file, one JSON line per event (default: analytics.jsonl\n"
              "beside the store; with --prefs :memory: none unless given)",
              [](Options& o, std::string_view v) { return NonEmpty(v, "--analytics needs a path", &o.analyticsPath); }},
    OptionRow{"--set", "", "KEY=VALUE",
              "write a value into the store before start-up (repeatable);\n"
              "an integer literal is stored as integer, a number with a\n"
              "decimal point as float, anything else as text; a key the\n"
              "game reads refuses a value it could not read (Gold=lots)",
              [](Options& o, std::string_view v) -> std::string {
                size_t eq = v.find('=');
                // The split is at the first '=', so the value may contain more of them: `A=b=c`
                // gives key `A` and value `b=c`. `=5` has its '=' at index 0, hence no key, and is
                // refused.
                if (eq == std::string_view::npos || eq == 0) return "--set needs KEY=VALUE with a key";
                SetValue fitted;
                // Only the verdict matters here; `fitted` is dropped. Checking now refuses a bad
                // value before the store is opened.
                if (std::string why = FitSetValue(v.substr(0, eq), v.substr(eq + 1), fitted); !why.empty()) return why;
                // The raw texts are kept, as copies, because ApplySet fits them again when it
                // writes to the open store. They are applied in command-line order.
                o.sets.emplace_back(std::string(v.substr(0, eq)), std::string(v.substr(eq + 1)));
                return {};
              }},
    OptionRow{"--input", "", "FILE", "play an input script (see README)",
              [](Options& o, std::string_view v) { return NonEmpty(v, "--input needs a file", &o.inputFile); }},
    OptionRow{"--dump-prefs", "", "", "at the end, print every stored key as KEY<TAB>KIND<TAB>VALUE",
              [](Options& o, std::string_view) -> std::string {
                o.dumpPrefs = true;
                return {};
              }},
    OptionRow{"--dump-tree", "", "", "at the end, print every scene object as PATH<TAB>active|inactive<TAB>STATE",
              [](Options& o, std::string_view) -> std::string {
                o.dumpTree = true;
                return {};
              }},
    OptionRow{"--screenshot", "", "PATH", "after the last frame, write the window's image as PNG",
              [](Options& o, std::string_view v) { return NonEmpty(v, "--screenshot needs a path", &o.screenshot); }},
    OptionRow{"--fullscreen", "", "", "open the window full screen (F11 toggles)",
              [](Options& o, std::string_view) -> std::string {
                o.fullscreen = true;
                return {};
              }},
    OptionRow{"--windowed", "", "", "open the window in a window (the default)",
              [](Options& o, std::string_view) -> std::string {
                // Matters only after an earlier --fullscreen, as false is already the default: the
                // later of the two options wins.
                o.fullscreen = false;
                return {};
              }},
    OptionRow{"--resources", "", "DIR", "read resources from DIR",
              [](Options& o, std::string_view v) -> std::string {
                // A folder that is not there would run an empty scene that looks like success.
                std::error_code ec;
                // An empty value skips this test and gets the shorter message from NonEmpty. With
                // the error_code overload a path that cannot be examined counts as no folder
                // rather than throwing.
                if (!v.empty() && !std::filesystem::is_directory(std::filesystem::path(v), ec))
                  return "--resources needs a folder; " + std::string(v) + " is none";
                return NonEmpty(v, "--resources needs a folder", &o.resources);
              }},
    OptionRow{"--quiet", "", "", "log warnings and errors only",
              [](Options& o, std::string_view) -> std::string {
                o.quiet = true;
                return {};
              }},
    OptionRow{"--stats", "", "",
              "at the end, print frame-time figures (median, p99, max; in a\n"
              "window also the scene / UI / swap split)",
              [](Options& o, std::string_view) -> std::string {
                o.stats = true;
                return {};
              }},
    OptionRow{"--bot", "", "",
              "a bot plays: it drives, catches, sells and shops through the\npointer, as a player would",
              [](Options& o, std::string_view) -> std::string {
                o.bot = true;
                return {};
              }},
    OptionRow{"--bot-seed", "", "N", "seed of the bot's own choices (default 1)",
              [](Options& o, std::string_view v) -> std::string {
                auto n = ParseInt64(v);
                if (!n) return "--bot-seed needs a whole number";
                o.botSeed = static_cast<uint64_t>(*n);
                return {};
              }},
    OptionRow{"--bot-log", "", "FILE", "with --bot, write its progress as CSV rows to FILE",
              [](Options& o, std::string_view v) { return NonEmpty(v, "--bot-log needs a file", &o.botLog); }},
    OptionRow{"--record", "", "FILE",
              "write the pointer of every frame to FILE as an input script,\nwith each frame's time step (replay it "
              "with --input)",
              [](Options& o, std::string_view v) { return NonEmpty(v, "--record needs a file", &o.record); }},
};

// `options` stays empty, which tells the caller to print `output` and exit. The reason comes
// first, then the whole usage text.
ParseResult Bad(const std::string& why) {
  ParseResult r;
  r.exitCode = 2;
  r.output = "lassoland: " + why + "\n" + UsageText();
  r.toStderr = true;
  return r;
}

// Matches whole words only, so `--frames=10` is unknown. The alias must be tested for emptiness
// first: an empty argument would otherwise equal the empty alias of --version and select it. The
// returned pointer refers to the static table and stays valid.
const OptionRow* FindOption(std::string_view word) {
  for (const OptionRow& row : kOptions)
    if (word == row.name || (!row.alias.empty() && word == row.alias)) return &row;
  return nullptr;
}

}  // namespace

// The span views static storage, so callers may keep it.
std::span<const OptionRow> OptionTable() { return kOptions; }

std::string UsageText() {
  constexpr size_t kHelpColumn = 25;  // where the help text starts
  std::string out = "usage: lassoland [options]\n";
  for (const OptionRow& row : kOptions) {
    std::string left = "  " + std::string(row.name);
    if (!row.alias.empty()) left += ", " + std::string(row.alias);
    if (!row.arg.empty()) left += " " + std::string(row.arg);
    // Pads the left part to the help column, or by one space if it is too long. `  --render-scale
    // S|auto` has 23 characters and is filled to 25; one of 30 would become 31, with its help
    // starting late but still separated.
    left.resize(std::max(left.size() + 1, kHelpColumn), ' ');
    out += left;
    std::string_view help = row.help;
    for (bool first = true;; first = false) {
      size_t nl = help.find('\n');
      if (!first) out += std::string(kHelpColumn, ' ');
      // On the last line `nl` is npos, and substr then takes all that remains.
      out += help.substr(0, nl);
      out += '\n';
      // Has to leave before remove_prefix: npos + 1 wraps to 0, so nothing would be removed and
      // the loop would never end.
      if (nl == std::string_view::npos) break;
      help.remove_prefix(nl + 1);
    }
  }
  return out;
}

std::string VersionText() {
#ifdef LL_VERSION
  // LL_VERSION comes from the build and must expand to something a std::string can append, such as
  // a quoted literal.
  return std::string("lassoland ") + LL_VERSION + "\n";
#else
  return "lassoland\n";
#endif
}

ParseResult ParseCommandLine(int argc, const char* const* argv) {
  Options o;
  // Starts at 1 because argv[0] is the program's name.
  for (int i = 1; i < argc; ++i) {
    std::string_view word = argv[i];
    const OptionRow* row = FindOption(word);
    if (!row) return Bad("unknown option " + std::string(word));
    std::string_view value;
    if (!row->arg.empty()) {
      if (i + 1 >= argc) return Bad(std::string(row->name) + " needs " + std::string(row->arg));
      // Advancing `i` here keeps the loop from reading the value as an option. Only a double dash
      // is refused below, so `--seed -5` still reaches its row.
      value = argv[++i];
      // "--prefs --frames 10": the option was left without its value, and the next option is
      // not a store file named "--frames".
      if (value.starts_with("--")) {
        return Bad(std::string(row->name) + " needs " + std::string(row->arg) + ", not the option " +
                   std::string(value));
      }
    }
    if (std::string why = row->apply(o, value); !why.empty()) return Bad(why);
    // Checked after each word, so help or version ends the parse at once with exit code 0 and
    // `options` empty. Words after it are never looked at: `--help --nonsense` prints the usage,
    // while `--nonsense --help` is an error.
    if (o.showHelp || o.showVersion) {
      ParseResult r;
      r.output = o.showHelp ? UsageText() : VersionText();
      return r;
    }
  }
  // Two pointers at once cannot be: the bot's and a script's.
  if (o.bot && !o.inputFile.empty()) return Bad("--bot and --input both move the pointer: give one of them");
  // Boot opens the bot's log only when there is a bot, so without this check the option would be
  // silently ignored.
  if (!o.botLog.empty() && !o.bot) return Bad("--bot-log needs --bot");
  ParseResult r;
  // The one path that fills `options`, and so the one on which the caller goes on to run.
  r.options = o;
  return r;
}

}  // namespace ll::app
