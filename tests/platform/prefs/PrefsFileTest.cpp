// The store on disk: persistence across opens and killed processes, the process lock, damaged
// files, layout versions, checkpoints and the per-user path.
// Tests that fork keep no file store open in the parent at the fork (no worker thread).
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"
#include "tests/platform/prefs/PrefsTestUtil.h"

namespace ll {
namespace {

using test::Exists;
using test::ReadAll;
using test::WriteAll;

// Exercises the preference store on real files in a temporary folder: values are written, the
// store is closed, killed or its file damaged, and a new open shows what survived. The fixture
// holds the path that its helpers share; PrefsStore::Open returns either a store or the reason for
// refusing one. A file can be open in just one store at a time, so a test must close or destroy
// its store before opening the same path again. Tests that alter the file from outside do so while
// no store has it open.
class PrefsFileTest : public ::testing::Test {
 protected:
  // For opens that should succeed: a refusal is recorded as a non-fatal failure and the caller
  // still gets whatever store the result holds, possibly null. Tests that expect a refusal call
  // PrefsStore::Open themselves.
  std::unique_ptr<PrefsStore> Open() {
    OpenResult r = PrefsStore::Open(m_file);
    EXPECT_TRUE(r.ok) << r.message;
    return std::move(r.store);
  }
  // A closed store of `rows` keys with long texts, spanning many pages.
  void MakeBigStore(int rows) {
    // Destroyed on return, which closes the store and leaves the file free to be damaged.
    auto s = Open();
    for (int i = 0; i < rows; ++i) s->SetString("key" + std::to_string(i), std::string(200, 'a' + i % 26));
    s->SetInt("Gold", 77);
  }
  // Runs `body` in a child process and waits for it; returns the wait status.
  template <typename F>
  int InChild(F body) {
    // Test assertions made in the child do not reach the parent, so a body reports through its
    // exit code; returning normally counts as 0. Leaving by _exit skips destructors, so the child
    // does not tear down its copy of the fixture and the shared folder.
    pid_t pid = ::fork();
    if (pid == 0) {
      body();
      ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // This is the raw status: read it with WIFEXITED, WIFSIGNALED and their companions.
    return status;
  }

  // Must stay declared before m_file, whose initializer uses it; members are initialized in
  // declaration order.
  test::TempDir m_dir;
  std::string m_file{m_dir.File("prefs.db")};
};

TEST_F(PrefsFileTest, ValuesSurviveCloseAndReopen) {
  {
    auto s = Open();
    s->SetInt("Gold", 1200);
    s->SetFloat("OrbBundle_HighScore", 12.5f);
    s->SetString("LastSignedTime", "3/4/2026 12:00:00 AM");
    s->SetInt("gone", 1);
    s->DeleteKey("gone");
  }
  auto s = Open();
  // The dump is ordered by key, not by time of writing, and gives values as text: 12.5f becomes
  // "12.5".
  EXPECT_EQ(s->Dump(), (std::vector<PrefEntry>{{"Gold", PrefKind::Int, "1200"},
                                               {"LastSignedTime", PrefKind::Text, "3/4/2026 12:00:00 AM"},
                                               {"OrbBundle_HighScore", PrefKind::Float, "12.5"}}));
}

TEST_F(PrefsFileTest, ValueSetRightBeforeAKillSurvives) {
  for (bool viaExit : {false, true}) {
    SCOPED_TRACE(viaExit ? "_exit" : "SIGKILL");
    int status = InChild([&] {
      OpenResult r = PrefsStore::Open(m_file);
      if (!r.ok) ::_exit(2);
      // Both rounds use the same file, so they write different values; what the first round left
      // cannot satisfy the second.
      r.store->SetInt("Gold", viaExit ? 2 : 1);
      r.store->SetString("last", viaExit ? "exit" : "kill");
      // No close, no checkpoint, no destructors.
      if (viaExit) ::_exit(0);
      ::kill(::getpid(), SIGKILL);
    });
    if (viaExit) {
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    } else {
      ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    }
    // Goes out of scope at the end of the round, so no store is open in the parent at the next
    // fork.
    auto s = Open();
    EXPECT_EQ(s->GetInt("Gold", 0), viaExit ? 2 : 1);
    EXPECT_EQ(s->GetString("last", ""), viaExit ? "exit" : "kill");
  }
}

TEST_F(PrefsFileTest, SecondProcessIsRefusedUntilTheFirstDies) {
  // The child reports on ready that its open is done and then waits on hold, which keeps it alive
  // holding the lock.
  int ready[2], hold[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(hold), 0);
  // Forks directly because InChild waits for the child to end, and here it must still be running
  // during the second open.
  pid_t pid = ::fork();
  if (pid == 0) {
    OpenResult r = PrefsStore::Open(m_file);
    char c = r.ok ? '1' : '0';
    if (r.ok) r.store->SetInt("Gold", 5);
    (void)!::write(ready[1], &c, 1);
    (void)!::read(hold[0], &c, 1);  // blocks until the parent kills us
    ::_exit(0);
  }
  char c = 0;
  // Blocks until the child has opened the store and written Gold, so no sleep is needed.
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  ASSERT_EQ(c, '1');

  OpenResult second = PrefsStore::Open(m_file);
  EXPECT_FALSE(second.ok);
  EXPECT_TRUE(second.lockedByOther);
  EXPECT_EQ(second.store, nullptr);
  EXPECT_NE(second.message.find(m_file), std::string::npos) << second.message;
  EXPECT_NE(second.message.find("pid " + std::to_string(pid)), std::string::npos) << second.message;

  ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ::close(ready[0]);
  ::close(ready[1]);
  ::close(hold[0]);
  ::close(hold[1]);
  // The kernel dropped the dead holder's lock: no stale lock blocks the next start.
  auto s = Open();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->GetInt("Gold", 0), 5);
}

TEST_F(PrefsFileTest, SecondStoreInTheSameProcessIsRefused) {
  auto first = Open();
  OpenResult second = PrefsStore::Open(m_file);
  EXPECT_FALSE(second.ok);
  EXPECT_TRUE(second.lockedByOther);
  EXPECT_NE(second.message.find("already open in this process"), std::string::npos) << second.message;
  // Close alone gives the file up; the first store object still exists when the next open
  // succeeds.
  first->Close();
  EXPECT_TRUE(PrefsStore::Open(m_file).ok);
}

// Each case damages a store file; the open moves it aside (kept byte for byte), logs one
// error line naming both paths and starts a fresh, usable store.
struct DamageCase {
  // Also becomes the suffix of the generated test's name, so it must be unique and made of letters
  // and digits.
  const char* name;
  void (*damage)(const std::string& file);
  const char* reason;  // a fragment of the logged reason
};

// Leaves log and shared-memory files beside the garbage, so the test can also check that the log
// moves along with the main file.
void GarbageHeader(const std::string& file) {
  WriteAll(file, std::string(8192, 'G'));
  WriteAll(file + "-wal", "left-over log");
  WriteAll(file + "-shm", std::string(32768, '\0'));
}
// The header at the front survives and still counts more pages than the file now has.
void Truncated(const std::string& file) {
  std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);
}
// Changes bytes 8192 to 12287 and leaves the header alone, so the damage is expected to come out
// in the integrity check rather than as a bad header.
void OverwrittenPage(const std::string& file) {
  std::string bytes = ReadAll(file);
  for (size_t i = 4096 * 2; i < 4096 * 3 && i < bytes.size(); ++i) bytes[i] = static_cast<char>(0xA5);
  WriteAll(file, bytes);
}
// A sound SQLite database with another application_id: nothing is corrupt, yet it must be moved
// aside like the damaged ones.
void ForeignDatabase(const std::string& file) {
  std::filesystem::remove(file);
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  sqlite3_exec(db, "PRAGMA application_id = 1234; CREATE TABLE other(x);", nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

class PrefsDamageTest : public PrefsFileTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(PrefsDamageTest, DamagedFileIsMovedAsideAndAFreshStoreStarts) {
  MakeBigStore(400);
  GetParam().damage(m_file);
  // Taken after the damage and before the open, as these are the bytes that must be kept.
  const std::string original = ReadAll(m_file);
  const bool hadWal = Exists(m_file + "-wal");
  const std::string originalWal = hadWal ? ReadAll(m_file + "-wal") : "";

  LogCapture log;
  OpenResult r = PrefsStore::Open(m_file);
  ASSERT_TRUE(r.ok) << r.message;
  ASSERT_FALSE(r.movedAsidePath.empty());
  // rfind with position 0 tests for a prefix.
  EXPECT_EQ(r.movedAsidePath.rfind(m_file + ".damaged-", 0), 0u) << r.movedAsidePath;
  EXPECT_EQ(ReadAll(r.movedAsidePath), original);
  if (hadWal) {
    EXPECT_EQ(ReadAll(r.movedAsidePath + "-wal"), originalWal);
  }
  ASSERT_EQ(log.Count(LogLevel::Error), 1);
  const std::string& line = log.Entries()[static_cast<size_t>(log.IndexOf("damaged"))].text;
  // The space after the path matters: the moved file's name begins with the same path, so without
  // it that name alone would satisfy the check.
  EXPECT_NE(line.find(m_file + " "), std::string::npos) << line;
  EXPECT_NE(line.find(r.movedAsidePath), std::string::npos) << line;
  EXPECT_NE(line.find(GetParam().reason), std::string::npos) << line;

  EXPECT_TRUE(r.store->Dump().empty());
  EXPECT_TRUE(r.store->SetInt("Gold", 9));
  // Closes the fresh store; the open below would otherwise be refused.
  r.store.reset();
  LogCapture again;
  auto s = Open();
  EXPECT_EQ(s->GetInt("Gold", 0), 9);
  EXPECT_EQ(again.Count(LogLevel::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrefsDamageTest,
    ::testing::Values(DamageCase{"GarbageHeader", GarbageHeader, "SQLITE_NOTADB"},
                      DamageCase{"Truncated", Truncated, "SQLITE_CORRUPT"},
                      DamageCase{"OverwrittenPage", OverwrittenPage, "quick_check"},
                      DamageCase{"ForeignDatabase", ForeignDatabase, "application_id is 1234"}),
    [](const ::testing::TestParamInfo<DamageCase>& p) { return std::string(p.param.name); });

TEST_F(PrefsFileTest, EmptyFileIsANewStoreNotADamagedOne) {
  WriteAll(m_file, "");
  LogCapture log;
  auto s = Open();
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(s->SetInt("Gold", 1));
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  for (const auto& e : std::filesystem::directory_iterator(m_dir.Path()))
    EXPECT_EQ(e.path().string().find(".damaged-"), std::string::npos) << e.path();
}

TEST_F(PrefsFileTest, NewerLayoutIsRefusedAndLeftInPlace) {
  MakeBigStore(3);
  sqlite3* db = nullptr;
  sqlite3_open(m_file.c_str(), &db);
  // Raises the layout number through SQLite itself, so the file stays a valid database.
  sqlite3_exec(db, "PRAGMA user_version = 99;", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  const std::string before = ReadAll(m_file);

  OpenResult r = PrefsStore::Open(m_file);
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.lockedByOther);
  EXPECT_NE(r.message.find("newer version"), std::string::npos) << r.message;
  EXPECT_TRUE(r.movedAsidePath.empty());
  // A refusal must not touch the file at all, unlike damage, which moves it aside.
  EXPECT_EQ(ReadAll(m_file), before);
}

TEST_F(PrefsFileTest, CloseCheckpointsEverythingIntoTheMainFile) {
  {
    auto s = Open();
    for (int i = 0; i < 300; ++i) s->SetInt("k" + std::to_string(i), i);
  }
  // Passes when the log is either gone or empty.
  EXPECT_FALSE(Exists(m_file + "-wal") && std::filesystem::file_size(m_file + "-wal") > 0);
  // The main file alone, without any log, holds every value.
  const std::string copy = m_dir.File("copy.db");
  // Under the new name SQLite finds no log beside the file, so values left in a log would be
  // missing.
  std::filesystem::copy_file(m_file, copy);
  OpenResult r = PrefsStore::Open(copy);
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(r.store->Dump().size(), 300u);
  EXPECT_EQ(r.store->GetInt("k299", 0), 299);
}

TEST_F(PrefsFileTest, WorkerCheckpointsWhileTheStoreStaysOpen) {
  auto s = Open();
  LogCapture log;
  // One key is enough: each write is a commit of its own and adds to the log even when it replaces
  // the same value.
  for (int i = 0; i < 1000; ++i) ASSERT_TRUE(s->SetInt("k", i));
  // Waits for the worker (bounded); this checks that it runs, not how fast.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (s->CheckpointsDone() == 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_GE(s->CheckpointsDone(), 1u);
  s->Close();
  // Read after Close, so messages logged during closing count too.
  EXPECT_EQ(log.Count(LogLevel::Warning), 0);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(PrefsFileTest, StoreFileIsInSdlsPerUserFolder) {
  const char* old = std::getenv("XDG_DATA_HOME");
  // Copied because setenv may invalidate the pointer from getenv; afterwards the pointer just
  // tells whether the variable was set, since unset and empty are restored differently.
  std::string saved = old ? old : "";
  ::setenv("XDG_DATA_HOME", m_dir.Path().c_str(), 1);
  const std::string path = DefaultPrefsPath();
  if (old) ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
  else ::unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(path, m_dir.Path() + "/Lassoland/Lassoland/prefs.db");
  // Asking for the path also creates its folder, which SQLite would not do when opening the file.
  EXPECT_TRUE(std::filesystem::is_directory(m_dir.Path() + "/Lassoland/Lassoland"));
}

}  // namespace
}  // namespace ll
