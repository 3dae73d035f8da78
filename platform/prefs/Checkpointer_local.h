// Private to platform/prefs: the checkpoint worker. It owns a second connection to the store
// file and runs a passive checkpoint after a burst of writes or a quiet interval, so the writer
// never pays for a checkpoint. A passive checkpoint in WAL mode takes no lock the writer waits
// for. The jobs run on a thread of their own, or, where the build has no threads
// (kPrefsThreads) or the store was opened so, on the main thread from Pump() (PrefsStore::Tend).
//
// Two traps it avoids: a connection that has not read the file yet does not know it is in
// WAL mode, and its checkpoint returns SQLITE_OK having done nothing (log and copied counts
// -1); so the worker reads once first and checks the counts of every checkpoint. And a passive
// checkpoint cannot restart the log while the writer keeps appending: when the log still holds
// more than kRestartFrames after one that copied all of it, the worker runs a restarting
// checkpoint (a truncating one when the file has grown past kTruncateBytes), so the next write
// starts the log over.
//
// The restarting checkpoint takes the writer's lock. It is run with no busy handler, so it
// never waits with that lock held: not for the game's writer, and not for a reader of another
// process that holds an old snapshot (a database browser with a transaction open). While such
// a reader holds, the passive checkpoint copies less than the log holds and no restart is
// tried at all; the log grows until the reader lets go, then the next round copies the rest
// and truncates it.
//
// Threads: the constructor, NoteWrite, Pump, DrainLog and Stop run on the main thread; on a
// worker thread everything else runs there. The worker never logs directly (the log is
// main-thread only): it queues its lines and the main thread writes them in DrainLog.
#pragma once
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace ll::prefs {

class Checkpointer {
 public:
  // A checkpoint runs when this many writes are pending, or after `interval` with any pending.
  static constexpr uint32_t kWriteBurst = 64;
  static constexpr std::chrono::milliseconds kInterval{250};
  // Log frames (a page each, about 4 KB) above which a passive checkpoint is followed by a
  // restarting one, so the log stays well under 1 MB.
  static constexpr int kRestartFrames = 96;
  // A log file larger than this (grown while a reader held it back) is truncated to nothing
  // by the restarting checkpoint instead of being reused. The game's connection has no
  // journal_size_limit while the worker runs: the writer would cut the file down itself when
  // it starts the log over, on the main thread, which for a log a reader let grow to many
  // megabytes is a long stall. Without a worker this is its journal_size_limit.
  static constexpr int64_t kTruncateBytes = int64_t{512} * 1024;
  // A log file larger than this is restarted even when the game never leaves a quiet moment.
  static constexpr int64_t kForceBytes = int64_t{1024} * 1024;
  // A busy file is retried quietly for this many rounds in a row before it is reported.
  static constexpr int kBusyRoundsBeforeWarning = 20;

  // Where the jobs run: a thread of their own, or the main thread inside Pump().
  enum class Runs { OnThread, OnMainThread };

  // A worker for the store file at `path` (already in WAL mode); Start() runs it.
  Checkpointer(std::string path, Runs runs) : m_path(std::move(path)), m_runs(runs) {}
  ~Checkpointer();
  Checkpointer(const Checkpointer&) = delete;
  Checkpointer& operator=(const Checkpointer&) = delete;

  // Main thread, after every committed write: counts it and wakes the worker after a burst.
  void NoteWrite() {
    if (m_pending.fetch_add(1, std::memory_order_relaxed) + 1 == kWriteBurst) m_wake.notify_one();
  }
  // Main thread: writes the worker's queued warning lines to the log.
  void DrainLog() {
    if (m_hasLog.load(std::memory_order_acquire)) DrainLogSlow();
  }
  // Main thread: starts the thread; false (with `error`) when the system gives no thread.
  // With Runs::OnMainThread nothing starts: Pump() does the work.
  bool Start(std::string& error);
  // Main thread, once a frame: with Runs::OnMainThread, runs a round when one is due (a burst
  // of writes, or the interval with any pending); nothing otherwise.
  void Pump();
  // Main thread: stops and joins the worker (idempotent), then drains its log.
  void Stop();
  uint64_t Done() const { return m_done.load(std::memory_order_relaxed); }
  // Log frames copied into the file by the worker's checkpoints.
  uint64_t Frames() const { return m_frames.load(std::memory_order_relaxed); }
  // True once the worker has ended on its own (it could not open the file): nothing
  // checkpoints the log any more until the store falls back to automatic checkpoints.
  bool GaveUp() const { return m_gaveUp.load(std::memory_order_acquire); }

 private:
  void Run();
  // Opens the worker's connection and reads once (and deletes the last game's finished log);
  // false, a queued line and GaveUp() when it cannot.
  bool OpenConnection();
  // One checkpoint round on the worker's connection; false when it failed (queued line).
  bool Checkpoint();
  // The restarting (or truncating) checkpoint after a passive one copied the whole log; the
  // counts are updated by the passive rounds it adds and by the restart. True once restarted.
  bool Restart(bool truncate, bool force, int& logFrames, int& copied, int& moved);
  void Queue(std::string line);
  void DrainLogSlow();

  std::string m_path;
  Runs m_runs;
  sqlite3* m_db{nullptr};                               // the worker's connection (its thread's, or the main thread's)
  std::chrono::steady_clock::time_point m_lastRound{};  // Runs::OnMainThread: the last round
  std::atomic<uint32_t> m_pending{0};
  std::atomic<uint64_t> m_done{0};
  std::atomic<uint64_t> m_frames{0};
  int m_lastCopied{0};  // worker only: the copied count of the last checkpoint of this log
  std::atomic<bool> m_hasLog{false};
  std::atomic<bool> m_gaveUp{false};
  std::mutex m_mutex;  // guards m_stop and m_log
  std::condition_variable m_wake;
  bool m_stop{false};
  std::vector<std::string> m_log;
  std::string m_lastQueued;  // worker only: suppresses repeats of the same failure
  int m_busyRounds = 0;      // worker only: rounds in a row that found the file busy
  std::thread m_thread;
};

}  // namespace ll::prefs
