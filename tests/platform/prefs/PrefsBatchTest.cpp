// Batches of writes: one transaction for several keys, seen at once by reads, nestable, never
// half in the file (killed process, failed commit), and failed commits kept and retried.
// Tests that fork keep no file store open in the parent at the fork (no worker thread).
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>

#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"
#include "tests/platform/prefs/PrefsTestUtil.h"

namespace ll {
namespace {

// What another connection (another process, or the game after a kill) reads from the file.
std::optional<int64_t> FileInt(const std::string& file, const char* key) {
  sqlite3* db = nullptr;
  std::optional<int64_t> out;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &st, nullptr) == SQLITE_OK) {
      sqlite3_bind_text(st, 1, key, -1, SQLITE_STATIC);
      if (sqlite3_step(st) == SQLITE_ROW) out = sqlite3_column_int64(st, 0);
    }
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return out;
}

class PrefsBatchTest : public ::testing::Test {
 protected:
  std::unique_ptr<PrefsStore> Open() {
    OpenResult r = PrefsStore::Open(m_file);
    EXPECT_TRUE(r.ok) << r.message;
    return std::move(r.store);
  }
  template <typename F>
  int InChild(F body) {
    pid_t pid = ::fork();
    if (pid == 0) {
      body();
      ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
  }
  // From now on no file of this process may grow past its size (a full disk for SQLite).
  static bool FreezeFileSizes(const std::string& largest) {
    ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit lim {};
    ::getrlimit(RLIMIT_FSIZE, &lim);
    lim.rlim_cur = static_cast<rlim_t>(std::filesystem::file_size(largest));
    return ::setrlimit(RLIMIT_FSIZE, &lim) == 0;
  }
  static bool ThawFileSizes() {
    struct rlimit lim {};
    ::getrlimit(RLIMIT_FSIZE, &lim);
    lim.rlim_cur = lim.rlim_max;
    return ::setrlimit(RLIMIT_FSIZE, &lim) == 0;
  }

  test::TempDir m_dir;
  std::string m_file{m_dir.File("prefs.db")};
};

TEST_F(PrefsBatchTest, ValuesAreReadAtOnceAndReachTheFileTogetherAtTheEnd) {
  auto s = Open();
  s->SetInt("Gold", 10);
  s->SetInt("Exp", 5);
  {
    PrefsBatch batch(*s);
    EXPECT_TRUE(s->InBatch());
    EXPECT_TRUE(s->SetInt("Gold", 7));
    EXPECT_TRUE(s->SetInt("CatchPower", 2));
    EXPECT_TRUE(s->DeleteKey("Exp"));
    // The game reads its own values back at once...
    EXPECT_EQ(s->GetInt("Gold", 0), 7);
    EXPECT_EQ(s->GetInt("CatchPower", 0), 2);
    EXPECT_FALSE(s->HasKey("Exp"));
    EXPECT_EQ(s->Dump(), (std::vector<PrefEntry>{{"CatchPower", PrefKind::Int, "2"}, {"Gold", PrefKind::Int, "7"}}));
    // ...while the file still holds the state before the batch.
    EXPECT_EQ(FileInt(m_file, "Gold"), 10);
    EXPECT_EQ(FileInt(m_file, "CatchPower"), std::nullopt);
    EXPECT_EQ(FileInt(m_file, "Exp"), 5);
  }
  EXPECT_FALSE(s->InBatch());
  EXPECT_EQ(FileInt(m_file, "Gold"), 7);
  EXPECT_EQ(FileInt(m_file, "CatchPower"), 2);
  EXPECT_EQ(FileInt(m_file, "Exp"), std::nullopt);
}

TEST_F(PrefsBatchTest, InnerBatchesJoinTheOutermostWhichAloneCommits) {
  auto s = Open();
  PrefsBatch outer(*s);
  s->SetInt("a", 1);
  {
    PrefsBatch inner(*s);
    s->SetInt("b", 2);
    EXPECT_TRUE(inner.Commit());
    EXPECT_TRUE(inner.Commit());  // a second end does nothing
  }
  EXPECT_TRUE(s->InBatch());
  EXPECT_EQ(FileInt(m_file, "a"), std::nullopt);
  EXPECT_EQ(FileInt(m_file, "b"), std::nullopt);
  EXPECT_TRUE(outer.Commit());
  EXPECT_FALSE(s->InBatch());
  EXPECT_EQ(FileInt(m_file, "a"), 1);
  EXPECT_EQ(FileInt(m_file, "b"), 2);
}

TEST_F(PrefsBatchTest, DeleteAllInsideABatchComesBeforeTheLaterWrites) {
  auto s = Open();
  s->SetInt("old", 1);
  {
    PrefsBatch batch(*s);
    s->SetInt("early", 1);
    s->DeleteAll();
    s->SetInt("late", 2);
    EXPECT_FALSE(s->HasKey("old"));
    EXPECT_FALSE(s->HasKey("early"));
    EXPECT_EQ(s->Dump(), (std::vector<PrefEntry>{{"late", PrefKind::Int, "2"}}));
  }
  s->Close();
  auto again = Open();
  EXPECT_EQ(again->Dump(), (std::vector<PrefEntry>{{"late", PrefKind::Int, "2"}}));
}

TEST_F(PrefsBatchTest, KilledInsideABatchLeavesNoneOfItsValues) {
  { Open()->SetInt("Gold", 100); }
  int status = InChild([&] {
    OpenResult r = PrefsStore::Open(m_file);
    if (!r.ok) ::_exit(2);
    r.store->SetInt("Exp", 1);  // before the batch: kept
    PrefsBatch batch(*r.store);
    r.store->SetInt("Gold", 60);
    r.store->SetInt("CatchPower", 2);
    ::kill(::getpid(), SIGKILL);
  });
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  auto s = Open();
  EXPECT_EQ(s->Dump(), (std::vector<PrefEntry>{{"Exp", PrefKind::Int, "1"}, {"Gold", PrefKind::Int, "100"}}));
}

TEST_F(PrefsBatchTest, FailedCommitLeavesTheFileWholeKeepsTheValuesAndRetriesThem) {
  { Open()->SetInt("Gold", 100); }
  // The child: a batch whose commit cannot grow the log (a full disk), then the disk frees.
  int status = InChild([&] {
    OpenResult r = PrefsStore::Open(m_file);
    if (!r.ok) ::_exit(2);
    PrefsStore& s = *r.store;
    s.SetInt("Exp", 1);
    if (!FreezeFileSizes(m_file + "-wal")) ::_exit(3);
    LogCapture log;
    {
      PrefsBatch batch(s);
      s.SetInt("Gold", 40);
      s.SetString("big", std::string(300000, 'x'));
      if (batch.Commit()) ::_exit(4);
    }
    PrefsWriteStatus st = s.WriteStatus();
    if (!st.failing || st.reason.find("the disk is full") != 0 || st.unsaved != 2) ::_exit(5);
    if (log.Count(LogLevel::Error) != 1 || !log.Contains(LogLevel::Error, "write 2 keys together")) ::_exit(6);
    // The game still reads what it set; the file has none of it.
    if (s.GetInt("Gold", 0) != 40 || FileInt(m_file, "Gold") != 100) ::_exit(7);
    // A later single write joins the waiting ones instead of landing alone before them.
    if (s.SetInt("Fur", 3)) ::_exit(8);
    if (FileInt(m_file, "Fur").has_value()) ::_exit(9);
    s.Tend();  // before the back-off has passed: no new attempt, no new line
    if (log.Count(LogLevel::Error) != 1) ::_exit(10);
    if (!ThawFileSizes()) ::_exit(3);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (s.WriteStatus().failing && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      s.Tend();
    }
    if (s.WriteStatus().failing || s.WriteStatus().unsaved != 0) ::_exit(11);
    if (FileInt(m_file, "Gold") != 40 || FileInt(m_file, "Fur") != 3) ::_exit(12);
    if (!log.Contains(LogLevel::Info, "saving works again")) ::_exit(13);
    ::_exit(0);
  });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "see the numbered checks in the child";
  auto s = Open();
  EXPECT_EQ(s->GetInt("Gold", 0), 40);
  EXPECT_EQ(s->GetString("big", "").size(), 300000u);
  EXPECT_EQ(s->GetInt("Exp", 0), 1);
  EXPECT_EQ(s->GetInt("Fur", 0), 3);
}

TEST_F(PrefsBatchTest, ValuesThatCannotBeSavedAtCloseAreNamedAndTheFileKeepsItsLastWholeState) {
  { Open()->SetInt("Gold", 100); }
  int status = InChild([&] {
    OpenResult r = PrefsStore::Open(m_file);
    if (!r.ok) ::_exit(2);
    if (!FreezeFileSizes(m_file + "-wal")) ::_exit(3);
    LogCapture log;
    {
      PrefsBatch batch(*r.store);
      r.store->SetInt("Gold", 1);
      r.store->SetString("big", std::string(300000, 'x'));
    }
    r.store->Close();
    if (!log.Contains(LogLevel::Error, "2 values could not be saved before closing: the disk is full")) ::_exit(4);
    ::_exit(0);
  });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  auto s = Open();
  EXPECT_EQ(s->Dump(), (std::vector<PrefEntry>{{"Gold", PrefKind::Int, "100"}}));
}

// Tends the store until `done` or 20 s.
template <typename F>
bool TendUntil(PrefsStore& s, F done) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    s.Tend();
  }
  return done();
}

