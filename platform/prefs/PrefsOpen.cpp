// Opening and closing a preference store.
// Index: DefaultPrefsPath, the file checks (Attempt, CheckFile, InitSchema, Configure,
//        PrepareAll, OpenDb), PrefsStore::Open, Impl::CloseDb / Impl::Close.
#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <utility>

#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/prefs/PrefsStore_local.h"

namespace ll {

namespace {
// The per-user store path, or empty text and `why`.
std::string ResolveDefaultPath(std::string& why) {
  char* dir = SDL_GetPrefPath(kPrefsOrg, kPrefsApp);
  if (!dir) {
    why = Format(
        "the platform gives no per-user folder for the preference store ({0}); choose a file with "
        "--prefs PATH",
        SDL_GetError());
    return {};
  }
  std::string path = std::string(dir) + kPrefsFile;
  SDL_free(dir);
  return path;
}
}  // namespace

std::string DefaultPrefsPath() {
  std::string why;
  std::string path = ResolveDefaultPath(why);
  if (path.empty()) LogError(why);
  return path;
}

namespace {
using prefs::ErrorText;
using prefs::IsDamageCode;

// The outcome of one try at opening the database file.
struct Attempt {
  enum class Verdict { Ok, Damaged, Failed } verdict{Verdict::Ok};
  std::string why;     // for Damaged and Failed
  bool noRoom{false};  // Failed because the disk has no room (for the -shm index, the log, the table)
};

// True when `rc` (with the system's errno) says that the disk has no room for what SQLite
// needed to write, even to read the file (its -shm index).
bool IsNoRoom(int rc, int sysErrno) {
  if ((rc & 0xff) == SQLITE_FULL || rc == SQLITE_IOERR_SHMSIZE) return true;
  return (rc & 0xff) == SQLITE_IOERR && (sysErrno == ENOSPC || sysErrno == EDQUOT || sysErrno == EFBIG);
}

Attempt Fail(sqlite3* db, int rc, std::string_view what) {
  const int sysErrno = db ? sqlite3_system_errno(db) : 0;
  Attempt a;
  a.verdict = IsDamageCode(rc) ? Attempt::Verdict::Damaged : Attempt::Verdict::Failed;
  a.why = Format("{0}: {1}", what, ErrorText(db, rc));
  a.noRoom = a.verdict == Attempt::Verdict::Failed && IsNoRoom(rc, sysErrno);
  return a;
}
Attempt Damaged(std::string why) { return Attempt{Attempt::Verdict::Damaged, std::move(why)}; }
Attempt Failed(std::string why) { return Attempt{Attempt::Verdict::Failed, std::move(why)}; }

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs("
    "key TEXT PRIMARY KEY NOT NULL, "
    "kind INTEGER NOT NULL CHECK(kind IN (0, 1, 2)), "
    "value) WITHOUT ROWID";

// Runs the layout steps after layout `from` up to the options' layout inside the open
// transaction and sets user_version; empty text, or why it could not.
std::string RunLayoutSteps(sqlite3* db, int64_t from, const PrefsOpenOptions& o) {
  for (int64_t v = from + 1; v <= o.layout; ++v) {
    auto step =
        std::find_if(o.layoutSteps.begin(), o.layoutSteps.end(), [&](const PrefsLayoutStep& st) { return st.to == v; });
    if (step == o.layoutSteps.end()) return Format("this build has no step from layout {0} to {1}", v - 1, v);
    if (int rc = prefs::Exec(db, step->sql.c_str()); rc != SQLITE_OK)
      return Format("the step to layout {0} failed: {1}", v, ErrorText(db, rc));
  }
  if (int rc = prefs::Exec(db, Format("PRAGMA user_version = {0}", o.layout).c_str()); rc != SQLITE_OK)
    return Format("cannot mark layout {0}: {1}", o.layout, ErrorText(db, rc));
  return {};
}

// Ends the transaction of a layout change: committed when `why` is empty, else rolled back.
Attempt EndLayoutChange(sqlite3* db, const std::string& why, const char* what) {
  if (why.empty()) {
    if (int rc = prefs::Exec(db, "COMMIT"); rc != SQLITE_OK) {
      Attempt a = Fail(db, rc, what);
      prefs::Exec(db, "ROLLBACK");
      return a;
    }
    return {};
  }
  prefs::Exec(db, "ROLLBACK");
  return Failed(Format("{0}: {1}", what, why));
}

// Creates the table and marks the file in one transaction (then brings it to the options'
// layout), so a crash leaves either an unmarked empty file or a complete one.
Attempt InitSchema(sqlite3* db, const PrefsOpenOptions& o) {
  std::string sql = Format("BEGIN IMMEDIATE; {0}; PRAGMA application_id = {1}; PRAGMA user_version = 1;", kCreateTable,
                           kPrefsApplicationId);
  int rc = prefs::Exec(db, sql.c_str());
  if (rc != SQLITE_OK) {
    Attempt a = Fail(db, rc, "cannot create the table");
    prefs::Exec(db, "ROLLBACK");
    return a;
  }
  return EndLayoutChange(db, RunLayoutSteps(db, 1, o), "cannot create the table");
}

// Brings a file of layout `from` to the options' layout, in one transaction.
Attempt Migrate(sqlite3* db, int64_t from, const PrefsOpenOptions& o) {
  int rc = prefs::Exec(db, "BEGIN IMMEDIATE");
  if (rc != SQLITE_OK) return Fail(db, rc, "cannot change its layout");
  Attempt a = EndLayoutChange(db, RunLayoutSteps(db, from, o),
                              Format("cannot bring its layout {0} to {1}", from, o.layout).c_str());
  if (a.verdict == Attempt::Verdict::Ok) {
    LogInfo(Format("preference store {0}: layout {1} brought to {2}", sqlite3_db_filename(db, "main"), from, o.layout));
  }
  return a;
}

// Reads the file's marks and integrity; creates the layout in a new (empty) file and brings an
// older one to the options' layout.
Attempt CheckFile(sqlite3* db, const PrefsOpenOptions& o) {
  int rc = SQLITE_OK;
  auto appId = prefs::QueryInt(db, "PRAGMA application_id", rc);
  if (!appId) return Fail(db, rc, "cannot read the header");
  auto check = prefs::QueryText(db, "PRAGMA quick_check(1)", rc);
  if (!check) return Fail(db, rc, "quick_check failed");
  if (*check != "ok") {
    std::string oneLine = *check;  // quick_check reports on several lines
    for (size_t p = oneLine.find('\n'); p != std::string::npos; p = oneLine.find('\n', p)) oneLine.replace(p, 1, "; ");
    return Damaged("quick_check: " + oneLine);
  }
  auto version = prefs::QueryInt(db, "PRAGMA user_version", rc);
  if (!version) return Fail(db, rc, "cannot read user_version");
  auto objects = prefs::QueryInt(db, "SELECT count(*) FROM sqlite_schema", rc);
  if (!objects) return Fail(db, rc, "cannot read the schema");

  if (*appId == 0 && *objects == 0) return InitSchema(db, o);  // new or never initialised
  if (*appId != kPrefsApplicationId)
    return Damaged(Format("application_id is {0}, not {1}: not a preference store", *appId, kPrefsApplicationId));
  if (*version > o.layout) {
    return Failed(Format("it was written by a newer version of the game (layout {0}, this build reads up to {1})",
                         *version, o.layout));
  }
  if (*version < 1) return InitSchema(db, o);  // marked, layout unfinished
  if (*version < o.layout) return Migrate(db, *version, o);
  return {};
}

// Journal, durability and checkpoint settings (PrefsOpenOptions). A memory store keeps its
// memory journal.
Attempt Configure(PrefsStore::Impl& s) {
  using Journal = PrefsOpenOptions::Journal;
  const Journal journal = s.memory ? Journal::Memory : s.options.journal;
  if (!s.memory) {
    const char* wanted = journal == Journal::Wal ? "wal" : journal == Journal::Truncate ? "truncate" : "memory";
    int rc = SQLITE_OK;
    auto mode = prefs::QueryText(s.db, Format("PRAGMA journal_mode = {0}", wanted).c_str(), rc);
    if (!mode) return Fail(s.db, rc, Format("cannot set the {0} journal", wanted));
    s.wal = ToLower(*mode) == "wal";
    if (ToLower(*mode) != wanted) {
      LogWarning(
          Format("preference store {0}: {1} journal not available (journal is {2}); writes stay "
                 "durable but slower",
                 s.path, wanted, *mode));
    }
  }
  const std::string sql =
      Format("PRAGMA synchronous = {0}; PRAGMA wal_autocheckpoint = 0; PRAGMA journal_size_limit = {1};",
             s.wal ? "NORMAL" : "FULL", s.wal ? int64_t{-1} : prefs::Checkpointer::kTruncateBytes);
  int rc = prefs::Exec(s.db, sql.c_str());
  if (rc != SQLITE_OK) return Fail(s.db, rc, "cannot configure the connection");
  return {};
}

Attempt PrepareAll(PrefsStore::Impl& s) {
  struct Item {
    prefs::Stmt* stmt;
    const char* sql;
  };
  const Item items[] = {
      {&s.get, "SELECT kind, value FROM prefs WHERE key = ?1"},
      {&s.upsert,
       "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
       "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value"},
      {&s.erase, "DELETE FROM prefs WHERE key = ?1"},
      {&s.eraseAll, "DELETE FROM prefs"},
      {&s.dump, "SELECT key, kind, value FROM prefs ORDER BY key"},
  };
  for (const Item& it : items) {
    int rc = it.stmt->Prepare(s.db, it.sql);
    // Our marks with a missing or different table: the file is not what it claims.
    if (rc != SQLITE_OK) return Damaged(Format("the table does not match: {0}", ErrorText(s.db, rc)));
  }
  return {};
}

// Opens s.path into s.db and makes it ready; on any verdict but Ok, s.db is closed again.
Attempt OpenDb(PrefsStore::Impl& s) {
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  int rc = sqlite3_open_v2(s.path.c_str(), &s.db, flags, nullptr);
  if (rc != SQLITE_OK) {
    Attempt a = Fail(s.db, rc, "cannot open");
    s.CloseDb();
    return a;
  }
  sqlite3_extended_result_codes(s.db, 1);
  // Until the file has passed its checks, closing must not checkpoint a log into it.
  sqlite3_db_config(s.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  // A lock held by another connection lasts a moment: wait in small steps rather than
  // SQLite's default sleeps of 1 ms and more; a second while opening and reading, kCommitWait
  // in a commit of the running game (see Flush).
  sqlite3_busy_handler(s.db, prefs::WaitBriefly, &s.busyWait);
  // Without room for the -shm index the log's index lives in this connection's memory: the
  // file is then this game's alone (our lock keeps other games off it anyway).
  if (s.noShm) prefs::Exec(s.db, "PRAGMA locking_mode = EXCLUSIVE");
  // SQLite quietly opens a write-protected file read-only; every write would then fail.
  Attempt a = sqlite3_db_readonly(s.db, "main") == 1 ? Failed("the file is read-only") : CheckFile(s.db, s.options);
  if (a.verdict == Attempt::Verdict::Ok) a = Configure(s);
  if (a.verdict == Attempt::Verdict::Ok) a = PrepareAll(s);
  if (a.verdict != Attempt::Verdict::Ok) {
    s.CloseDb();
    return a;
  }
  sqlite3_db_config(s.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return a;
}

void UseAutomaticCheckpoints(PrefsStore::Impl& s);

bool FileHasContent(const std::string& path) {
  std::error_code ec;
  const auto n = std::filesystem::file_size(path, ec);
  return !ec && n > 0;
}

OpenResult OpenMemory() {
  OpenResult r;
  r.path = std::string(kMemoryPrefs);
  auto impl = std::make_unique<PrefsStore::Impl>();
  impl->path = r.path;
  impl->memory = true;
  Attempt a = OpenDb(*impl);
  if (a.verdict != Attempt::Verdict::Ok) {
    r.message = Format("cannot open a memory preference store: {0}", a.why);
    return r;
  }
  r.ok = true;
  r.store = std::make_unique<PrefsStore>(std::move(impl));
  return r;
}

}  // namespace

const std::vector<PrefsLayoutStep>& PrefsLayoutSteps() {
  static const std::vector<PrefsLayoutStep> steps;
  return steps;
}

std::unique_ptr<PrefsStore> PrefsStore::Unsaved(std::string_view path, std::string_view reason) {
  OpenResult r = OpenMemory();
  if (!r.ok) {
    LogError(r.message);
    auto closed = std::make_unique<Impl>();
    closed->memory = true;
    r.store = std::make_unique<PrefsStore>(std::move(closed));
  }
  Impl& s = *r.store->m_impl;
  s.path = std::string(path);
  s.unsaved = true;
  s.failing = true;
  s.failReason = std::string(reason);
  s.failedCommits = 1;  // the file could not be read: nothing of this game is saved
  return std::move(r.store);
}

namespace {
std::string HeldMessage(const std::string& path, const std::string& pid) {
  std::string holder = pid.empty() ? "another process" : "another process (pid " + pid + ")";
  if (pid == ToText(static_cast<int32_t>(::getpid()))) holder = "another store already open in this process";
  return Format("the preference store {0} is in use by {1}; only one game may run on a store", path, holder);
}
// Locks the store file (creating it empty when absent); false with `r` filled when refused.
bool TakeLock(PrefsStore::Impl& s, OpenResult& r) {
  std::string detail;
  switch (s.lock.Acquire(r.path, detail)) {
    case prefs::FileLock::Status::Locked:
      return true;
    case prefs::FileLock::Status::HeldByOther:
      r.lockedByOther = true;
      r.message = HeldMessage(r.path, detail);
      return false;
    case prefs::FileLock::Status::Failed:
      r.message = Format("cannot open the preference store {0}: {1}", r.path, detail);
      return false;
  }
  return false;
}
}  // namespace

OpenResult PrefsStore::Open(std::string_view path, const PrefsOpenOptions& options) {
  if (path == kMemoryPrefs) return OpenMemory();
  OpenResult r;
  r.path = path.empty() ? ResolveDefaultPath(r.message) : std::string(path);
  if (r.path.empty()) return r;
  auto impl = std::make_unique<Impl>();
  impl->path = r.path;
  impl->options = options;
  std::string detail;
  if (!TakeLock(*impl, r)) return r;
  Attempt a = OpenDb(*impl);
  if (a.verdict == Attempt::Verdict::Damaged) {
    std::string error;
    auto aside = prefs::MoveAside(r.path, error);
    if (!aside) {
      r.message =
          Format("the preference store {0} is damaged ({1}) and could not be moved aside: {2}", r.path, a.why, error);
      return r;
    }
    LogError(Format("preference store {0} is damaged ({1}); moved it aside to {2} and started a fresh store", r.path,
                    a.why, *aside));
    r.movedAsidePath = *aside;
    // The lock went with the damaged file (it is on the inode): lock the fresh one.
    if (!TakeLock(*impl, r)) return r;
    a = OpenDb(*impl);
  }
  if (a.noRoom && FileHasContent(r.path) && ::unlink(prefs::RetiredLogPath(r.path).c_str()) == 0) {
    // The last game's finished log is wholly in the file (it is retired after the final
    // checkpoint) and is otherwise deleted by the checkpoint worker, which a store without an
    // index does not get: its room comes back first.
    LogInfo(
        Format("preference store {0}: the disk is full; deleted the last game's finished log to make room", r.path));
    a = OpenDb(*impl);
  }
  if (a.noRoom && FileHasContent(r.path)) {
    // A store that the disk has no room to index: read it without the index file, and let
    // its writes fail and wait (and retry) like any write on a full disk.
    impl->noShm = true;
    a = OpenDb(*impl);
    if (a.verdict == Attempt::Verdict::Ok) {
      LogWarning(
          Format("preference store {0}: the disk has no room for its index file; opened for this game alone (another "
                 "program cannot read it meanwhile), and writes wait until there is room",
                 r.path));
    }
  }
  if (a.verdict != Attempt::Verdict::Ok) {
    r.diskFull = a.noRoom;
    r.message = a.noRoom ? Format("the disk is full: cannot {0} the preference store {1} ({2})",
                                  FileHasContent(r.path) ? "read" : "create", r.path, a.why)
                         : Format("cannot open the preference store {0}: {1}", r.path, a.why);
    return r;
  }
  if (impl->noShm) {
    // A second connection cannot share the file now: the store checkpoints by itself.
    UseAutomaticCheckpoints(*impl);
  } else if (impl->wal) {
    impl->StartWorker();
  }
  r.ok = true;
  r.store = std::make_unique<PrefsStore>(std::move(impl));
  return r;
}

void PrefsStore::Impl::CloseDb() {
  get.Finalize();
  upsert.Finalize();
  erase.Finalize();
  eraseAll.Finalize();
  dump.Finalize();
  if (db) sqlite3_close(db);
  db = nullptr;
}

namespace {
void UseAutomaticCheckpoints(PrefsStore::Impl& s) {
  // On a disk that had no room for the index, a short log: it must not fill the disk again.
  // With no worker to cut a grown log down, the writer does it when the log starts over.
  const std::string sql = Format("PRAGMA wal_autocheckpoint = {0}; PRAGMA journal_size_limit = {1};",
                                 s.noShm ? 64 : 1000, prefs::Checkpointer::kTruncateBytes);
  int rc = prefs::Exec(s.db, sql.c_str());
  if (rc != SQLITE_OK)
    LogWarning(
        Format("preference store {0}: cannot turn automatic checkpoints on ({1})", s.path, prefs::ErrorText(s.db, rc)));
}
}  // namespace

void PrefsStore::Impl::StartWorker() {
  using Runs = prefs::Checkpointer::Runs;
  worker = std::make_unique<prefs::Checkpointer>(path, options.checkpointThread ? Runs::OnThread : Runs::OnMainThread);
  std::string error;
  if (worker->Start(error)) return;
  worker.reset();
  LogWarning(Format("preference store {0}: no checkpoint thread ({1}); checkpoints are automatic", path, error));
  UseAutomaticCheckpoints(*this);
}

void PrefsStore::Impl::TendWorker() {
  if (!worker) return;  // a memory store has no worker
  worker->DrainLog();
  if (!worker->GaveUp()) return;
  worker->Stop();
  worker.reset();
  UseAutomaticCheckpoints(*this);
}

void PrefsStore::Impl::Close() {
  batchDepth = 0;  // a batch left open (a scope never closed) is written, not dropped
  if (unsaved) {
    if (!db) return;
    int rc = SQLITE_OK;
    lostAtClose +=
        pending.size() + static_cast<size_t>(prefs::QueryInt(db, "SELECT count(*) FROM prefs", rc).value_or(0));
    if (lostAtClose > 0) {
      LogError(Format("preference store {0}: {1} values could not be saved: {2}", path,
                      static_cast<int64_t>(lostAtClose), failReason));
    }
    pending.clear();
    CloseDb();
    return;
  }
  if (fileGone) {
    if (!db) return;  // closed already
    // The connection's file is gone; the path may already name a new store (Reattach), whose
    // log SQLite's close would delete by name: close without touching anything there.
    // Everything the connection holds is lost with the file, not only what waits.
    int rc = SQLITE_OK;
    const auto held = handedOver ? std::optional<int64_t>(0) : prefs::QueryInt(db, "SELECT count(*) FROM prefs", rc);
    lostAtClose += pending.size() + (wipe ? 1 : 0) + static_cast<size_t>(held.value_or(0));
    if (lostAtClose > 0) {
      LogError(Format("preference store {0}: {1} values could not be saved before closing: {2}", path,
                      static_cast<int64_t>(lostAtClose), failReason));
    }
    pending.clear();
    wipe = false;
    if (worker) worker->Stop();
    worker.reset();
    if (db) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    CloseDb();
    lock.Release();
    return;
  }
  if (db && HasPending() && !Flush(true)) {
    lostAtClose += pending.size() + (wipe ? 1 : 0);
    LogError(Format("preference store {0}: {1} values could not be saved before closing: {2}", path,
                    static_cast<int64_t>(lostAtClose), failReason));
  }
  pending.clear();
  wipe = false;
  if (worker) {
    worker->Stop();
    worker.reset();
  }
  // Without the index (a disk that was full) SQLite's own close checkpoints and deletes the
  // log: a renamed one would keep its room taken until the next game.
  if (db && wal && !noShm) {
    // Copies what the worker has not copied yet into the file (usually nothing: it
    // checkpoints a quarter of a second after the last write), so the file alone holds every
    // value. Then the log, all of it in the file now, is renamed out of the way instead of
    // being deleted or truncated by SQLite's close, which costs several milliseconds on ext4
    // (its blocks are freed at once); the next game's checkpoint worker deletes it. A log must
    // not stay under its own name: beside a file restored from a copy it would be replayed.
    int logFrames = -1, copied = -1;
    int rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copied);
    if (rc != SQLITE_OK)
      LogWarning(Format("preference store {0}: final checkpoint failed ({1}); the values stay in its log", path,
                        prefs::ErrorText(db, rc)));
    if (rc == SQLITE_OK && logFrames >= 0 && copied == logFrames) {
      sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
      CloseDb();
      if (std::string why = prefs::RetireLog(path); !why.empty()) {
        LogWarning(Format(
            "preference store {0}: the finished log was not moved aside ({1}); every value is in the file", path, why));
      }
    }
  }
  CloseDb();
  lock.Release();
  NotifyCommitted();
}

}  // namespace ll
