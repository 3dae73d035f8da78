// The files a run is given on the command line, as the real binary treats them: what is not a
// file an input script can be is a usage error (status 2, before the game starts); a recording
// or an analytics file that cannot be written is a line and status 1, and the game that could
// play still played; a link at the analytics path is not followed.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Ran {
  int status{-1};
  std::string output;
};

Ran RunGame(const std::string& args) {
  const std::string cmd = std::string(LL_GAME_BINARY) + " --headless --frames 60 --prefs :memory: " + args + " 2>&1";
  Ran r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n = 0;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
  const int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(FileExitStatus, EachFileTheRunCannotUseIsALineAndItsStatus) {
  const fs::path dir = fs::temp_directory_path() / ("ll_files_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "folder");
  const std::string d = dir.string();
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  std::ofstream(dir / "target.txt") << "kept\n";
  fs::create_symlink(dir / "target.txt", dir / "link.jsonl");
  std::ofstream(dir / "script.txt") << "0 down 100 100\n1-10 drag 100 200\n11 up\n";
  struct Case {
    std::string args;
    int status;
    const char* line;  // a part of the output; nullptr: none asked for
  } cases[] = {
      {"--input " + d + "/folder", 2, "is a directory, not a file"},
      {"--input " + d + "/fifo", 2, "is a pipe, not a file"},
      {"--input /dev/zero", 2, "is a device, not a file"},
      {"--record /dev/full", 1, "cannot write the recording /dev/full: No space left on device"},
      {"--record " + d + "/none/rec.txt", 1, "cannot write the recording"},
      {"--analytics " + d + "/link.jsonl", 1, "it is a symbolic link, which is not followed"},
      {"--analytics " + d + "/folder", 1, "could not be written; this run's events are not in it"},
      {"--analytics " + d + "/fifo", 1, "is not a regular file"},
      {"--input " + d + "/script.txt --record " + d + "/rec.txt --analytics " + d + "/a.jsonl", 0, nullptr},
  };
  for (const Case& c : cases) {
    const Ran r = RunGame(c.args);
    EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.output;
    if (c.line) {
      EXPECT_NE(r.output.find(c.line), std::string::npos) << c.args << "\n" << r.output;
    }
  }
  EXPECT_EQ(Read(dir / "target.txt"), "kept\n") << "the link's target is untouched";
  EXPECT_NE(Read(dir / "rec.txt").find("# replay: lassoland --headless"), std::string::npos);
  EXPECT_NE(Read(dir / "a.jsonl").find("\"type\":"), std::string::npos);
  fs::remove_all(dir);
}

}  // namespace
