#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/prefs/Checkpointer_local.h"
#include "platform/prefs/Sqlite_local.h"
#include "platform/prefs/StoreFile_local.h"

namespace ll::prefs {

bool Checkpointer::Start(std::string& error) {
  if (m_runs == Runs::OnMainThread) {
    m_lastRound = std::chrono::steady_clock::now();
    return true;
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

void Checkpointer::Pump() {
  if (m_runs != Runs::OnMainThread || m_gaveUp.load(std::memory_order_relaxed)) return;
  const auto now = std::chrono::steady_clock::now();
  const uint32_t pending = m_pending.load(std::memory_order_relaxed);
  if (pending == 0 || (pending < kWriteBurst && now - m_lastRound < kInterval)) return;
  m_lastRound = now;
  if (!m_db && !OpenConnection()) return;
  m_pending.store(0, std::memory_order_relaxed);
  Checkpoint();
}

Checkpointer::~Checkpointer() { Stop(); }

void Checkpointer::Stop() {
  {
    std::lock_guard<std::mutex> lk(m_mutex);
    m_stop = true;
  }
  m_wake.notify_one();
  if (m_thread.joinable()) m_thread.join();
  if (m_db) sqlite3_close(m_db);  // the main thread's connection (Runs::OnMainThread)
  m_db = nullptr;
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

bool Checkpointer::Restart(bool truncate, bool force, int& logFrames, int& copied, int& moved) {
  // The restart takes the writer's lock, with no busy handler: only when it is free, and with
  // it held nothing waits, neither for the game's writer nor for a reader that has not let go
  // (a busy file gives up at once). It is tried only right after a passive round that copied
  // the whole log with no commit of the game meanwhile, so it has nothing to copy and sync
  // while it holds the lock. A few tries a moment apart (holding nothing) find such a gap in
  // a game that writes a lot; else the next round tries again.
  // A log past kForceBytes (a game writing faster than any gap shows) is restarted at the last
  // try whatever came meanwhile: the copy of those few frames holds the lock for a moment, and
  // a commit of the game that finds it taken waits in memory for its retry.
  static constexpr int kTries = 4;
  static constexpr std::chrono::microseconds kGap{250};
  for (int i = 0; i < kTries; ++i) {
    const uint32_t before = m_pending.load(std::memory_order_relaxed);
    if (i > 0) {
      std::this_thread::sleep_for(kGap);
      int log = -1, again = -1;
      if (sqlite3_wal_checkpoint_v2(m_db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &log, &again) != SQLITE_OK) return false;
      moved += again >= copied ? again - copied : again;
      logFrames = log;
      copied = again;
      if (copied != logFrames) return false;  // a reader holds an older snapshot now
    }
    const bool last = i == kTries - 1;
    if (!(force && last)) {
      if (i == 0 && before != 0) continue;  // commits came during the round's copy
      if (m_pending.load(std::memory_order_relaxed) != before) continue;
    }
    sqlite3_busy_handler(m_db, nullptr, nullptr);
    int restartLog = -1, restartCopied = -1;
    const int rc = sqlite3_wal_checkpoint_v2(
        m_db, nullptr, truncate ? SQLITE_CHECKPOINT_TRUNCATE : SQLITE_CHECKPOINT_RESTART, &restartLog, &restartCopied);
    sqlite3_busy_handler(m_db, WaitBriefly, nullptr);
    if (rc == SQLITE_OK) {
      // Frames a commit slipped in before the lock was taken; a truncated log counts from 0.
      moved += std::max(restartCopied - copied, 0);
      logFrames = restartLog;
      copied = restartCopied;
      return true;
    }
    if ((rc & 0xff) != SQLITE_BUSY) return false;
  }
  return false;
}

bool Checkpointer::Checkpoint() {
  sqlite3* db = m_db;
  int logFrames = -1, copied = -1;
  int rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copied);
  if (rc == SQLITE_OK && logFrames < 0) {
    // The connection lost sight of the log (or never had it): read, then try again.
    rc = ReadOnce(db);
    if (rc == SQLITE_OK) rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copied);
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
  int moved = copied >= m_lastCopied ? copied - m_lastCopied : copied;
  m_lastCopied = copied;
  // Only a log that is all in the file is restarted: then no reader holds an older snapshot.
  if (logFrames > 0 && copied == logFrames) {
    std::error_code ec;
    const auto bytes = std::filesystem::file_size(m_path + "-wal", ec);
    const bool grown = !ec && bytes > static_cast<uintmax_t>(kTruncateBytes);
    if (grown || logFrames > kRestartFrames) {
      Restart(grown, !ec && bytes > static_cast<uintmax_t>(kForceBytes), logFrames, copied, moved);
      m_lastCopied = copied;
    }
  }
  m_frames.fetch_add(static_cast<uint64_t>(std::max(moved, 0)), std::memory_order_relaxed);
  m_done.fetch_add(1, std::memory_order_relaxed);
  m_lastQueued.clear();
  return true;
}

bool Checkpointer::OpenConnection() {
  int rc = sqlite3_open_v2(m_path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_extended_result_codes(m_db, 1);
    // This connection must never be the one that checkpoints on close: the main connection
    // runs the final checkpoint itself.
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_handler(m_db, WaitBriefly, nullptr);
    rc = ReadOnce(m_db);
  }
  if (rc != SQLITE_OK) {
    Queue(
        Format("preference store {0}: the checkpoint worker cannot open it ({1}); checkpoints "
               "are automatic from now on",
               m_path, ErrorText(m_db, rc)));
    sqlite3_close(m_db);
    m_db = nullptr;
    m_gaveUp.store(true, std::memory_order_release);
    return false;
  }
  // The log the last game finished with (see RetireLog), deleted here, off the write path.
  ::unlink(RetiredLogPath(m_path).c_str());
  return true;
}

void Checkpointer::Run() {
  {
    std::lock_guard<std::mutex> lk(m_mutex);
    if (m_stop) return;  // closed before the worker got going
  }
  if (!OpenConnection()) return;

  std::unique_lock<std::mutex> lk(m_mutex);
  while (!m_stop) {
    // A wake-up lost between the predicate check and the wait costs at most one interval.
    m_wake.wait_for(lk, kInterval, [&] { return m_stop || m_pending.load(std::memory_order_relaxed) >= kWriteBurst; });
    if (m_stop) break;
    if (m_pending.exchange(0, std::memory_order_relaxed) == 0) continue;
    lk.unlock();
    Checkpoint();
    lk.lock();
  }
  lk.unlock();
  sqlite3_close(m_db);
  m_db = nullptr;
}

}  // namespace ll::prefs
