// The binary from the outside: start-up lines, final state, exit codes, dumps, --set kinds,
// the store's lock against a second process and persistence across runs.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {
// Status stays -1 when the pipe could not be opened or the shell did not exit normally, so a
// comparison with an expected exit code then fails instead of passing by chance.
struct RunResult {
  int status{-1};
  std::string out;
  std::string err;
};

// Standard output comes back through the pipe and standard error through a temporary file, so
// tests can check the two separately. The arguments are pasted into a shell command unquoted: one
// with spaces or shell characters has to arrive already quoted.
RunResult RunGame(const std::string& args) {
  // Counts the calls in this process; together with the process id it gives each call its own
  // error file, even when test processes run side by side.
  static int n = 0;
  std::string errFile = (std::filesystem::temp_directory_path() /
                         ("ll_startup_err_" + std::to_string(::getpid()) + "_" + std::to_string(n++)))
                            .string();
  std::string cmd = std::string(LL_GAME_BINARY) + " " + args + " 2>" + errFile;
  RunResult r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf{};
  size_t got = 0;
  while ((got = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), got);
  // pclose waits for the command to end, so the error file is complete when it is read below. It
  // returns a wait status, not the exit code: exit code 2 arrives as 512 on Linux and has to be
  // unpacked.
  int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  std::ifstream in(errFile);
  r.err.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  std::filesystem::remove(errFile);
  return r;
}

// Creates the folder but not the file. The same name gives the same path throughout the process,
// so a test that needs a fresh store removes the old one first.
std::string TempPath(const std::string& name) {
  auto dir = std::filesystem::temp_directory_path() / ("ll_startup_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  return (dir / name).string();
}
}  // namespace

TEST(Startup, LogsTheStartupLinesInOrderAndEndsInMain) {
  RunResult r = RunGame("--headless --frames 60 --prefs :memory: --dump-tree");
  ASSERT_EQ(r.status, 0) << r.err;
  size_t a = r.err.find("info:  Launch Awake Begin......\n");
  size_t b = r.err.find("info:  OrbFrameWork Version:0.1.5\n");
  // Both lines must be found before their order is compared: npos is the largest size_t, so a
  // missing second line would pass the "less than" check.
  ASSERT_NE(a, std::string::npos) << r.err;
  ASSERT_NE(b, std::string::npos);
  EXPECT_LT(a, b);
  EXPECT_NE(r.err.find("LoadTable:<shop> start ..."), std::string::npos);
  EXPECT_NE(r.err.find("LoadTable:<animal> end !!! cnt:15"), std::string::npos);
  // The main window is open at the end.
  EXPECT_NE(r.out.find("MainWindow\tactive"), std::string::npos) << r.out.substr(0, 2000);
}

TEST(Startup, SetWritesKindsAndDumpIsSortedWithTabs) {
  RunResult r =
      RunGame("--headless --frames 2 --prefs :memory: --set Zed=abc --set Gold=250 --set Rate=1.5 --dump-prefs");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("Gold\tint\t250\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Rate\tfloat\t1.5\n"), std::string::npos);
  EXPECT_NE(r.out.find("Zed\ttext\tabc\n"), std::string::npos);
  // Level and LogLevel are not among the --set options, so the game itself put them in the store.
  EXPECT_NE(r.out.find("Level\tint\t1\n"), std::string::npos);
  EXPECT_NE(r.out.find("LogLevel\tint\t1\n"), std::string::npos);
  // Zed was set before Gold, so Gold coming first shows sorting and not the order of insertion.
  EXPECT_LT(r.out.find("Gold\t"), r.out.find("Zed\t"));
}

TEST(Startup, ProgressSurvivesIntoTheNextRun) {
  std::string store = TempPath("persist.db");
  std::filesystem::remove(store);
  RunResult first = RunGame("--headless --frames 3 --prefs " + store + " --set Gold=1234");
  ASSERT_EQ(first.status, 0) << first.err;
  // No --set this time: 1234 can only come from the file the first run left.
  RunResult second = RunGame("--headless --frames 3 --prefs " + store + " --dump-prefs");
  ASSERT_EQ(second.status, 0) << second.err;
  EXPECT_NE(second.out.find("Gold\tint\t1234\n"), std::string::npos) << second.out;
}

