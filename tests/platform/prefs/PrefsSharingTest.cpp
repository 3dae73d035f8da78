// The store beside other connections to its file (a database browser reading or writing it),
// and the open-time choices of another platform: the journal, checkpoints on the main thread,
// the call after commits.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"
#include "tests/platform/prefs/PrefsTestUtil.h"

namespace ll {
namespace {

using test::Exists;

// Another connection to the store file, as another program would hold it.
class Foreign {
 public:
  explicit Foreign(const std::string& file) {
    EXPECT_EQ(sqlite3_open_v2(file.c_str(), &m_db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  }
  ~Foreign() { sqlite3_close(m_db); }
  Foreign(const Foreign&) = delete;
  Foreign& operator=(const Foreign&) = delete;
  int Exec(const char* sql) { return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr); }
  // BEGIN; SELECT * FROM prefs: a read transaction on the snapshot of this moment.
  void HoldRead() {
    ASSERT_EQ(Exec("BEGIN"), SQLITE_OK);
    ASSERT_EQ(Exec("SELECT * FROM prefs"), SQLITE_OK);
  }

 private:
  sqlite3* m_db{nullptr};
};

uint64_t WalBytes(const std::string& file) {
  std::error_code ec;
  auto n = std::filesystem::file_size(file + "-wal", ec);
  return ec ? 0 : static_cast<uint64_t>(n);
}

// Tends the store until `done` or 20 s (a bound against hanging, not a speed check).
template <typename F>
bool TendUntil(PrefsStore& s, F done) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    s.Tend();
  }
  return done();
}

class PrefsSharingTest : public ::testing::Test {
 protected:
  std::unique_ptr<PrefsStore> Open(const PrefsOpenOptions& options = {}) {
    OpenResult r = PrefsStore::Open(m_file, options);
    EXPECT_TRUE(r.ok) << r.message;
    return std::move(r.store);
  }
  test::TempDir m_dir;
  std::string m_file{m_dir.File("prefs.db")};
};

TEST_F(PrefsSharingTest, AReaderHoldingAnOldSnapshotNeitherBlocksNorFailsAWriteAndTheLogShrinksOnceItLetsGo) {
  auto s = Open();
  ASSERT_TRUE(s->SetInt("Gold", 1));
  LogCapture log;
  {
    Foreign reader(m_file);
    reader.HoldRead();
    // Far more log frames than a restart is tried at, over many worker rounds.
    const std::string text(3000, 'x');
    for (int i = 0; i < 600; ++i) {
      ASSERT_TRUE(s->SetInt("Gold", i)) << "write " << i;
      ASSERT_TRUE(s->SetString("Note" + std::to_string(i % 40), text)) << "write " << i;
      if (i % 50 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(60));
      s->Tend();
    }
    EXPECT_FALSE(s->WriteStatus().failing);
    EXPECT_EQ(s->WriteStatus().failedCommits, 0u);
    EXPECT_GT(WalBytes(m_file), 1u << 20) << "the reader pins the log";
  }
  // Once the reader has gone, the next rounds copy the log and cut it down.
  s->SetInt("Gold", 1000);
  EXPECT_TRUE(TendUntil(*s, [&] { return WalBytes(m_file) < (1u << 20); })) << WalBytes(m_file);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  EXPECT_EQ(log.Count(LogLevel::Warning), 0);
  s->Close();
  EXPECT_EQ(Open()->GetInt("Gold", 0), 1000);
}

TEST_F(PrefsSharingTest, AWriterOfAnotherProgramDelaysSavingQuietlyAndOnlyALockThatStaysIsAFailure) {
  auto s = Open();
  ASSERT_TRUE(s->SetInt("Gold", 1));
  LogCapture log;
  Foreign writer(m_file);
  // A short hold: the values wait in memory, unannounced, and land once it lets go.
  ASSERT_EQ(writer.Exec("BEGIN IMMEDIATE"), SQLITE_OK);
  EXPECT_FALSE(s->SetInt("Gold", 2));
  {
    PrefsBatch batch(*s);
    s->SetInt("Fur", 3);
    EXPECT_FALSE(batch.Commit());
  }
  EXPECT_EQ(s->GetInt("Gold", 0), 2);
  PrefsWriteStatus st = s->WriteStatus();
  EXPECT_FALSE(st.failing) << "a moment's lock is not shown to the player";
  EXPECT_EQ(st.unsaved, 2u);
  EXPECT_EQ(st.failedCommits, 0u);
  ASSERT_EQ(writer.Exec("COMMIT"), SQLITE_OK);
  ASSERT_TRUE(TendUntil(*s, [&] { return s->WriteStatus().unsaved == 0; }));
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  EXPECT_EQ(s->WriteStatus().failedCommits, 0u);

  // A hold past the grace: a failed write like any other, with its reason and its retries.
  ASSERT_EQ(writer.Exec("BEGIN IMMEDIATE"), SQLITE_OK);
  EXPECT_FALSE(s->SetInt("Gold", 4));
  ASSERT_TRUE(TendUntil(*s, [&] { return s->WriteStatus().failing; }));
  st = s->WriteStatus();
  EXPECT_EQ(st.reason.find("the save file is busy"), 0u) << st.reason;
  EXPECT_GE(st.failedCommits, 1u);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "the save file is busy"));
  ASSERT_EQ(writer.Exec("ROLLBACK"), SQLITE_OK);
  ASSERT_TRUE(TendUntil(*s, [&] { return !s->WriteStatus().failing; }));
  EXPECT_TRUE(log.Contains(LogLevel::Info, "saving works again"));
  s->Close();
  auto again = Open();
  EXPECT_EQ(again->GetInt("Gold", 0), 4);
  EXPECT_EQ(again->GetInt("Fur", 0), 3);
}

