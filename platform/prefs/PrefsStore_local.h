// Private to platform/prefs: the state behind a PrefsStore and the opening steps shared by
// PrefsStore.cpp (reads and writes) and PrefsOpen.cpp (lock, checks, move-aside).
#pragma once
#include <memory>
#include <string>

#include "platform/prefs/Checkpointer_local.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/Sqlite_local.h"
#include "platform/prefs/StoreFile_local.h"

namespace ll {

// Marks the file as ours (application_id "LLPF") and its layout version (user_version).
inline constexpr int32_t kPrefsApplicationId = 0x4C4C5046;
inline constexpr int32_t kPrefsSchemaVersion = 1;

struct PrefsStore::Impl {
  std::string path;
  bool memory{false};
  bool wal{false};       // journal is WAL (file stores); the worker runs then
  sqlite3* db{nullptr};  // nullptr once closed
  prefs::FileLock lock;
  prefs::Stmt get, upsert, erase, eraseAll, dump;
  std::unique_ptr<prefs::Checkpointer> worker;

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
};

}  // namespace ll
