/*
 * Wraps SQLite calls so that result codes reach the caller unchanged and can be put into words
 * later. QueryInt and QueryText share QueryFirst, which prepares, steps once and finalizes within
 * one call, while Stmt keeps a statement for repeated use. ErrorText reads the connection's last
 * error, so it must run before another call on that connection replaces it.
 */
#include <chrono>
#include <thread>

#include "platform/core/Format.h"
#include "platform/prefs/Sqlite_local.h"

namespace ll::prefs {

int WaitBriefly(void* arg, int calls) {
  static constexpr std::chrono::microseconds kStep{50};
  const auto now = std::chrono::steady_clock::now();
  if (auto* wait = static_cast<BusyWait*>(arg)) {
    // SQLite counts from 0 for each new wait, so the clock restarts here and one BusyWait serves
    // many waits. Without one, the count stands in for the clock: 1000000 / 50 gives 20000 sleeps,
    // at least a second.
    if (calls == 0) wait->since = now;
    if (now - wait->since >= wait->limit) return 0;
  } else if (calls >= 1000000 / kStep.count()) {
    return 0;
  }
  std::this_thread::sleep_for(kStep);
  return 1;
}

int Stmt::Prepare(sqlite3* db, const char* sql) {
  Finalize();
  return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &m_stmt, nullptr);
}

void Stmt::Finalize() {
  if (m_stmt) sqlite3_finalize(m_stmt);
  m_stmt = nullptr;
}

int Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

namespace {
// Steps the first row of `sql`; `rc` is SQLITE_ROW when a row is there.
template <typename F>
auto QueryFirst(sqlite3* db, const char* sql, int& rc, F read) -> decltype(read(nullptr)) {
  sqlite3_stmt* s = nullptr;
  rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
  if (rc != SQLITE_OK) return std::nullopt;
  // With no row, rc ends as SQLITE_DONE, which tells an empty result from a failure.
  rc = sqlite3_step(s);
  decltype(read(nullptr)) out = std::nullopt;
  if (rc == SQLITE_ROW) out = read(s);
  sqlite3_finalize(s);
  return out;
}
}  // namespace

std::optional<int64_t> QueryInt(sqlite3* db, const char* sql, int& rc) {
  return QueryFirst(db, sql, rc, [](sqlite3_stmt* s) -> std::optional<int64_t> {
    return static_cast<int64_t>(sqlite3_column_int64(s, 0));
  });
}

std::optional<std::string> QueryText(sqlite3* db, const char* sql, int& rc) {
  return QueryFirst(db, sql, rc, [](sqlite3_stmt* s) -> std::optional<std::string> {
    // The text is fetched before its length, since fetching may convert the column to UTF-8 and
    // change the byte count. A NULL column gives an empty string, not nothing.
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    return std::string(t ? t : "", static_cast<size_t>(sqlite3_column_bytes(s, 0)));
  });
}

std::string ErrorText(sqlite3* db, int rc) {
  std::string text = sqlite3_errstr(rc);
  if (db && sqlite3_extended_errcode(db) == rc) text = sqlite3_errmsg(db);
  const char* name = "SQLITE_ERROR";
  // The low byte is the primary code: 522 & 0xff is 10, SQLITE_IOERR, while the number printed
  // stays 522.
  switch (rc & 0xff) {
    case SQLITE_CORRUPT:
      name = "SQLITE_CORRUPT";
      break;
    case SQLITE_NOTADB:
      name = "SQLITE_NOTADB";
      break;
    case SQLITE_BUSY:
      name = "SQLITE_BUSY";
      break;
    case SQLITE_LOCKED:
      name = "SQLITE_LOCKED";
      break;
    case SQLITE_IOERR:
      name = "SQLITE_IOERR";
      break;
    case SQLITE_FULL:
      name = "SQLITE_FULL";
      break;
    case SQLITE_CANTOPEN:
      name = "SQLITE_CANTOPEN";
      break;
    case SQLITE_READONLY:
      name = "SQLITE_READONLY";
      break;
    case SQLITE_NOMEM:
      name = "SQLITE_NOMEM";
      break;
    case SQLITE_PERM:
      name = "SQLITE_PERM";
      break;
    case SQLITE_CONSTRAINT:
      name = "SQLITE_CONSTRAINT";
      break;
    case SQLITE_MISUSE:
      name = "SQLITE_MISUSE";
      break;
    default:
      break;
  }
  return Format("{0} ({1}): {2}", name, rc, text);
}

bool IsDamageCode(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

}  // namespace ll::prefs
