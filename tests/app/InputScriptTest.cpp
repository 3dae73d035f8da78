// Input scripts: parsing, malformed lines, the pointer between events, clicks.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/InputScript.h"

using namespace ll::app;

TEST(InputScript, ParsesEventsAndComments) {
  auto p =
      ParseInputScript("# drive north\n10 down 375 300\n11-40 drag 375 500  # held\n41 up\n\n50 click Canvas/A/btn\n");
  ASSERT_TRUE(p.Ok()) << p.error;
  ASSERT_EQ(p.events.size(), 4u);
  EXPECT_EQ(p.events[1].first, 11);
  EXPECT_EQ(p.events[1].last, 40);
  EXPECT_EQ(p.events[3].path, "Canvas/A/btn");
}

TEST(InputScript, MalformedLinesNameTheirLine) {
  struct Case {
    const char* text;
    const char* lineStart;
  };
  for (const Case& c : {Case{"1 down 3\n", "1:"}, Case{"ok\n", "1:"}, Case{"\n\n5 jump 1 2\n", "3:"},
                        Case{"9-3 drag 1 1\n", "1:"}, Case{"x up\n", "1:"}, Case{"1 up now\n", "1:"},
                        Case{"2 click\n", "1:"}, Case{"1 down 1e999 2\n", "1:"}, Case{"4 drag 1 2\n", "1:"},
                        // frame numbers past the last one a run can reach, never wrapped
                        Case{"1 up\n9223372036854775807 click Canvas/A\n", "2:"},
                        Case{"9223372036854775807 up\n", "1:"}, Case{"9223372036854775808 up\n", "1:"},
                        Case{"0-9223372036854775807 drag 1 1\n", "1:"}, Case{"1000000000000 down 1 1\n", "1:"}}) {
    auto p = ParseInputScript(c.text);
    EXPECT_FALSE(p.Ok()) << c.text;
    EXPECT_EQ(p.error.rfind(c.lineStart, 0), 0u) << p.error;
  }
}

TEST(InputScript, PointerKeepsItsLastStateBetweenEvents) {
  auto p = ParseInputScript("2 down 10 20\n5-6 drag 30 40\n8 up\n");
  InputScriptPlayer player(p.events);
  struct Want {
    int64_t frame;
    bool pressed;
    float x;
  };
  for (const Want& w : {Want{0, false, 0}, Want{2, true, 10}, Want{3, true, 10}, Want{5, true, 30}, Want{7, true, 30},
                        Want{8, false, 30}, Want{9, false, 30}}) {
    bool pressed = false;
    glm::vec2 pos(0.f);
    player.StateFor(w.frame, {}, pressed, pos);
    EXPECT_EQ(pressed, w.pressed) << w.frame;
    EXPECT_FLOAT_EQ(pos.x, w.x) << w.frame;
  }
}

TEST(InputScript, TheLastFrameAScriptMayNameStillPlays) {
  auto p = ParseInputScript(std::to_string(kMaxScriptFrame) + " click Canvas/A\n0-" + std::to_string(kMaxScriptFrame) +
                            " drag 1 1\n");
  ASSERT_TRUE(p.Ok()) << p.error;
  InputScriptPlayer player(p.events);
  EXPECT_EQ(player.LastFrame(), kMaxScriptFrame + 1);  // the click's release
}

// Overlapping events of one frame play in file order; of several drags holding a frame the
// one latest in the file wins, whatever the order of their frames in the file.
TEST(InputScript, EventsOfAFramePlayInFileOrder) {
  auto p = ParseInputScript(
      "0-20 drag 10 0\n"  // line 1
      "5 down 20 0\n"     // after the drag on frame 5: 20
      "8-9 drag 30 0\n"   // over line 1 on 8 and 9
      "8 up\n"            // after line 3 on frame 8: released at 30
      "2-3 drag 40 0\n"   // earlier frames, later line: wins over line 1
      "30 up\n");
  ASSERT_TRUE(p.Ok()) << p.error;
  InputScriptPlayer player(p.events);
  struct Want {
    int64_t frame;
    bool pressed;
    float x;
  } wants[] = {{0, true, 10},  {2, true, 40},   {3, true, 40},  {4, true, 10},  {5, true, 20},
               {6, true, 10},  {8, false, 30},  {9, true, 30},  {10, true, 10}, {20, true, 10},
               {21, true, 10}, {30, false, 10}, {31, false, 10}};
  for (const Want& w : wants) {
    bool pressed = false;
    glm::vec2 pos(0.f);
    ASSERT_TRUE(player.StateFor(w.frame, {}, pressed, pos));
    EXPECT_EQ(pressed, w.pressed) << w.frame;
    EXPECT_FLOAT_EQ(pos.x, w.x) << w.frame;
  }
}

