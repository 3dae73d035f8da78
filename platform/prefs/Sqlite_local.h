// Private to platform/prefs: small helpers over the SQLite C API (owned statements, one-value
// queries, error texts). Each connection is used by one thread at a time.
#pragma once
#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace ll::prefs {

// A prepared statement, finalized on destruction.
class Stmt {
 public:
  Stmt() = default;
  ~Stmt() { Finalize(); }
  Stmt(const Stmt&) = delete;
  Stmt& operator=(const Stmt&) = delete;

  // Prepares `sql` on `db` (persistent); returns the SQLite result code.
  int Prepare(sqlite3* db, const char* sql);
  void Finalize();
  sqlite3_stmt* get() const { return m_stmt; }
  explicit operator bool() const { return m_stmt != nullptr; }

 private:
  sqlite3_stmt* m_stmt{nullptr};
};

// Resets a statement and clears its bindings when leaving scope, so that no read
// transaction stays open between calls (it would hold the checkpoint back).
class StmtScope {
 public:
  explicit StmtScope(sqlite3_stmt* s) : m_stmt(s) {}
  ~StmtScope() {
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
  }
  StmtScope(const StmtScope&) = delete;
  StmtScope& operator=(const StmtScope&) = delete;

 private:
  sqlite3_stmt* m_stmt;
};

// How long WaitBriefly waits; the handler's argument. Set `limit` before a call that may wait
// (the main connection waits kCommitWait for a commit, longer at close).
struct BusyWait {
  std::chrono::microseconds limit{std::chrono::seconds(1)};
  std::chrono::steady_clock::time_point since{};  // the handler's: when this wait began
};

// A busy handler (sqlite3_busy_handler) that sleeps 50 us per call and gives up after the
// BusyWait's limit (`arg`; a second when null): SQLITE_BUSY then reaches the caller.
int WaitBriefly(void* arg, int calls);

// Runs statements without results; returns the SQLite result code.
int Exec(sqlite3* db, const char* sql);
// The first column of the first row as integer / text; nothing (and `rc` set) on failure or
// when there is no row.
std::optional<int64_t> QueryInt(sqlite3* db, const char* sql, int& rc);
std::optional<std::string> QueryText(sqlite3* db, const char* sql, int& rc);

// "SQLITE_CORRUPT (11): database disk image is malformed"; uses the connection's message
// when it has one for this code.
std::string ErrorText(sqlite3* db, int rc);
// True for the codes that mean the file itself is damaged (SQLITE_CORRUPT, SQLITE_NOTADB).
bool IsDamageCode(int rc);

}  // namespace ll::prefs
