#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/scene/Frame.h"
#include "platform/scene/Scene.h"
#include "platform/sdk/Analytics.h"
#include "tests/platform/SceneFixture.h"

namespace {
class AnalyticsServiceTest : public ll::test::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    ll::SetLogStderrEnabled(false);
    dir = std::filesystem::temp_directory_path() / ("ll_analytics_" + std::to_string(::getpid()) + "_" +
                                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    path = (dir / "analytics.jsonl").string();
  }
  void TearDown() override {
    SceneFixture::TearDown();
    std::filesystem::remove_all(dir);
  }
  // Starts `s` and runs frames until it is ready.
  void Ready(ll::sdk::LocalAnalyticsService& s) {
    bool ready = false;
    s.Initialize("key", "secret", "user-1", [&] { ready = true; });
    for (int i = 0; i < 100 && !ready; ++i) {
      ll::RunFrame(0.1f);
      s.Tick();
    }
    ASSERT_TRUE(ready);
  }
  std::string Text() const {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::filesystem::path dir;
  std::string path;
};
}  // namespace

TEST_F(AnalyticsServiceTest, RefusesEventsUntilReadyAfterItsDelay) {
  ll::sdk::LocalAnalyticsService s(path, 0.5f);
  bool ready = false;
  s.Initialize("", "", "u", [&] { ready = true; });
  EXPECT_FALSE(s.DesignEvent("too_early", std::nullopt));
  // With a delay of 0.5 s, the first frame leaves the service at 0.3 s, still refusing, and the
  // second brings it to 0.6 s.
  ll::RunFrame(0.3f);
  s.Tick();
  EXPECT_FALSE(ready);
  ll::RunFrame(0.3f);
  s.Tick();
  EXPECT_TRUE(ready);
  EXPECT_TRUE(s.DesignEvent("in_time", std::nullopt));
  // A refused event is dropped, not held back and written once the service is ready.
  EXPECT_EQ(Text().find("too_early"), std::string::npos);
}

TEST_F(AnalyticsServiceTest, EachEventIsOneLineOnDiskWhenSent) {
  ll::sdk::LocalAnalyticsService s(path, 0.f);
  Ready(s);
  ASSERT_TRUE(s.AdEvent(ll::sdk::AdAction::Show, ll::sdk::AdType::RewardedVideo, "HouseAds", "ad_Gift_Reward_Showed"));
  // Read back while the service still has the file open: nothing waits in a buffer.
  ll::sdk::AnalyticsFile f = ll::sdk::ReadAnalyticsFile(path);
  ASSERT_EQ(f.records.size(), 1u);
  EXPECT_EQ(f.records[0].type, "ad");
  EXPECT_EQ(f.records[0].action, "show");
  EXPECT_EQ(f.records[0].adType, "rewarded_video");
  EXPECT_EQ(f.records[0].network, "HouseAds");
  EXPECT_EQ(f.records[0].placement, "ad_Gift_Reward_Showed");
  EXPECT_EQ(f.records[0].user, "user-1");
  EXPECT_FALSE(f.records[0].time.empty());

  // The name holds a quote, a line break and a backslash. An unescaped line break would split the
  // record over two lines, which the newline count at the end would show as four instead of three.
  ASSERT_TRUE(s.ProgressionEvent(ll::sdk::ProgressionStatus::Complete, "say \"hi\"\n\\", 7));
  ASSERT_TRUE(s.DesignEvent("ad_Gift_Reward_Done", 2.5f));
  f = ll::sdk::ReadAnalyticsFile(path);
  ASSERT_EQ(f.records.size(), 3u);
  EXPECT_EQ(f.skippedLines, 0);
  EXPECT_EQ(f.records[1].status, "complete");
  EXPECT_EQ(f.records[1].name, "say \"hi\"\n\\");  // escaped on the way out, whole on the way in
  EXPECT_EQ(f.records[1].score, 7);
  EXPECT_EQ(f.records[2].name, "ad_Gift_Reward_Done");
  EXPECT_FLOAT_EQ(f.records[2].value.value_or(0.f), 2.5f);
  const std::string text = Text();
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3);
}

TEST_F(AnalyticsServiceTest, AStampedEventKeepsItsOwnTimeAndOnlyThatOne) {
  ll::sdk::LocalAnalyticsService s(path, 0.f);
  Ready(s);
  ll::sdk::EventStamp at;
  at.unixMillis = 1767225600123;  // 2026-01-01T00:00:00.123Z
  at.gameTime = 0.25;
  // The stamp is used up by the next event. The one after it takes its time from the clocks again,
  // so a stamp has to be set anew before each queued event.
  s.StampNextEvent(at);
  s.DesignEvent("queued_earlier", std::nullopt);
  ll::RunFrame(0.5f);
  s.DesignEvent("now", std::nullopt);
  const ll::sdk::AnalyticsFile f = ll::sdk::ReadAnalyticsFile(path);
  ASSERT_EQ(f.records.size(), 2u);
  EXPECT_EQ(f.records[0].time, "2026-01-01T00:00:00.123Z");
  EXPECT_DOUBLE_EQ(f.records[0].gameTime, 0.25);
  EXPECT_NE(f.records[1].time, f.records[0].time);
  EXPECT_NEAR(f.records[1].gameTime, ll::Clock::Main().Time(), 1e-3);
}

