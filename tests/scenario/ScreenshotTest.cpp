// The game in a real window (Xvfb + software GL): a screenshot after a few frames is a
// picture of the world with the HUD's counters in their corners. A coarse check, not pixels.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "frame/LocalAssetMgr.h"
#include "platform/scene/Scene.h"
#include "tests/platform/render/TestDisplay.h"

namespace {
struct Region {
  float x0, x1, y0, y1;  // fractions of the width and height, y from the top
};

int CountPixels(const Texture2D& t, Region r, bool (*match)(const uint8_t*)) {
  int n = 0;
  for (int y = static_cast<int>(r.y0 * t.height); y < static_cast<int>(r.y1 * t.height); ++y)
    for (int x = static_cast<int>(r.x0 * t.width); x < static_cast<int>(r.x1 * t.width); ++x)
      n += match(&t.rgba[(static_cast<size_t>(y) * static_cast<size_t>(t.width) + static_cast<size_t>(x)) * 4]);
  return n;
}
bool CoinYellow(const uint8_t* p) { return p[0] > 200 && p[1] > 150 && p[2] < 100; }
bool DiamondBlue(const uint8_t* p) { return p[2] > 200 && p[0] < 140 && p[1] > 120; }
bool Grass(const uint8_t* p) { return p[1] > 150 && p[0] < 190 && p[2] < 150; }
}  // namespace

TEST(Screenshot, WindowShowsTheWorldAndTheCountersInTheirCorners) {
  std::string why;
  if (!ll::test::EnsureDisplay(why)) GTEST_SKIP() << "no display: " << why;
  const auto dir = std::filesystem::temp_directory_path() / ("ll_gameshot_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string shot = (dir / "game.png").string();
  const std::string cmd = std::string(LL_GAME_BINARY) +
                          " --frames 30 --dt 0.0166667 --seed 2 --prefs :memory: " + "--quiet --screenshot " + shot +
                          " >/dev/null 2>&1";
  const int status = std::system(cmd.c_str());
  if (!std::filesystem::exists(shot)) GTEST_SKIP() << "the game could not open a window here (status " << status << ")";
  ASSERT_EQ(status, 0);

  Texture2D img;
  bool loaded = false;
  LocalAssetMgr::Instance().LoadPng(dir.string(), "game.png", [&](const Texture2D& t) {
    img = t;
    loaded = true;
  });
  ASSERT_TRUE(loaded);
  ASSERT_GT(img.width, 100);
  ASSERT_GT(img.height, 100);

  // Not blank: many colours.
  std::set<uint32_t> colours;
  for (size_t i = 0; i + 3 < img.rgba.size(); i += 4 * 97)
    colours.insert(img.rgba[i] << 16 | img.rgba[i + 1] << 8 | img.rgba[i + 2]);
  EXPECT_GT(colours.size(), 200u);
  // The top band holds the counters: the gold coin left of centre, the diamond on the right.
  EXPECT_GT(CountPixels(img, {0.28f, 0.42f, 0.02f, 0.10f}, CoinYellow), 200);
  EXPECT_GT(CountPixels(img, {0.70f, 0.85f, 0.02f, 0.10f}, DiamondBlue), 100);
  // The level star sits in the top-left corner.
  EXPECT_GT(CountPixels(img, {0.0f, 0.14f, 0.02f, 0.10f}, CoinYellow), 100);
  // The middle of the screen is the green world, not a cleared background.
  EXPECT_GT(CountPixels(img, {0.1f, 0.9f, 0.3f, 0.7f}, Grass), 1000);
  std::filesystem::remove_all(dir);
  ll::ResetEverything();
}
