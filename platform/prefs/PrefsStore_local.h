// Private to platform/prefs: the state behind a PrefsStore and the opening steps shared by
// PrefsStore.cpp (reads and writes) and PrefsOpen.cpp (lock, checks, move-aside).
#pragma once
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "platform/prefs/Checkpointer_local.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/Sqlite_local.h"
#include "platform/prefs/StoreFile_local.h"

namespace ll {

// Marks the file as ours (application_id "LLPF"); its layout is its user_version
// (kPrefsLayout, PrefsLayoutStep).
inline constexpr int32_t kPrefsApplicationId = 0x4C4C5046;

// A value written but not yet in the file: inside an open batch, or kept after a failed commit.
struct PendingValue {
  bool erased{false};  // DeleteKey: the key reads absent
  PrefKind kind{PrefKind::Int};
  int32_t i{0};
  float f{0.f};
  std::string text;
};

struct PrefsStore::Impl {
  using SteadyClock = std::chrono::steady_clock;
  // Back-off between retries of a failed commit: doubles from the first to the last.
  static constexpr std::chrono::milliseconds kFirstRetry{250};
  static constexpr std::chrono::milliseconds kLastRetry{8000};

  std::string path;
  PrefsOpenOptions options;
  bool memory{false};
  bool wal{false};    // journal is WAL (file stores); the worker runs then
  bool noShm{false};  // opened without the -shm index (no room on the disk for it): exclusive
  // A memory store standing in for a file that could not be read (PrefsStore::Unsaved):
  // nothing it holds is ever saved.
  bool unsaved{false};
  sqlite3* db{nullptr};      // nullptr once closed
  prefs::BusyWait busyWait;  // the main connection's busy handler (kCommitWait in commits)
  prefs::FileLock lock;
  prefs::Stmt get, upsert, erase, eraseAll, dump;
  std::unique_ptr<prefs::Checkpointer> worker;

  // Writes not yet committed, by key; `wipe` is a DeleteAll that comes before all of them.
  std::map<std::string, PendingValue, std::less<>> pending;
  bool wipe{false};
  int batchDepth{0};
  // Keys already reported as holding a malformed value: one line per key, however often read.
  mutable std::set<std::string, std::less<>> malformedWarned;
  // Failed commits: the waiting values are retried from `nextRetry` on.
  bool failing{false};
  // The waiting values failed on a busy file only, for less than kBusyGrace: retried soon,
  // not shown, not counted.
  bool quietBusy{false};
  std::optional<SteadyClock::time_point> busySince;
  // Writes committed since onCommitted was last called.
  bool committedSinceNotify{false};
  std::string failReason;
  std::string hostFailure;  // SetHostFailure: where the host keeps the file refuses it
  uint64_t failedCommits{0};
  size_t lostAtClose{0};
  SteadyClock::time_point nextRetry{};
  std::chrono::milliseconds backoff{kFirstRetry};
  // The file can vanish under an open connection (its folder removed): writes would then go
  // to a file nobody will read again. Checked every kFileCheck from Tend().
  static constexpr std::chrono::milliseconds kFileCheck{250};
  SteadyClock::time_point nextFileCheck{};
  bool fileGone{false};
  // Reattach copied everything this connection held into a new file at the same path.
  bool handedOver{false};

  Impl() = default;
  ~Impl() { Close(); }
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  // Finalizes the statements and closes the connection without a final checkpoint (used for
  // a file that is about to be moved aside, and by Close after its checkpoint).
  void CloseDb();
  // The orderly end: worker stopped, final checkpoint, connection closed, lock released.
  void Close();
  // Starts the checkpoint worker, or falls back to SQLite's automatic checkpoints (a rare
  // stall in a write, but a bounded log) when no worker can run.
  void StartWorker();
  // Main thread, after a write: logs the worker's lines and falls back if it gave up.
  void TendWorker();
  // True when something waits to be committed.
  bool HasPending() const { return wipe || !pending.empty(); }
  // Commits every waiting value in one transaction (nothing while a batch is open); false
  // when the commit failed (the values stay, the failure is recorded and logged once).
  // `force` ignores the back-off (Close).
  bool Flush(bool force);
  // Records a failed commit (`what` names it for the log line) and schedules the retry.
  void NoteFailure(int rc, int sysErrno, const std::string& what);
  // A commit landed: the file is written, and onCommitted is due.
  void NoteCommitted();
  // Calls onCommitted when commits landed since its last call.
  void NotifyCommitted();
};

}  // namespace ll
