#include "app/Options.h"

#include <cmath>
#include <string_view>

#include "platform/core/Format.h"

namespace ll::app {

std::string UsageText() {
  return "usage: lassoland [options]\n"
         "  --help                 show this text and exit\n"
         "  --version              show the version and exit\n"
         "  --headless             run without a window\n"
         "  --frames N             run N frames, then exit\n"
         "  --dt SECONDS           fixed frame time (default 1/60)\n"
         "  --seed N               seed of the random numbers\n"
         "  --screen WxH           screen size in pixels (default 750x1334)\n"
         "  --prefs PATH           the preference store file (:memory: for a throwaway one)\n"
         "  --set KEY=VALUE        write a value into the store before start-up (repeatable);\n"
         "                         an integer literal is stored as integer, a number with a\n"
         "                         decimal point as float, anything else as text\n"
         "  --input FILE           play an input script (see README)\n"
         "  --dump-prefs           at the end, print every stored key as KEY<TAB>KIND<TAB>VALUE\n"
         "  --dump-tree            at the end, print every scene object as PATH<TAB>active|inactive<TAB>STATE\n"
         "  --screenshot PATH      after the last frame, write the window's image as PNG\n"
         "  --fullscreen           open the window full screen (F11 toggles)\n"
         "  --windowed             open the window in a window (the default)\n"
         "  --resources DIR        read resources from DIR\n"
         "  --quiet                log warnings and errors only\n"
         "  --stats                at the end, print frame-time figures (median, p99, max; in a\n"
         "                         window also the scene / UI / swap split)\n";
}

std::string VersionText() {
#ifdef LL_VERSION
  return std::string("lassoland ") + LL_VERSION + "\n";
#else
  return "lassoland\n";
#endif
}

namespace {
ParseResult Bad(const std::string& why) {
  ParseResult r;
  r.exitCode = 2;
  r.output = "lassoland: " + why + "\n" + UsageText();
  r.toStderr = true;
  return r;
}
}  // namespace

ParseResult ParseCommandLine(int argc, const char* const* argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    auto value = [&](std::string_view name) -> std::optional<std::string_view> {
      if (i + 1 >= argc) return std::nullopt;
      (void)name;
      return std::string_view(argv[++i]);
    };
    if (a == "--help" || a == "-h") {
      ParseResult r;
      r.output = UsageText();
      return r;
    }
    if (a == "--version") {
      ParseResult r;
      r.output = VersionText();
      return r;
    }
    if (a == "--headless") {
      o.headless = true;
      continue;
    }
    if (a == "--dump-prefs") {
      o.dumpPrefs = true;
      continue;
    }
    if (a == "--dump-tree") {
      o.dumpTree = true;
      continue;
    }
    if (a == "--fullscreen") {
      o.fullscreen = true;
      continue;
    }
    if (a == "--windowed") {
      o.fullscreen = false;
      continue;
    }
    if (a == "--quiet") {
      o.quiet = true;
      continue;
    }
    if (a == "--stats") {
      o.stats = true;
      continue;
    }
    if (a == "--frames") {
      auto v = value(a);
      auto n = v ? ParseInt64(*v) : std::nullopt;
      if (!n || *n < 0) return Bad("--frames needs a whole number of frames (0 or more)");
      o.frames = *n;
      continue;
    }
    if (a == "--dt") {
      auto v = value(a);
      auto d = v ? ParseFloat(*v) : std::nullopt;
      if (!d || !std::isfinite(*d) || *d <= 0.f || *d > 1.f) return Bad("--dt needs seconds above 0 and at most 1");
      o.dt = *d;
      o.dtGiven = true;
      continue;
    }
    if (a == "--seed") {
      auto v = value(a);
      auto n = v ? ParseInt64(*v) : std::nullopt;
      if (!n) return Bad("--seed needs a whole number");
      o.seed = static_cast<uint64_t>(*n);
      o.seedGiven = true;
      continue;
    }
    if (a == "--screen") {
      auto v = value(a);
      if (!v) return Bad("--screen needs WxH");
      auto parts = Split(*v, 'x');
      if (parts.size() != 2) return Bad("--screen needs WxH, for example 750x1334");
      auto w = ParseInt(parts[0]), h = ParseInt(parts[1]);
      if (!w || !h || *w < 16 || *h < 16 || *w > 16384 || *h > 16384)
        return Bad("--screen needs a width and height from 16 to 16384 pixels");
      o.screen = {*w, *h};
      continue;
    }
    if (a == "--prefs") {
      auto v = value(a);
      if (!v || v->empty()) return Bad("--prefs needs a path");
      o.prefsPath = std::string(*v);
      continue;
    }
    if (a == "--set") {
      auto v = value(a);
      if (!v) return Bad("--set needs KEY=VALUE");
      size_t eq = v->find('=');
      if (eq == std::string_view::npos || eq == 0) return Bad("--set needs KEY=VALUE with a key");
      o.sets.emplace_back(std::string(v->substr(0, eq)), std::string(v->substr(eq + 1)));
      continue;
    }
    if (a == "--input") {
      auto v = value(a);
      if (!v || v->empty()) return Bad("--input needs a file");
      o.inputFile = std::string(*v);
      continue;
    }
    if (a == "--screenshot") {
      auto v = value(a);
      if (!v || v->empty()) return Bad("--screenshot needs a path");
      o.screenshot = std::string(*v);
      continue;
    }
    if (a == "--resources") {
      auto v = value(a);
      if (!v || v->empty()) return Bad("--resources needs a folder");
      o.resources = std::string(*v);
      continue;
    }
    return Bad("unknown option " + std::string(a));
  }
  ParseResult r;
  r.options = o;
  return r;
}

}  // namespace ll::app
