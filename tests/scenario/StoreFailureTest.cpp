// The binary on a store that cannot be written: a file-size limit on the process (what a full
// disk gives SQLite) makes writes fail in the middle of play. The player is told, the run ends
// with status 4, and the store keeps the last whole state it had: it opens cleanly, nothing
// saved before is lost, and its cage and money still add up.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/Options.h"
#include "app/Runner.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/Scene.h"
#include "tests/platform/prefs/PrefsTestUtil.h"

namespace {

struct RunResult {
  int status{-1};  // exit status, or -1 when the process did not exit normally
  std::string out, err;
};

// Everything readable from `fd` until its end.
std::string Drain(int fd) {
  std::string out;
  char buf[65536];
  for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return out;
}

// Runs the game binary with `args`; `fileSizeLimit` > 0 caps every file it writes (SIGXFSZ
// ignored, so writes beyond fail with EFBIG as on a full disk). Its output comes through pipes,
// which no file-size limit touches.
RunResult RunGame(const std::vector<std::string>& args, const ll::test::TempDir&, long fileSizeLimit = 0) {
  int out[2], err[2];
  if (::pipe(out) != 0 || ::pipe(err) != 0) return {};
  pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(out[1], 1);
    ::dup2(err[1], 2);
    for (int fd : {out[0], out[1], err[0], err[1]}) ::close(fd);
    if (fileSizeLimit > 0) {
      ::signal(SIGXFSZ, SIG_IGN);
      struct rlimit lim {};
      lim.rlim_cur = lim.rlim_max = static_cast<rlim_t>(fileSizeLimit);
      if (::setrlimit(RLIMIT_FSIZE, &lim) != 0) ::_exit(120);
    }
    std::vector<char*> argv{const_cast<char*>(LL_GAME_BINARY)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(LL_GAME_BINARY, argv.data());
    ::_exit(121);
  }
  ::close(out[1]);
  ::close(err[1]);
  RunResult r;
  std::thread errReader([&] { r.err = Drain(err[0]); });
  r.out = Drain(out[0]);
  errReader.join();
  int status = 0;
  ::waitpid(pid, &status, 0);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

std::map<std::string, long> IntsOf(const std::string& dump) {
  std::map<std::string, long> m;
  std::istringstream in(dump);
  std::string line;
  while (std::getline(in, line)) {
    const size_t a = line.find('\t');
    const size_t b = a == std::string::npos ? a : line.find('\t', a + 1);
    if (b != std::string::npos && line.compare(a + 1, b - a - 1, "int") == 0)
      m[line.substr(0, a)] = std::stol(line.substr(b + 1));
  }
  return m;
}

TEST(StoreFailure, AFullDiskIsShownEndsTheRunWithStatusFourAndDamagesNothingSaved) {
  ll::test::TempDir dir;
  const std::string store = dir.File("prefs.db");
  const std::string script = std::string(LL_TEST_FIXTURES) + "/scripts/catch_and_sell.txt";
  // A first game catches and sells normally.
  RunResult first = RunGame(
      {"--headless", "--frames", "2800", "--seed", "5", "--prefs", store, "--quiet", "--input", script, "--dump-prefs"},
      dir);
  ASSERT_EQ(first.status, 0) << first.err;
  const auto before = IntsOf(first.out);
  ASSERT_GT(before.count("Gold"), 0u) << first.out;

  // The second plays the same again on a disk with room for a few pages only: its first
  // write (a value of 40 KB, set before start-up) cannot reach the log, nor can any after it
  // (they wait behind it, to be written together).
  RunResult full = RunGame({"--headless", "--frames", "2800", "--seed", "5", "--prefs", store, "--quiet", "--input",
                            script, "--dump-tree", "--set", "Filler=" + std::string(40000, 'x')},
                           dir, 32768 + 32 + 4120);  // the -shm, the log header and one page
  EXPECT_EQ(full.status, 4) << full.err;
  EXPECT_NE(full.err.find("the disk is full"), std::string::npos) << full.err;
  EXPECT_NE(full.err.find("values could not be saved"), std::string::npos) << full.err;
  EXPECT_NE(full.out.find("SaveWarning/strip\tactive"), std::string::npos) << "the warning is on screen";
  EXPECT_NE(full.out.find("Progress cannot be saved: the disk is full."), std::string::npos);
  EXPECT_EQ(full.err.find("error: error:"), std::string::npos);
  EXPECT_EQ(full.err.find(" 1 times"), std::string::npos) << "one failure is said as once: " << full.err;
  EXPECT_EQ(full.err.find("preference store: preference store"), std::string::npos);

  // Afterwards: the store opens as it is and holds exactly what the first game saved.
  RunResult after = RunGame({"--headless", "--frames", "0", "--prefs", store, "--dump-prefs"}, dir);
  ASSERT_EQ(after.status, 0) << after.err;
  EXPECT_EQ(after.err.find("damaged"), std::string::npos) << after.err;
  EXPECT_EQ(after.err.find("stored cage"), std::string::npos) << "no repair needed: " << after.err;
  EXPECT_EQ(IntsOf(after.out), before);
  EXPECT_EQ(after.out.find("Filler"), std::string::npos);
}

// --set values are one write: a game that stops saving (or is killed) at any commit of its
// start-up leaves all of them in the store or none.
TEST(StoreFailure, TheCommandLinesValuesLandTogetherOrNotAtAll) {
  const std::vector<std::pair<std::string, std::string>> sets = {{"Gold", "5"}, {"Fur", "7"}, {"Diamond", "9"}};
  for (uint64_t n = 1; n <= sets.size() + 1; ++n) {
    SCOPED_TRACE(n);
    ll::test::TempDir dir;
    const std::string file = dir.File("prefs.db");
    ll::ResetEverything();
    ll::SetLogStderrEnabled(false);
    ll::app::Options o;
    o.headless = true;
    o.prefsPath = file;
    o.sets = sets;
    ll::PrefsFaults::Arm(n);  // from the nth commit on nothing reaches the file
    {
      ll::app::GameSession session;
      ASSERT_FALSE(session.Boot(o).has_value());
      session.Step(1.f / 60.f);
      session.Finish();
    }
    ll::PrefsFaults::Disarm();
    ll::SetLogStderrEnabled(true);
    ll::OpenResult r = ll::PrefsStore::Open(file);
    ASSERT_TRUE(r.ok) << r.message;
    int landed = 0;
    for (const auto& [key, value] : sets) {
      if (!r.store->HasKey(key)) continue;
      ++landed;
      EXPECT_EQ(ll::ToText(r.store->GetInt(key, 0)), value) << key;
    }
    EXPECT_TRUE(landed == 0 || landed == static_cast<int>(sets.size())) << landed << " of the values landed";
    EXPECT_EQ(landed == 0, n == 1) << "the values are the first commit";
  }
}

// A disk full already when the game starts. A store on it is read without its index file
// (no room for one) and played with its writes waiting; where there is nothing to read (no
// store yet, no room to make one) the game plays without saving and says so. Either way the
// run ends with status 4 and the file afterwards is exactly what it was.
TEST(StoreFailure, AFullDiskAtStartUpStartsTheGameTellsThePlayerAndLeavesTheStoreAsItWas) {
  struct Case {
    const char* name;
    bool storeBefore;
    const char* line;     // in stderr
    const char* warning;  // on screen
  };
  const Case cases[] = {
      {"a store", true, "the disk has no room for its index file",
       "Progress cannot be saved: the disk is full. Retrying."},
      {"no store yet", false, "this game is played without saving",
       "Progress cannot be saved: the disk is full. Free some space and restart the game."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ll::test::TempDir dir;
    const std::string store = dir.File("prefs.db");
    std::map<std::string, long> before;
    if (c.storeBefore) {
      RunResult first = RunGame(
          {"--headless", "--frames", "30", "--prefs", store, "--quiet", "--set", "Gold=1234", "--dump-prefs"}, dir);
      ASSERT_EQ(first.status, 0) << first.err;
      before = IntsOf(first.out);
    }
    // The last game's finished log (all of it in the file) takes room that the save needs.
    const std::string retired = store + "-wal.done";
    if (c.storeBefore) {
      std::ofstream(retired) << std::string(4096, 'x');
    }
    // No file may grow at all: no -shm index, no log, no table.
    RunResult full = RunGame({"--headless", "--frames", "600", "--prefs", store, "--quiet", "--set", "Fur=77",
                              "--dump-tree", "--dump-prefs"},
                             dir, 1);
    EXPECT_EQ(full.status, 4) << full.err;
    EXPECT_NE(full.err.find(c.line), std::string::npos) << full.err;
    EXPECT_NE(full.err.find("values could not be saved"), std::string::npos) << full.err;
    EXPECT_NE(full.out.find("SaveWarning/strip\tactive"), std::string::npos) << "the warning is on screen";
    EXPECT_NE(full.out.find(c.warning), std::string::npos);
    const auto played = IntsOf(full.out);
    EXPECT_EQ(played.count("Fur") ? played.at("Fur") : -1, 77) << "the game plays with what it sets";
    if (c.storeBefore) {
      EXPECT_EQ(played.count("Gold") ? played.at("Gold") : -1, 1234) << "the store was read";
      EXPECT_FALSE(std::filesystem::exists(retired)) << "the finished log is deleted to make room";
    }

    RunResult after = RunGame({"--headless", "--frames", "0", "--prefs", store, "--dump-prefs"}, dir);
    ASSERT_EQ(after.status, 0) << after.err;
    EXPECT_EQ(after.err.find("damaged"), std::string::npos) << after.err;
    if (c.storeBefore) {
      EXPECT_EQ(IntsOf(after.out), before) << "nothing of the full game reached the file";
    } else {
      EXPECT_EQ(IntsOf(after.out).count("Fur"), 0u) << "a store that was never read is never written";
    }
  }
}

}  // namespace