struct JournalCase {
  const char* name;
  PrefsOpenOptions::Journal journal;
  bool logFiles;  // a -wal and a -shm beside the file while it is open
};

class PrefsJournalTest : public PrefsSharingTest, public ::testing::WithParamInterface<JournalCase> {};

TEST_P(PrefsJournalTest, EveryJournalKeepsValuesAndBatchesAndMakesOnlyItsOwnFiles) {
  PrefsOpenOptions options;
  options.journal = GetParam().journal;
  LogCapture log;
  {
    auto s = Open(options);
    ASSERT_TRUE(s->SetInt("Gold", 5));
    {
      PrefsBatch batch(*s);
      s->SetInt("Fur", 6);
      s->SetString("Name", "x");
    }
    EXPECT_EQ(Exists(m_file + "-wal"), GetParam().logFiles);
    EXPECT_EQ(Exists(m_file + "-shm"), GetParam().logFiles);
    const std::string journal = m_file + "-journal";
    EXPECT_TRUE(!Exists(journal) || std::filesystem::file_size(journal) == 0) << "a rollback journal lasts one commit";
  }
  EXPECT_EQ(log.Count(LogLevel::Warning), 0);
  auto s = Open(options);
  EXPECT_EQ(s->Dump(), (std::vector<PrefEntry>{
                           {"Fur", PrefKind::Int, "6"}, {"Gold", PrefKind::Int, "5"}, {"Name", PrefKind::Text, "x"}}));
}

INSTANTIATE_TEST_SUITE_P(Journals, PrefsJournalTest,
                         ::testing::Values(JournalCase{"Wal", PrefsOpenOptions::Journal::Wal, true},
                                           JournalCase{"Truncate", PrefsOpenOptions::Journal::Truncate, false},
                                           JournalCase{"Memory", PrefsOpenOptions::Journal::Memory, false}),
                         [](const auto& param) { return std::string(param.param.name); });

size_t ThreadsOfThisProcess() {
  size_t n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/task")) ++n;
  return n;
}

TEST_F(PrefsSharingTest, CheckpointsOnTheMainThreadRunFromTendWithoutAThread) {
  PrefsOpenOptions options;
  options.checkpointThread = false;
  const size_t threads = ThreadsOfThisProcess();
  auto s = Open(options);
  EXPECT_EQ(ThreadsOfThisProcess(), threads);
  for (int i = 0; i < 200; ++i) ASSERT_TRUE(s->SetInt("k", i));
  EXPECT_EQ(s->CheckpointsDone(), 0u) << "nothing runs between the main thread's calls";
  s->Tend();
  EXPECT_GE(s->CheckpointsDone(), 1u);
  EXPECT_GE(s->CheckpointedFrames(), 1u);
  // A long run keeps the log small with no thread at all.
  const std::string text(3000, 'y');
  for (int i = 0; i < 2000; ++i) {
    ASSERT_TRUE(s->SetString("t" + std::to_string(i % 30), text));
    s->Tend();
  }
  EXPECT_LT(WalBytes(m_file), 1u << 20);
  EXPECT_EQ(ThreadsOfThisProcess(), threads);
}

TEST_F(PrefsSharingTest, TheCallAfterCommitsComesOncePerTendAndAtCloseNeverForNothing) {
  int calls = 0;
  PrefsOpenOptions options;
  options.onCommitted = [&] { ++calls; };
  auto s = Open(options);
  s->Tend();
  EXPECT_EQ(calls, 0) << "nothing was written";
  s->SetInt("a", 1);
  s->SetInt("b", 2);
  {
    PrefsBatch batch(*s);
    s->SetInt("c", 3);
    s->Tend();  // inside a batch: nothing has reached the file yet
    EXPECT_EQ(calls, 0);
  }
  s->Tend();
  EXPECT_EQ(calls, 1) << "three commits, one call";
  s->Tend();
  EXPECT_EQ(calls, 1);
  s->SetInt("d", 4);
  s->Close();
  EXPECT_EQ(calls, 2) << "the last write came after the last Tend";
}

}  // namespace
}  // namespace ll