TEST(InputScript, ClickPressesAtTheLocatedCentreThenReleases) {
  auto p = ParseInputScript("3 click Canvas/Btn\n6 down 1 1\n");
  InputScriptPlayer player(p.events);
  auto locate = [](const std::string& path, glm::vec2& out) -> std::string {
    if (path != "Canvas/Btn") return "no object at this path";
    out = {100, 200};
    return {};
  };
  bool pressed = false;
  glm::vec2 pos(0.f);
  for (int64_t f = 0; f <= 7; ++f) {
    ASSERT_TRUE(player.StateFor(f, locate, pressed, pos)) << player.Error();
    EXPECT_EQ(pressed, f == 3 || f >= 6) << f;
    if (f == 3) {
      EXPECT_EQ(pos, glm::vec2(100, 200));
    }
  }
}

// A click that cannot happen stops the script with its line: a scripted test cannot pass on
// a press that never came.
TEST(InputScript, ClickOnNothingIsAScriptError) {
  auto p = ParseInputScript("1 down 5 5\n2 up\n# comment\n4 click Canvas/Hidden\n5 down 7 7\n");
  InputScriptPlayer player(p.events);
  auto locate = [](const std::string& path, glm::vec2& out) -> std::string {
    out = {1, 1};
    return path == "Canvas/Hidden" ? "the object is not active" : "";
  };
  bool pressed = false;
  glm::vec2 pos(0.f);
  for (int64_t f = 0; f < 4; ++f) ASSERT_TRUE(player.StateFor(f, locate, pressed, pos));
  EXPECT_FALSE(player.StateFor(4, locate, pressed, pos));
  EXPECT_EQ(player.Error(), "4: click Canvas/Hidden on frame 4: the object is not active");
  EXPECT_FALSE(pressed);
  EXPECT_FALSE(player.StateFor(5, locate, pressed, pos));  // nothing plays after it
  EXPECT_FALSE(pressed);
  // With no locator at all, a click is an error as well.
  InputScriptPlayer blind(ParseInputScript("0 click Canvas/A\n").events);
  EXPECT_FALSE(blind.StateFor(0, {}, pressed, pos));
  EXPECT_EQ(blind.Error().rfind("1: click Canvas/A on frame 0: ", 0), 0u) << blind.Error();
}

// A script is a file that ends and fits the bound: a directory, a pipe (refused without waiting
// for a writer), a device and a file above the bound are refused before anything is read.
TEST(InputScriptFile, OnlyARegularFileWithinTheBoundIsRead) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("ll_script_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string ok = (dir / "ok.txt").string(), fifo = (dir / "fifo").string(), big = (dir / "big.txt").string();
  std::ofstream(ok) << "0 down 1 2\n";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // One byte above the bound, as a sparse file: its size is refused before a byte is read.
  std::ofstream(big).close();
  ASSERT_EQ(::truncate(big.c_str(), static_cast<off_t>(kMaxInputScriptBytes) + 1), 0);
  struct Case {
    std::string path;
    const char* error;  // a part of the refusal; nullptr: read
  } cases[] = {
      {ok, nullptr},
      {dir.string(), "is a directory, not a file"},
      {fifo, "is a pipe, not a file"},
      {"/dev/zero", "is a device, not a file"},
      {big, "is 67108865 bytes, more than the 67108864 a script may hold"},
      {(dir / "none.txt").string(), "cannot read the input script"},
  };
  for (const Case& c : cases) {
    std::string why;
    const std::optional<std::string> text = ReadInputScriptFile(c.path, why);
    if (!c.error) {
      ASSERT_TRUE(text.has_value()) << why;
      EXPECT_EQ(*text, "0 down 1 2\n");
    } else {
      EXPECT_FALSE(text.has_value()) << c.path;
      EXPECT_NE(why.find(c.error), std::string::npos) << why;
      EXPECT_NE(why.find(c.path), std::string::npos) << why;
    }
  }
  std::filesystem::remove_all(dir);
}