TEST_F(PrefsBatchTest, AStoreWhoseFolderIsRemovedIsNoticedAndWrittenAnewWithEveryValue) {
  const std::string folder = m_dir.File("save");
  std::filesystem::create_directories(folder);
  const std::string file = folder + "/prefs.db";
  OpenResult r = PrefsStore::Open(file);
  ASSERT_TRUE(r.ok) << r.message;
  PrefsStore& s = *r.store;
  s.SetInt("Gold", 5);
  LogCapture log;
  std::filesystem::remove_all(folder);  // the player (or a cleaner) deletes the save folder
  s.SetInt("Exp", 7);                   // before it is noticed: lands in the vanished file
  ASSERT_TRUE(TendUntil(s, [&] { return s.WriteStatus().failedCommits > 0; })) << "noticed";
  EXPECT_TRUE(log.Contains(LogLevel::Error, "it was removed or moved"));
  s.SetInt("Fur", 2);  // after: kept for the new file
  ASSERT_TRUE(TendUntil(s, [&] { return !s.WriteStatus().failing; }));
  EXPECT_TRUE(log.Contains(LogLevel::Info, "written anew there with every value"));
  s.Close();
  // One account of the run: nothing was lost, and nothing says so.
  EXPECT_FALSE(log.Contains(LogLevel::Error, "could not be saved")) << "the values went into the new file";
  EXPECT_EQ(s.WriteStatus().lostAtClose, 0u);
  OpenResult again = PrefsStore::Open(file);
  ASSERT_TRUE(again.ok) << again.message;
  EXPECT_EQ(
      again.store->Dump(),
      (std::vector<PrefEntry>{{"Exp", PrefKind::Int, "7"}, {"Fur", PrefKind::Int, "2"}, {"Gold", PrefKind::Int, "5"}}));
}

