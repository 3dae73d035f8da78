// The binary from the outside: wait for the gift, open it, watch the rewarded video to its end
// (or close it early), and read the store and the analytics file it leaves.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "platform/sdk/Analytics.h"

namespace {

// Holds both output streams of one run, mixed in `out`. `status` stays -1 if the process could not
// be started; otherwise it is the raw value of pclose, where an exit code sits in the higher bits
// (exit 1 reads as 256 on Linux), so compare it with 0 only.
struct GameRunResult {
  std::string out;
  int status{-1};
};

// The line goes through a shell, so `args` is split at spaces and a path with a space in it would
// fall apart.
GameRunResult RunGame(const std::string& args) {
  GameRunResult r;
  FILE* p = popen((std::string(LL_GAME_BINARY) + " " + args + " 2>&1").c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t got = 0;
  while ((got = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, got);
  // pclose waits for the child to end. It comes after the pipe is read to its end, since a child
  // still writing to a full pipe would never get there.
  r.status = pclose(p);
  return r;
}

// KEY -> VALUE of --dump-prefs lines, PATH -> "active"/"inactive" of --dump-tree lines.
std::map<std::string, std::string> Column(const std::string& out, int column) {
  std::map<std::string, std::string> m;
  std::istringstream in(out);
  std::string line;
  while (std::getline(in, line)) {
    const size_t a = line.find('\t');
    // Lines without a tab, such as log output mixed in, are no table rows.
    if (a == std::string::npos) continue;
    const size_t b = line.find('\t', a + 1);
    // "Gold\tint\t3000" gives "int" for column 1 and "3000" for column 2. With no second tab `b`
    // is npos, which as a length takes the rest of the line. A key seen twice keeps its last
    // value.
    if (column == 1) m[line.substr(0, a)] = line.substr(a + 1, b == std::string::npos ? b : b - a - 1);
    if (column == 2 && b != std::string::npos) m[line.substr(0, a)] = line.substr(b + 1);
  }
  return m;
}

class GiftScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name keep tests that run side by side out of each other's folder;
    // leftovers under the same name are cleared before use.
    dir = std::filesystem::temp_directory_path() / ("ll_gift_" + std::to_string(::getpid()) + "_" +
                                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    analytics = (dir / "events.jsonl").string();
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  // At 0.1 s a frame, 1960 frames are 196 s of game time, so a script's timing and the frame count
  // must be changed together.
  GameRunResult Play(const std::string& script, int frames) {
    return RunGame("--headless --dt 0.1 --seed 4 --prefs :memory: --quiet --dump-prefs --dump-tree --frames " +
                   std::to_string(frames) + " --analytics " + analytics + " --input " + LL_TEST_FIXTURES + "/scripts/" +
                   script);
  }
  std::filesystem::path dir;
  std::string analytics;
};

const char* kGiftButton = "UIRoot/normal/Win_MainWindow/Root/Gift";

TEST_F(GiftScenario, AWatchedVideoPaysTheGiftAndTheAnalyticsFileTellsItInOrder) {
  const GameRunResult r = Play("gift_watch.txt", 1960);  // 15 s after the collect: the video, its end card, the pay
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out.find("error:"), std::string::npos) << r.out;
  const auto prefs = Column(r.out, 2);
  ASSERT_TRUE(prefs.count("Gold")) << r.out;
  EXPECT_EQ(prefs.at("Gold"), "3000");
  EXPECT_EQ(prefs.at("OrbBundle_GameCount"), "1");
  EXPECT_EQ(Column(r.out, 1).at(kGiftButton), "inactive") << "the paid gift hides its button";
  EXPECT_EQ(Column(r.out, 1).count("HouseAds/FullScreen"), 0u) << "the video has left the screen";

  const ll::sdk::AnalyticsFile file = ll::sdk::ReadAnalyticsFile(analytics);
  ASSERT_TRUE(file.opened);
  EXPECT_EQ(file.skippedLines, 0);
  ASSERT_FALSE(file.records.empty());
  EXPECT_EQ(file.records[0].type, "progression");
  EXPECT_EQ(file.records[0].status, "start");
  EXPECT_EQ(file.records[0].name, "game");
  // Queued until the service was ready, it keeps the time the game started.
  EXPECT_LT(file.records[0].gameTime, 0.2);
  // Equal times pass: several events may fall into one frame.
  for (size_t i = 1; i < file.records.size(); ++i)
    EXPECT_GE(file.records[i].gameTime, file.records[i - 1].gameTime) << "line " << i + 1;
  // -1 means not seen; when an event repeats, the last one counts.
  int showed = -1, done = -1, displayed = -1;
  for (int i = 0; i < static_cast<int>(file.records.size()); ++i) {
    const auto& e = file.records[i];
    if (e.type == "ad" && e.placement == "ad_Gift_Reward_Showed" && e.action == "show") showed = i;
    if (e.type == "design" && e.name == "ad_Gift_Reward_Done") done = i;
    if (e.type == "ad" && e.placement == "ad_Total_Reward_Displayed") displayed = i;
    EXPECT_EQ(e.user, file.records[0].user);
  }
  // These two guard the indexing of `records` below. `displayed` needs no check of its own: left
  // at -1, it fails the comparison with `showed`.
  ASSERT_GE(showed, 0);
  ASSERT_GE(done, 0);
  EXPECT_LT(showed, displayed);
  EXPECT_LT(displayed, done);
  EXPECT_GE(file.records[done].gameTime - file.records[showed].gameTime, 6.0) << "the video ran its length";
}

TEST_F(GiftScenario, ClosingTheVideoEarlyPaysNothing) {
  const GameRunResult r = Play("gift_close_early.txt", 1900);
  ASSERT_EQ(r.status, 0) << r.out;
  const auto prefs = Column(r.out, 2);
  // A store that never got a Gold key counts as zero gold.
  EXPECT_EQ(prefs.count("Gold") ? prefs.at("Gold") : "0", "0");
  const ll::sdk::AnalyticsFile file = ll::sdk::ReadAnalyticsFile(analytics);
  bool showed = false, done = false;
  for (const auto& e : file.records) {
    showed = showed || e.placement == "ad_Gift_Reward_Showed";
    done = done || e.name == "ad_Gift_Reward_Done";
  }
  // Also fails when the analytics file is missing or empty, so the check on `done` can't pass
  // merely for want of records.
  EXPECT_TRUE(showed);
  EXPECT_FALSE(done);
}

TEST_F(GiftScenario, AMemoryStoreWritesNoAnalyticsUnlessAsked) {
  const std::filesystem::path cwd = dir / "cwd";
  std::filesystem::create_directories(cwd);
  const GameRunResult r = RunGame("--headless --frames 30 --prefs :memory: --quiet");
  ASSERT_EQ(r.status, 0) << r.out;
  // Nothing beside the binary's working directory either: a memory store has no folder.
  EXPECT_FALSE(std::filesystem::exists("analytics.jsonl"));
  // With a store on disk and no --analytics option, the file is expected in the store's own
  // folder.
  const std::string store = (dir / "store.db").string();
  ASSERT_EQ(RunGame("--headless --frames 30 --quiet --prefs " + store).status, 0);
  const ll::sdk::AnalyticsFile beside = ll::sdk::ReadAnalyticsFile((dir / "analytics.jsonl").string());
  ASSERT_TRUE(beside.opened) << "analytics.jsonl beside the store file";
  ASSERT_FALSE(beside.records.empty());
  EXPECT_EQ(beside.records[0].name, "game");
}

}  // namespace
