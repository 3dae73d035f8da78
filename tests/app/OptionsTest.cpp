/*
 * Feeds whole command lines to ParseCommandLine and checks the two ways it can end: filled
 * options, or no options but a text, an exit status and the choice of stream. Status 0 goes with
 * help and version, 2 with bad input. Other tests walk OptionTable and hold the usage text, the
 * README and the parser to the same rows, so a new option has to appear in all of them. README.md
 * and CHANGELOG.md are read below LL_SOURCE_DIR, so the source tree must be there when the tests
 * run.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/Options.h"

using ll::app::ParseCommandLine;

namespace {
// Puts the program name in front, where argv[0] belongs. The vector is a copy, but it holds only
// pointers, so the strings must live until the call returns. No null pointer follows the last word
// as it does in main's argv; the count alone marks the end.
ll::app::ParseResult Parse(std::vector<const char*> args) {
  args.insert(args.begin(), "lassoland");
  return ParseCommandLine(static_cast<int>(args.size()), args.data());
}
}  // namespace

TEST(Options, ReadsEveryOption) {
  auto r = Parse({"--headless",  "--frames",     "60",        "--dt",         "0.02",      "--seed",
                  "9",           "--screen",     "1080x1920", "--prefs",      ":memory:",  "--set",
                  "Gold=5",      "--set",        "Name=a=b",  "--input",      "s.txt",     "--dump-prefs",
                  "--dump-tree", "--screenshot", "out.png",   "--fullscreen", "--windowed"});
  // ASSERT rather than EXPECT, because the next line dereferences the optional.
  ASSERT_TRUE(r.options);
  const auto& o = *r.options;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.frames, 60);
  EXPECT_FLOAT_EQ(o.dt, 0.02f);
  EXPECT_TRUE(o.dtGiven);
  EXPECT_EQ(o.seed, 9u);
  EXPECT_EQ(o.screen, glm::ivec2(1080, 1920));
  EXPECT_EQ(o.prefsPath, ":memory:");
  // A repeated --set adds a pair and keeps the earlier ones, in the order given; --fullscreen and
  // --windowed below overwrite one setting instead.
  ASSERT_EQ(o.sets.size(), 2u);
  EXPECT_EQ(o.sets[1].first, "Name");
  // The split is at the first equals sign, so "Name=a=b" gives the key Name and the value "a=b".
  EXPECT_EQ(o.sets[1].second, "a=b");
  EXPECT_EQ(o.inputFile, "s.txt");
  EXPECT_TRUE(o.dumpPrefs && o.dumpTree);
  EXPECT_EQ(o.screenshot, "out.png");
  EXPECT_FALSE(o.fullscreen);  // the later option wins
}

// The first number is the top inset and the second the bottom one, stored as x and y. Without the
// option both are 0.
TEST(Options, SafeAreaTakesTheTopAndBottomInsets) {
  auto r = Parse({"--safe-area", "132,48"});
  ASSERT_TRUE(r.options);
  EXPECT_EQ(r.options->safeArea, glm::ivec2(132, 48));
  EXPECT_EQ(Parse({}).options->safeArea, glm::ivec2(0, 0));
}

// The share runs from 0.25 to 1 with both ends allowed. A stored 0 means auto, which is why a
// typed "0" is refused and does not quietly switch to adaptive scaling. "nan" has its own case
// because every ordered comparison with it is false, so a check for too small or too large alone
// would let it through.
TEST(Options, RenderScaleIsAShareOrAuto) {
  struct Case {
    const char* value;
    bool ok;
    float scale;
  };
  for (const Case& c : {Case{"auto", true, 0.f}, Case{"1", true, 1.f}, Case{"0.5", true, 0.5f},
                        Case{"0.25", true, 0.25f}, Case{"0.2", false, 0.f}, Case{"1.5", false, 0.f},
                        Case{"0", false, 0.f}, Case{"nan", false, 0.f}, Case{"half", false, 0.f}}) {
    auto r = Parse({"--render-scale", c.value});
    ASSERT_EQ(r.options.has_value(), c.ok) << c.value;
    if (c.ok) {
      // Exact comparison is fine here: 0, 0.25, 0.5 and 1 have exact float values.
      EXPECT_EQ(r.options->renderScale, c.scale) << c.value;
    } else {
      EXPECT_EQ(r.exitCode, 2) << c.value;
      EXPECT_NE(r.output.find("--render-scale needs"), std::string::npos) << c.value;
    }
  }
  EXPECT_EQ(Parse({}).options->renderScale, 0.f) << "adaptive by default";
}

TEST(Options, DefaultsMatchTheReferenceScreen) {
  auto r = Parse({});
  ASSERT_TRUE(r.options);
  EXPECT_FLOAT_EQ(r.options->dt, 1.f / 60.f);
  EXPECT_EQ(r.options->screen, glm::ivec2(750, 1334));
  // -1 stands for no frame count given. It cannot be typed, since "--frames -1" is refused in the
  // next test.
  EXPECT_EQ(r.options->frames, -1);
}

TEST(Options, BadInputPrintsUsageAndExitsWithStatus2) {
  // Some rows are less plain than others. "0x10" is a screen of width 0 and height 10, "90" lacks
  // the bottom inset, and "=1" has no key. "Gold=lots" has the right form but fails because the
  // game reads Gold as a whole number; a key it does not know may hold text.
  for (std::vector<const char*> bad : std::vector<std::vector<const char*>>{{"--bogus"},
                                                                            {"--frames"},
                                                                            {"--frames", "-1"},
                                                                            {"--frames", "ten"},
                                                                            {"--dt", "0"},
                                                                            {"--dt", "nan"},
                                                                            {"--screen", "750"},
                                                                            {"--screen", "0x10"},
                                                                            {"--safe-area", "90"},
                                                                            {"--safe-area", "-1,0"},
                                                                            {"--set", "=1"},
                                                                            {"--set", "novalue"},
                                                                            {"--seed", "x"},
                                                                            {"--set", "Gold=lots"},
                                                                            {"--prefs", "--frames"},
                                                                            {"--input", "--headless"},
                                                                            {"--resources", "/nonexistent/ll-res"}}) {
    auto r = Parse(bad);
    EXPECT_FALSE(r.options) << bad[0];
    EXPECT_EQ(r.exitCode, 2) << bad[0];
    EXPECT_NE(r.output.find("usage:"), std::string::npos);
    EXPECT_TRUE(r.toStderr);
  }
}

// An option where a value belongs is not taken as the value: "--prefs --frames 10" would
// otherwise make a store file named "--frames" and leave the frames unset.
TEST(Options, AnOptionIsNeverTakenAsAValue) {
  // The refusal has to name both words, the option that lacks its value and the option found in
  // its place.
  auto r = Parse({"--prefs", "--frames", "10"});
  EXPECT_FALSE(r.options);
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.output.find("--prefs needs PATH, not the option --frames"), std::string::npos) << r.output;
  auto neg = Parse({"--seed", "-5", "--screenshot", "-shot.png"});  // one dash is a value
  ASSERT_TRUE(neg.options) << neg.output;
  EXPECT_EQ(neg.options->screenshot, "-shot.png");
}

TEST(Options, ResourcesMustNameAFolder) {
  // An ordinary file covers the path that exists but is no folder, so a check for existence alone
  // would not pass.
  const std::string file = (std::filesystem::temp_directory_path() / "ll_options_not_a_folder").string();
  // The temporary stream is closed at the end of this statement, so the file is on disk before the
  // parser looks.
  std::ofstream(file) << "x";
  for (const std::string& bad : {std::string("/nonexistent/ll-res"), file}) {
    auto r = Parse({"--resources", bad.c_str()});
    EXPECT_FALSE(r.options) << bad;
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.output.find("--resources needs a folder; " + bad + " is none"), std::string::npos) << r.output;
  }
  std::filesystem::remove(file);
  // The path gets a named string because Parse receives only a pointer into it.
  const std::string dir = std::filesystem::temp_directory_path().string();
  auto ok = Parse({"--resources", dir.c_str()});
  ASSERT_TRUE(ok.options);
  EXPECT_EQ(ok.options->resources, dir);
}

TEST(Options, HelpAndVersionExitZero) {
  auto h = Parse({"--help"});
  // Missing options do not mean failure by themselves: help also returns none, and only the exit
  // status tells the two apart.
  EXPECT_FALSE(h.options);
  EXPECT_EQ(h.exitCode, 0);
  EXPECT_NE(h.output.find("--dump-tree"), std::string::npos);
  auto v = Parse({"--version"});
  EXPECT_EQ(v.exitCode, 0);
  // The version is the newest heading of the changelog, "## [x.y.z] - date".
  std::ifstream log(std::string(LL_SOURCE_DIR) + "/CHANGELOG.md");
  std::string line;
  std::string version;
  // Stops at the first heading that yields a version. In "## [1.2.0] - date" the number starts at
  // index 4 and the bracket is at 9, so five characters are taken.
  while (version.empty() && std::getline(log, line))
    if (line.starts_with("## [") && line.find(']') != std::string::npos) version = line.substr(4, line.find(']') - 4);
  // A changelog that cannot be opened ends here too, since it gives no lines.
  ASSERT_FALSE(version.empty()) << "CHANGELOG.md has no version heading";
  EXPECT_EQ(v.output, "lassoland " + version + "\n");
}

namespace {
// The fenced block under the README's "## Command line" heading.
std::string ReadmeCommandLine() {
  std::ifstream in(std::string(LL_SOURCE_DIR) + "/README.md");
  std::stringstream all;
  all << in.rdbuf();
  std::string text = all.str();
  // The leading newline ties the match to the start of a line, so the same words inside a sentence
  // do not count.
  size_t head = text.find("\n## Command line");
  if (head == std::string::npos) return {};
  size_t open = text.find("```", head);
  // If there is no opening fence, npos is passed on and open + 3 is never computed, so the single
  // test below covers both missing fences. The 3 skips the opening backticks, which would
  // otherwise be found as the closing ones.
  size_t close = open == std::string::npos ? open : text.find("```", open + 3);
  if (close == std::string::npos) return {};
  return text.substr(open + 3, close - open - 3);
}

// Every "--word" in a text.
std::set<std::string> LongOptionsIn(const std::string& text) {
  std::set<std::string> found;
  // Group 1 wants the start of the text, a space, a comma or a slash before the dashes, so a
  // double dash inside a word is no option. Group 2 is the name alone: "--dt=0.02" gives "--dt".
  static const std::regex kLong(R"((^|[\s,/])(--[a-z][a-z0-9-]*))");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), kLong); it != std::sregex_iterator(); ++it)
    found.insert((*it)[2].str());
  return found;
}
}  // namespace

TEST(Options, TheReadmeListsExactlyTheOptionsOfTheTable) {
  std::string block = ReadmeCommandLine();
  ASSERT_FALSE(block.empty()) << "README.md has no fenced block under ## Command line";
  // The whole block is searched, so an option that is merely mentioned in a description there must
  // exist in the table as well.
  std::set<std::string> inReadme = LongOptionsIn(block);
  std::set<std::string> inTable;
  for (const auto& row : ll::app::OptionTable()) inTable.insert(std::string(row.name));
  for (const auto& name : inTable) EXPECT_TRUE(inReadme.count(name)) << name << " is missing from README.md";
  for (const auto& name : inReadme) EXPECT_TRUE(inTable.count(name)) << name << " is in README.md but not an option";
}

TEST(Options, UsageShowsEveryRowWithItsValueAndEveryRowParses) {
  std::string usage = ll::app::UsageText();
  for (const auto& row : ll::app::OptionTable()) {
    // Rebuilds the left column of a usage row: name, alias if there is one, then the argument. The
    // search adds a space behind it, which keeps "--bot" from being found inside "--bot-seed".
    std::string left = std::string(row.name) + (row.alias.empty() ? "" : ", " + std::string(row.alias));
    if (!row.arg.empty()) left += " " + std::string(row.arg);
    EXPECT_NE(usage.find("  " + left + " "), std::string::npos) << left;
    ASSERT_NE(row.apply, nullptr) << row.name;
    // A value-taking option given as the last word names its missing value.
    if (!row.arg.empty()) {
      // data() is passed on as a C string, so a name in the table must end in a null character, as
      // a view of a whole string literal does.
      auto r = Parse({row.name.data()});
      EXPECT_FALSE(r.options) << row.name;
      EXPECT_EQ(r.exitCode, 2) << row.name;
      EXPECT_NE(r.output.find(std::string(row.name) + " needs"), std::string::npos) << r.output;
    }
  }
}

TEST(Options, NamesAreUnique) {
  // Names and aliases go into one set, so an alias may not repeat another option's name either.
  // insert reports false in second for a word already seen.
  std::set<std::string_view> seen;
  for (const auto& row : ll::app::OptionTable()) {
    EXPECT_TRUE(seen.insert(row.name).second) << row.name;
    if (!row.alias.empty()) {
      EXPECT_TRUE(seen.insert(row.alias).second) << row.alias;
    }
  }
}

TEST(Options, HelpStopsBeforeLaterBadWords) {
  // Words are taken from left to right and --help ends the parse at once, so "--bogus" is never
  // judged. Help that was asked for goes to standard output, unlike the usage text shown after an
  // error.
  auto r = Parse({"--help", "--bogus"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_FALSE(r.toStderr);
  EXPECT_NE(r.output.find("usage:"), std::string::npos);
  auto h = Parse({"-h"});
  EXPECT_EQ(h.exitCode, 0);
  EXPECT_NE(h.output.find("usage:"), std::string::npos);
}