TEST_F(AnalyticsServiceTest, ATornLastLineIsSkippedAndClosedOffBeforeTheNextRun) {
  {
    // The inner scope destroys the service before the file is appended to by hand, as if its
    // process had ended.
    ll::sdk::LocalAnalyticsService s(path, 0.f);
    Ready(s);
    s.DesignEvent("first", std::nullopt);
  }
  {  // a process killed in the middle of its second line
    std::ofstream out(path, std::ios::app | std::ios::binary);
    // The fragment stops inside a key and has no line break, so whatever is appended next would
    // join it.
    out << R"({"time":"2026-01-01T00:00:00.000Z","type":"design","na)";
  }
  ll::sdk::AnalyticsFile f = ll::sdk::ReadAnalyticsFile(path);
  EXPECT_EQ(f.records.size(), 1u);
  EXPECT_EQ(f.skippedLines, 1);

  ll::LogCapture capture;
  ll::sdk::LocalAnalyticsService again(path, 0.f);
  Ready(again);
  again.DesignEvent("second", std::nullopt);
  EXPECT_TRUE(capture.Contains(ll::LogLevel::Warning, "torn line"));
  f = ll::sdk::ReadAnalyticsFile(path);
  // Had the second run written straight after the fragment, "second" would be part of a damaged
  // line and lost. Two records and still one skipped line show that the fragment was ended first.
  ASSERT_EQ(f.records.size(), 2u);
  EXPECT_EQ(f.records[0].name, "first");
  EXPECT_EQ(f.records[1].name, "second");
  EXPECT_EQ(f.skippedLines, 1);
  // A damaged line in the middle is skipped too, with a warning.
  EXPECT_TRUE(capture.Contains(ll::LogLevel::Warning, "a damaged analytics line is skipped"));
}

TEST_F(AnalyticsServiceTest, NoPathMeansNothingIsWrittenAndAnUnwritableOneIsReported) {
  ll::sdk::LocalAnalyticsService none("", 0.f);
  Ready(none);
  EXPECT_TRUE(none.DesignEvent("x", std::nullopt));
  EXPECT_EQ(none.LinesWritten(), 1);
  EXPECT_TRUE(std::filesystem::is_empty(dir));

  ll::LogCapture capture;
  ll::sdk::LocalAnalyticsService bad((dir / "missing" / "a.jsonl").string(), 0.f);
  Ready(bad);
  EXPECT_TRUE(bad.DesignEvent("x", std::nullopt));
  EXPECT_TRUE(capture.Contains(ll::LogLevel::Error, "cannot open"));
  EXPECT_FALSE(ll::sdk::ReadAnalyticsFile((dir / "missing" / "a.jsonl").string()).opened);
}

// The file is what the game writes to, never what a link or a special file leads to: a
// symbolic link is not followed (its target stays as it was), a directory, a pipe (refused
// without waiting for a reader) and a path that cannot be made are refused; each is one line,
// events go on being accepted and written nowhere, and the failure is kept for the run's
// status. A regular file (new or already there) is written.
TEST_F(AnalyticsServiceTest, OnlyARegularFileIsWrittenAndAnythingElseIsALine) {
  const std::string target = (dir / "target.txt").string();
  std::ofstream(target) << "kept\n";
  const std::string link = (dir / "link.jsonl").string(), fifo = (dir / "fifo").string();
  std::filesystem::create_symlink(target, link);
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::filesystem::create_directories(dir / "sub");
  struct Case {
    std::string path;
    const char* line;  // a part of the error line; nullptr: written
  } cases[] = {
      {path, nullptr},
      {link, "it is a symbolic link, which is not followed"},
      {(dir / "sub").string(), "Is a directory"},
      {fifo, "is not a regular file"},
      {(dir / "none" / "a.jsonl").string(), "No such file or directory"},
  };
  for (const Case& c : cases) {
    ll::LogCapture log;
    ll::sdk::LocalAnalyticsService s(c.path, 0.f);
    Ready(s);
    EXPECT_TRUE(s.DesignEvent("start", std::nullopt)) << c.path;
    EXPECT_EQ(s.FileFailed(), c.line != nullptr) << c.path;
    if (c.line) {
      EXPECT_TRUE(log.Contains(ll::LogLevel::Error, c.line)) << c.path;
      EXPECT_EQ(log.Count(ll::LogLevel::Error), 1) << c.path;
    } else {
      EXPECT_NE(Text().find("\"name\":\"start\""), std::string::npos);
    }
  }
  std::ifstream in(target);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "kept\n") << "the link's target is untouched";
}
