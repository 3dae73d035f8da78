// A run repeats for the same seed, frame time and input script: the store and the whole scene
// tree at the end are the same text, run after run. The frame's shortcuts (cached world
// matrices, bodies synced only when they moved, crowds sized by the agents that walk) must
// keep it so, and a different seed must still give a different game.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

std::string RunGame(const std::string& args) {
  const std::string cmd = std::string(LL_GAME_BINARY) + " --headless --prefs :memory: --quiet " + args + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return "popen failed";
  std::string out;
  char buf[4096];
  size_t got = 0;
  while ((got = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, got);
  const int rc = pclose(p);
  return rc == 0 ? out : "exit " + std::to_string(rc) + ": " + out;
}

TEST(Determinism, SameSeedAndScriptGiveTheSameStoreAndTree) {
  struct Case {
    const char* script;
    int frames;
  };
  // The first drive-and-sell cycle and the start of the second, and the catch-and-sell run.
  const Case cases[] = {{"drive_sell_loop.txt", 3600}, {"catch_and_sell.txt", 2800}};
  for (const Case& c : cases) {
    const std::string args = "--frames " + std::to_string(c.frames) + " --seed 9 --dump-prefs --dump-tree --input " +
                             LL_TEST_FIXTURES + "/scripts/" + c.script;
    const std::string a = RunGame(args);
    const std::string b = RunGame(args);
    ASSERT_NE(a.find("Gold\tint\t"), std::string::npos) << c.script << ": " << a.substr(0, 400);
    EXPECT_EQ(a.find("error:"), std::string::npos) << c.script;
    EXPECT_TRUE(a == b) << c.script << ": two runs differ";
    const std::string other =
        RunGame("--frames " + std::to_string(c.frames) + " --seed 10 --dump-prefs --dump-tree --input " +
                LL_TEST_FIXTURES + "/scripts/" + c.script);
    EXPECT_NE(a, other) << c.script << ": the seed changes nothing";
  }
}

}  // namespace
