// The binary from the outside at each world site with a recorded finger (scripts in
// tests/fixtures/scripts/site_*.txt): drive in, press the site's button, buy or collect in its
// window, close it, drive on. A click on a window control that is not there is a script error
// (status 2), so each script also proves that its window opened and closed.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <string>

namespace {

struct ScriptRun {
  int status{-1};
  std::map<std::string, std::string> prefs;  // --dump-prefs: KEY -> VALUE
  float x{0.f}, z{0.f};                      // --dump-tree: the truck at the end
  std::string out;
};

ScriptRun Play(const std::string& script) {
  const std::string cmd = std::string(LL_GAME_BINARY) +
                          " --headless --frames 400 --seed 5 --prefs :memory: --quiet --dump-prefs --dump-tree"
                          " --set Grade=2 --set NowGold=35 --set Gold=50100 --set Fur=7 --input " +
                          LL_TEST_FIXTURES + "/scripts/" + script + " 2>&1";
  ScriptRun r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t got = 0;
  while ((got = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, got);
  r.status = pclose(p);
  std::istringstream in(r.out);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("Player\t", 0) == 0) {
      const size_t at = line.find("pos=");
      if (at != std::string::npos) std::sscanf(line.c_str() + at, "pos=%f,%f", &r.x, &r.z);
      continue;
    }
    const size_t a = line.find('\t');
    const size_t b = a == std::string::npos ? a : line.find('\t', a + 1);
    if (b != std::string::npos && line.find('/') == std::string::npos) r.prefs[line.substr(0, a)] = line.substr(b + 1);
  }
  return r;
}

TEST(SiteScript, EachSiteWindowBuysClosesAndTheTruckDrivesOn) {
  struct Case {
    const char* script;
    std::map<std::string, std::string> stored;
    float minZ, maxX;  // where the truck must have got to after the window closed
  };
  const Case cases[] = {
      // collected 35, paid 100 for the interval
      {"site_farm.txt", {{"Gold", "50035"}, {"NowGold", "0"}, {"Duration", "2"}, {"Fur", "7"}}, 5.f, 100.f},
      // 3 Fur for the engine, 50000 Gold for the first car level
      {"site_blackmarket.txt", {{"Gold", "100"}, {"Fur", "4"}, {"ExtraSpeed", "1"}, {"BlackShopCar", "1"}}, 5.f, 100.f},
      // 7 Fur become 700 Gold
      {"site_exchange.txt", {{"Gold", "50800"}, {"Fur", "0"}, {"NowGold", "35"}}, -100.f, 6.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    const ScriptRun r = Play(c.script);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out.find("error:"), std::string::npos) << r.out;
    for (const auto& [key, value] : c.stored)
      EXPECT_EQ(r.prefs.count(key) ? r.prefs.at(key) : "<absent>", value) << key;
    EXPECT_GT(r.z, c.minZ) << "steering came back";
    EXPECT_LT(r.x, c.maxX) << "steering came back";
  }
}

}  // namespace
