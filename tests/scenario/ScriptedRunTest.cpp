// The binary from the outside with a recorded finger: it catches in the first area, sells at
// the sell site, and the money and the sold animals are in the store at the end.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <string>

namespace {

// KEY -> VALUE of the --dump-prefs lines (KEY<TAB>KIND<TAB>VALUE).
std::map<std::string, std::string> ParseDump(const std::string& out) {
  std::map<std::string, std::string> m;
  std::istringstream in(out);
  std::string line;
  while (std::getline(in, line)) {
    const size_t a = line.find('\t');
    const size_t b = a == std::string::npos ? a : line.find('\t', a + 1);
    if (b != std::string::npos) m[line.substr(0, a)] = line.substr(b + 1);
  }
  return m;
}

int IntOf(const std::map<std::string, std::string>& m, const std::string& key) {
  auto it = m.find(key);
  return it == m.end() ? 0 : std::stoi(it->second);
}

TEST(ScriptedRun, CatchesSellsAndTheMoneyIsInTheStore) {
  const std::string cmd = std::string(LL_GAME_BINARY) +
                          " --headless --frames 2800 --seed 5 --prefs :memory: --quiet --dump-prefs --input " +
                          LL_TEST_FIXTURES + "/scripts/catch_and_sell.txt 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  char buf[4096];
  size_t got = 0;
  while ((got = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, got);
  ASSERT_EQ(pclose(p), 0) << out;
  EXPECT_EQ(out.find("error:"), std::string::npos) << out;
  const auto prefs = ParseDump(out);
  const int sold = IntOf(prefs, "Rabbit_Count") + IntOf(prefs, "Fox_Count") + IntOf(prefs, "Cat_Count");
  const int value = 2 * IntOf(prefs, "Rabbit_Count") + 3 * IntOf(prefs, "Fox_Count") + 4 * IntOf(prefs, "Cat_Count");
  EXPECT_GE(sold, 1) << out;
  EXPECT_EQ(IntOf(prefs, "Gold"), value) << "each sold animal paid its Gold";
  EXPECT_EQ(IntOf(prefs, "CurCapacity"), 0);
  EXPECT_EQ(IntOf(prefs, "OffsetGold"), 0);
  EXPECT_GE(IntOf(prefs, "Exp"), 3 * sold) << "3 is the least EXP of a first-area animal";
}

}  // namespace