TEST(Startup, BadCommandLineAndScriptsExitWithStatus2) {
  EXPECT_EQ(RunGame("--headless --frames x").status, 2);
  EXPECT_EQ(RunGame("--nope").status, 2);
  std::string script = TempPath("bad.txt");
  std::ofstream(script) << "1 down 10 10\n2 wiggle\n";
  RunResult r = RunGame("--headless --frames 3 --prefs :memory: --input " + script);
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("line 2"), std::string::npos) << r.err;
}

// Faults of the command line a test tool could otherwise take for a good run.
TEST(Startup, OptionFaultsExitWithStatus2AndWriteNothing) {
  const std::string dir = TempPath("faults");
  std::filesystem::create_directories(dir);
  const std::string cd = "cd " + dir + " && ";
  struct Case {
    const char* args;
    const char* says;
  } cases[] = {
      {"--headless --frames 3 --prefs :memory: --resources /nonexistent/ll-res", "--resources needs a folder"},
      {"--headless --frames 3 --prefs :memory: --set Gold=lots", "the game reads Gold as a whole number"},
      {"--headless --prefs --frames 3", "--prefs needs PATH, not the option --frames"},
  };
  for (const Case& c : cases) {
    RunResult r = RunGame(c.args);
    EXPECT_EQ(r.status, 2) << c.args;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
  // Run from the folder: no store file named after the option appears.
  std::string cmd = cd + LL_GAME_BINARY + " --headless --prefs --frames 3 >/dev/null 2>&1";
  // Any non-zero status will do here; the exact code for these arguments is checked in the loop
  // above.
  EXPECT_NE(std::system(cmd.c_str()), 0);
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(dir) / "--frames"));
}

// A scripted click on nothing ends the run with status 2 and the script's line; the README's
// example path is a real button.
TEST(Startup, ScriptedClickOnNothingIsAScriptError) {
  std::string script = TempPath("click.txt");
  std::ofstream(script) << "# open the upgrades\n100 click UIRoot/normal/Win_MainWindow/Root/btnUpgrade\n"
                           "150 click UIRoot/normal/Win_MainWindow/Root/btnNowhere\n";
  RunResult r = RunGame("--headless --frames 300 --prefs :memory: --quiet --dump-tree --input " + script);
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(
      r.err.find("line 3: click UIRoot/normal/Win_MainWindow/Root/btnNowhere on frame 150: no object at this path"),
      std::string::npos)
      << r.err;
  EXPECT_NE(r.out.find("Win_UpgradeWindow\tactive"), std::string::npos);  // the first click happened
  std::ofstream(script) << "100 click UIRoot/normal/Win_MainWindow/Root/btnUpgrade/Image\n";
  RunResult inactive = RunGame("--headless --frames 300 --prefs :memory: --quiet --input " + script);
  EXPECT_EQ(inactive.status, 2);
  EXPECT_NE(
      inactive.err.find(
          "line 1: click UIRoot/normal/Win_MainWindow/Root/btnUpgrade/Image on frame 100: the object is not active"),
      std::string::npos)
      << inactive.err;
}

TEST(Startup, SecondProcessOnTheSameStoreExitsWithAMessage) {
  std::string store = TempPath("locked.db");
  std::filesystem::remove(store);
  // The first process holds the store for a while; the second starts meanwhile.
  std::string cmd =
      std::string(LL_GAME_BINARY) + " --headless --frames 600000 --prefs " + store + " >/dev/null 2>&1 & echo $!";
  // The shell puts the game in the background and prints its process id. The game's own output
  // goes to /dev/null, so it does not hold the pipe open and pclose returns while it still runs.
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  int pid = 0;
  ASSERT_EQ(fscanf(p, "%d", &pid), 1);
  pclose(p);
  // Wait until the first one has the store open (its file exists).
  for (int i = 0; i < 200 && !std::filesystem::exists(store); ++i) usleep(20000);
  // The file can appear a moment before its lock is taken, so the first process gets another 0.2
  // s.
  usleep(200000);
  RunResult second = RunGame("--headless --frames 1 --prefs " + store);
  kill(pid, SIGTERM);
  // Signal 0 only asks whether the process still exists. The game is the shell's child, not this
  // test's, so waitpid cannot be used; the loop polls for up to 5 s (250 times 20 ms).
  for (int i = 0; i < 250 && kill(pid, 0) == 0; ++i) usleep(20000);
  EXPECT_EQ(second.status, 3) << second.err;
  EXPECT_NE(second.err.find("error: "), std::string::npos);
  EXPECT_NE(second.err.find(store), std::string::npos) << second.err;
}