TEST_F(PrefsBatchTest, AFolderThatCannotBeMadeAgainKeepsTheStoreFailingAndNamesTheLossAtClose) {
  const std::string folder = m_dir.File("save");
  std::filesystem::create_directories(folder);
  OpenResult r = PrefsStore::Open(folder + "/prefs.db");
  ASSERT_TRUE(r.ok) << r.message;
  PrefsStore& s = *r.store;
  s.SetInt("Gold", 5);
  std::filesystem::remove_all(folder);
  test::WriteAll(folder, "a file where the folder was");
  ASSERT_TRUE(TendUntil(s, [&] { return s.WriteStatus().failing; }));
  EXPECT_FALSE(s.SetInt("Gold", 6));
  EXPECT_EQ(s.GetInt("Gold", 0), 6) << "the game reads what it set";
  LogCapture log;
  s.Close();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "values could not be saved before closing"));
  EXPECT_GE(s.WriteStatus().lostAtClose, 1u);
}

// The test hook that fails commits: from the Nth commit on nothing reaches the file, so the
// file holds what N - 1 commits wrote, whole batches only, whatever else the game still did.
TEST_F(PrefsBatchTest, CommitsFailingFromTheNthLeaveTheFileAsTheFirstNMinusOneLeftIt) {
  // The steps: an autocommit, a batch of three, a nested batch of two, an autocommit.
  auto play = [](PrefsStore& s) {
    s.SetInt("a", 1);
    {
      PrefsBatch batch(s);
      s.SetInt("b", 2);
      s.SetInt("c", 3);
      s.DeleteKey("a");
    }
    {
      PrefsBatch outer(s);
      s.SetInt("d", 4);
      PrefsBatch inner(s);
      s.SetInt("e", 5);
    }
    s.SetInt("f", 6);
  };
  using Dump = std::vector<PrefEntry>;
  const Dump start{{"z", PrefKind::Int, "0"}};
  const std::vector<Dump> after = {
      {{"a", PrefKind::Int, "1"}, {"z", PrefKind::Int, "0"}},
      {{"b", PrefKind::Int, "2"}, {"c", PrefKind::Int, "3"}, {"z", PrefKind::Int, "0"}},
      {{"b", PrefKind::Int, "2"},
       {"c", PrefKind::Int, "3"},
       {"d", PrefKind::Int, "4"},
       {"e", PrefKind::Int, "5"},
       {"z", PrefKind::Int, "0"}},
      {{"b", PrefKind::Int, "2"},
       {"c", PrefKind::Int, "3"},
       {"d", PrefKind::Int, "4"},
       {"e", PrefKind::Int, "5"},
       {"f", PrefKind::Int, "6"},
       {"z", PrefKind::Int, "0"}},
  };
  for (uint64_t n = 1; n <= after.size() + 1; ++n) {
    SCOPED_TRACE(n);
    std::filesystem::remove(m_file);
    {
      auto s = Open();
      s->DeleteAll();
      s->SetInt("z", 0);
      LogCapture log;
      PrefsFaults::Arm(n);
      play(*s);
      // The game goes on reading what it set, failing or not.
      EXPECT_EQ(s->GetInt("f", 0), 6);
      EXPECT_FALSE(s->HasKey("a"));
      s->Close();
      EXPECT_EQ(PrefsFaults::Counted() >= n, n <= after.size()) << "the hook counts every commit";
      PrefsFaults::Disarm();
      if (n <= after.size()) {
        EXPECT_TRUE(log.Contains(LogLevel::Error, "the disk is full"));
      }
    }
    EXPECT_EQ(Open()->Dump(), n == 1 ? start : after[n - 2]);
  }
}

}  // namespace
}  // namespace ll
