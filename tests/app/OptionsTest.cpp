#include <gtest/gtest.h>

#include <vector>

#include "app/Options.h"

using ll::app::ParseCommandLine;

namespace {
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
  ASSERT_TRUE(r.options);
  const auto& o = *r.options;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.frames, 60);
  EXPECT_FLOAT_EQ(o.dt, 0.02f);
  EXPECT_TRUE(o.dtGiven);
  EXPECT_EQ(o.seed, 9u);
  EXPECT_EQ(o.screen, glm::ivec2(1080, 1920));
  EXPECT_EQ(o.prefsPath, ":memory:");
  ASSERT_EQ(o.sets.size(), 2u);
  EXPECT_EQ(o.sets[1].first, "Name");
  EXPECT_EQ(o.sets[1].second, "a=b");
  EXPECT_EQ(o.inputFile, "s.txt");
  EXPECT_TRUE(o.dumpPrefs && o.dumpTree);
  EXPECT_EQ(o.screenshot, "out.png");
  EXPECT_FALSE(o.fullscreen);  // the later option wins
}

TEST(Options, DefaultsMatchTheReferenceScreen) {
  auto r = Parse({});
  ASSERT_TRUE(r.options);
  EXPECT_FLOAT_EQ(r.options->dt, 1.f / 60.f);
  EXPECT_EQ(r.options->screen, glm::ivec2(750, 1334));
  EXPECT_EQ(r.options->frames, -1);
}

TEST(Options, BadInputPrintsUsageAndExitsWithStatus2) {
  for (std::vector<const char*> bad : std::vector<std::vector<const char*>>{{"--bogus"},
                                                                            {"--frames"},
                                                                            {"--frames", "-1"},
                                                                            {"--frames", "ten"},
                                                                            {"--dt", "0"},
                                                                            {"--dt", "nan"},
                                                                            {"--screen", "750"},
                                                                            {"--screen", "0x10"},
                                                                            {"--set", "=1"},
                                                                            {"--set", "novalue"},
                                                                            {"--seed", "x"}}) {
    auto r = Parse(bad);
    EXPECT_FALSE(r.options) << bad[0];
    EXPECT_EQ(r.exitCode, 2) << bad[0];
    EXPECT_NE(r.output.find("usage:"), std::string::npos);
    EXPECT_TRUE(r.toStderr);
  }
}

TEST(Options, HelpAndVersionExitZero) {
  auto h = Parse({"--help"});
  EXPECT_FALSE(h.options);
  EXPECT_EQ(h.exitCode, 0);
  EXPECT_NE(h.output.find("--dump-tree"), std::string::npos);
  auto v = Parse({"--version"});
  EXPECT_EQ(v.exitCode, 0);
  EXPECT_NE(v.output.find("lassoland"), std::string::npos);
}
