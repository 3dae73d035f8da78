// Time steps in input scripts (dt lines) and the recorder that writes them: what a window game
// fed the game frame by frame comes back frame by frame from the script it recorded.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/InputRecorder.h"
#include "app/InputScript.h"
#include "platform/core/Log.h"

using namespace ll;
using namespace ll::app;

TEST(InputScriptSteps, DtLinesSetTheStepFromTheirFrameOn) {
  auto p = ParseInputScript("0 dt 0.02\n3 down 1 1\n5 dt 0.05\n5 dt 0.0625\n9 dt 0.01\n");
  ASSERT_TRUE(p.Ok()) << p.error;
  InputScriptPlayer player(p.events);
  struct Case {
    int64_t frame;
    float dt;
  };
  for (const Case& c :
       {Case{0, 0.02f}, Case{4, 0.02f}, Case{5, 0.0625f}, Case{8, 0.0625f}, Case{9, 0.01f}, Case{100, 0.01f}}) {
    auto s = player.StepFor(c.frame);
    ASSERT_TRUE(s.has_value()) << c.frame;
    EXPECT_FLOAT_EQ(*s, c.dt) << "frame " << c.frame << " (a later line for the same frame wins)";
  }
  // Before the first dt line the run's own step holds.
  auto q = ParseInputScript("4 dt 0.5\n");
  InputScriptPlayer late(q.events);
  EXPECT_FALSE(late.StepFor(3).has_value());
  EXPECT_EQ(late.LastFrame(), 4);
  // dt lines do not move the pointer.
  bool pressed = true;
  glm::vec2 pos(9.f);
  ASSERT_TRUE(late.StateFor(4, nullptr, pressed, pos));
  EXPECT_FALSE(pressed);
}

TEST(InputScriptSteps, BadStepsAreMalformedLines) {
  for (const char* text : {"1 dt\n", "1 dt 0\n", "1 dt -0.01\n", "1 dt 1.5\n", "1 dt nan\n", "1 dt inf\n",
                           "1 dt 0.01 0.02\n", "1-2 dt 0.01\n", "1 dt fast\n"}) {
    auto p = ParseInputScript(text);
    EXPECT_FALSE(p.Ok()) << text;
    EXPECT_EQ(p.error.rfind("1:", 0), 0u) << p.error;
  }
}

TEST(InputRecorder, ReplaysThePointerAndStepsItRecorded) {
  // A pointer as a window feeds it: a press, drags, a release at another point than the last
  // hold, a quick tap, a held pointer that does not move; steps that change every frame.
  struct Frame {
    bool held;
    glm::vec2 pos;
    float dt;
  };
  std::vector<Frame> frames = {
      {false, {0, 0}, 0.016f},      {true, {100, 200}, 0.017f},     {true, {100, 200}, 0.017f},
      {true, {130.5f, 260}, 0.02f}, {true, {131, 262}, 0.0166667f}, {false, {140, 270}, 0.05f},
      {false, {140, 270}, 0.05f},   {true, {300, 40}, 0.1f},        {false, {300, 40}, 0.1f},
      {true, {301, 41}, 0.1f},      {true, {301, 41}, 0.033f},      {true, {301, 41}, 0.033f},
  };
  const std::string path = ::testing::TempDir() + "/record_roundtrip_" + std::to_string(::getpid()) + ".txt";
  {
    InputRecorder rec;
    ASSERT_TRUE(rec.Open(path));
    for (size_t i = 0; i < frames.size(); ++i) {
      PointerState s;
      s.held = frames[i].held;
      s.position = frames[i].pos;
      rec.Frame(static_cast<int64_t>(i), frames[i].dt, s);
    }
    rec.Close(-5, {720, 1280}, static_cast<int64_t>(frames.size()));
  }
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string text = ss.str();
  EXPECT_NE(text.find("# replay: lassoland --headless --seed -5 --screen 720x1280 --frames 12"), std::string::npos)
      << text;
  auto p = ParseInputScript(text);
  ASSERT_TRUE(p.Ok()) << p.error << "\n" << text;
  InputScriptPlayer player(p.events);
  for (size_t i = 0; i < frames.size(); ++i) {
    const int64_t f = static_cast<int64_t>(i);
    bool pressed = false;
    glm::vec2 pos(0.f);
    ASSERT_TRUE(player.StateFor(f, nullptr, pressed, pos));
    EXPECT_EQ(pressed, frames[i].held) << "frame " << i;
    // The position counts while held and on the release frame (a button takes the release).
    const bool releasing = i > 0 && frames[i - 1].held && !frames[i].held;
    if (frames[i].held || releasing) {
      EXPECT_EQ(pos, frames[i].pos) << "frame " << i;
    }
    auto step = player.StepFor(f);
    ASSERT_TRUE(step.has_value());
    EXPECT_EQ(*step, frames[i].dt) << "frame " << i << ": the step comes back exactly";
  }
  std::remove(path.c_str());
}

TEST(InputRecorder, AnUnwritablePathFailsOpen) {
  InputRecorder rec;
  EXPECT_FALSE(rec.Open("/nonexistent-folder/x/rec.txt"));
  rec.Frame(0, 0.1f, PointerState{});  // harmless once the open failed
  rec.Close(1, {750, 1334}, 1);
}

// A recording that cannot be written fails where it fails, with a line: at the open (a file
// that takes nothing), in the middle of the run (the reader of a pipe gone) and at the close.
TEST(InputRecorderFailures, AFileThatCannotBeWrittenFailsTheRecordingWithALine) {
  std::signal(SIGPIPE, SIG_IGN);  // a write to a pipe without a reader fails instead of ending the process
  {
    LogCapture log;
    InputRecorder r;
    EXPECT_FALSE(r.Open("/dev/full"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot write the recording /dev/full: No space left on device"));
    EXPECT_TRUE(r.Close(1, {750, 1334}, 0)) << "nothing was opened, nothing more to say";
  }
  for (const bool atClose : {false, true}) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const std::string path = "/proc/self/fd/" + std::to_string(fds[1]);
    LogCapture log;
    InputRecorder r;
    ASSERT_TRUE(r.Open(path));
    ::close(fds[0]);  // the reader goes away
    PointerState p;
    p.held = true;
    int64_t frame = 0;
    // Mid-run: frames until the buffered lines reach the pipe; at close: one frame only, which
    // stays in the buffer until the close writes it.
    for (; frame < (atClose ? 1 : 100000) && !r.Failed(); ++frame) {
      p.position = glm::vec2(static_cast<float>(frame % 700), 3.f);
      r.Frame(frame, 1.f / 60.f, p);
    }
    EXPECT_EQ(r.Failed(), !atClose) << "frame " << frame;
    EXPECT_FALSE(r.Close(1, {750, 1334}, frame));
    EXPECT_TRUE(r.Failed());
    EXPECT_TRUE(log.Contains(LogLevel::Error, atClose ? "failed at the end" : "failed at frame")) << atClose;
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << "one line for the lost recording";
    ::close(fds[1]);
  }
}
