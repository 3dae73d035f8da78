#include <unistd.h>

#include <algorithm>
#include <system_error>
#include <utility>

#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/core/Threads.h"
#include "platform/prefs/Checkpointer_local.h"
#include "platform/prefs/Sqlite_local.h"
#include "platform/prefs/StoreFile_local.h"

namespace ll::prefs {

bool Checkpointer::Start(std::string& error) {
  if constexpr (!kHaveThreads) {
    error = "this build runs on one thread";
    return false;
  }
  // std::thread reports a refused thread by throwing; the store carries on without a worker.
  try {
    m_thread = std::thread([this] { Run(); });
  } catch (const std::system_error& e) {
    error = e.what();
    return false;
  }
  return true;
}

Checkpointer::~Checkpointer() { Stop(); }

void Checkpointer::Stop() {
  {
    std::lock_guard<std::mutex> lk(m_mutex);
    m_stop = true;
  }
  m_wake.notify_one();
  if (m_thread.joinable()) m_thread.join();
  DrainLog();
}

void Checkpointer::Queue(std::string line) {
  if (line == m_lastQueued) return;
  m_lastQueued = line;
  std::lock_guard<std::mutex> lk(m_mutex);
  m_log.push_back(std::move(line));
  m_hasLog.store(true, std::memory_order_release);
}

void Checkpointer::DrainLogSlow() {
  std::vector<std::string> lines;
  {
    std::lock_guard<std::mutex> lk(m_mutex);
    lines.swap(m_log);
    m_hasLog.store(false, std::memory_order_release);
  }
  for (const std::string& l : lines) LogWarning(l);
}

namespace {
// Reads the file once, so the connection sees the WAL mode (and the current log).
int ReadOnce(sqlite3* db) {
  int rc = SQLITE_OK;
  auto n = QueryInt(db, "SELECT count(*) FROM sqlite_schema", rc);
  return n ? SQLITE_OK : rc;
}
}  // namespace

bool Checkpointer::Checkpoint(sqlite3* db) {
  int logFrames = -1, copied = -1;
  int rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copied);
  if (rc == SQLITE_OK && logFrames < 0) {
    // The connection lost sight of the log (or never had it): read, then try again.
    rc = ReadOnce(db);
    if (rc == SQLITE_OK) rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copied);
  }
  if (rc == SQLITE_OK && logFrames > kRestartFrames) {
    // The writer kept the log from starting over; wait for it once, briefly.
    int restartLog = -1, restartCopied = -1;
    int r2 = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_RESTART, &restartLog, &restartCopied);
    if (r2 == SQLITE_OK) {
      logFrames = restartLog;
      copied = restartCopied;
    } else if ((r2 & 0xff) != SQLITE_BUSY) {
      rc = r2;
    }
  }
  if ((rc & 0xff) == SQLITE_BUSY && ++m_busyRounds < kBusyRoundsBeforeWarning) {
    // The game's own connection held the file for a moment (a commit, the log starting over):
    // the next round copies what this one could not. Only a lock that never lets go is news.
    m_pending.fetch_add(1, std::memory_order_relaxed);
    return false;
  }
  if (rc != SQLITE_OK) {
    Queue(Format("preference store {0}: background checkpoint failed: {1}", m_path, ErrorText(db, rc)));
    return false;
  }
  m_busyRounds = 0;
  if (logFrames < 0) {
    Queue(Format("preference store {0}: background checkpoint found no log to copy (the file is not in WAL mode)",
                 m_path));
    return false;
  }
  // `copied` counts from the start of the current log; a smaller value means it started over.
  const int moved = copied >= m_lastCopied ? copied - m_lastCopied : copied;
  m_lastCopied = copied;
  m_frames.fetch_add(static_cast<uint64_t>(std::max(moved, 0)), std::memory_order_relaxed);
  m_done.fetch_add(1, std::memory_order_relaxed);
  m_lastQueued.clear();
  return true;
}

void Checkpointer::Run() {
  {
    std::lock_guard<std::mutex> lk(m_mutex);
    if (m_stop) return;  // closed before the worker got going
  }
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(m_path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_extended_result_codes(db, 1);
    // This connection must never be the one that checkpoints on close: the main connection
    // runs the final checkpoint itself.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_handler(db, WaitBriefly, nullptr);
    rc = ReadOnce(db);
  }
  if (rc != SQLITE_OK) {
    Queue(
        Format("preference store {0}: the checkpoint worker cannot open it ({1}); checkpoints "
               "are automatic from now on",
               m_path, ErrorText(db, rc)));
    sqlite3_close(db);
    m_gaveUp.store(true, std::memory_order_release);
    return;
  }

  // The log the last game finished with (see RetireLog), deleted here, off the main thread.
  ::unlink(RetiredLogPath(m_path).c_str());

  std::unique_lock<std::mutex> lk(m_mutex);
  while (!m_stop) {
    // A wake-up lost between the predicate check and the wait costs at most one interval.
    m_wake.wait_for(lk, kInterval, [&] { return m_stop || m_pending.load(std::memory_order_relaxed) >= kWriteBurst; });
    if (m_stop) break;
    if (m_pending.exchange(0, std::memory_order_relaxed) == 0) continue;
    lk.unlock();
    Checkpoint(db);
    lk.lock();
  }
  lk.unlock();
  sqlite3_close(db);
}

}  // namespace ll::prefs
