// Reads and writes of a preference store, the dump, and the process-wide current store.
// Index: PrefKindName, Lookup (one row), typed getters, Write (setters), Dump,
//        FormatPrefsDump, Prefs (current store).
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <filesystem>
#include <limits>
#include <utility>

#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/core/Reset.h"
#include "platform/prefs/PrefsStore_local.h"

namespace ll {

const char* PrefKindName(PrefKind kind) {
  switch (kind) {
    case PrefKind::Int:
      return "int";
    case PrefKind::Float:
      return "float";
    case PrefKind::Text:
      return "text";
  }
  return "int";
}

namespace {
// One stored row as SQLite gave it.
struct Row {
  int64_t kind{-1};
  int type{SQLITE_NULL};  // SQLite storage class of the value
  int64_t i{0};
  double d{0.0};
  std::string text;  // filled for text values only
};

std::string ColumnText(sqlite3_stmt* s, int col) {
  const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, col));
  return std::string(t ? t : "", static_cast<size_t>(sqlite3_column_bytes(s, col)));
}

// The typed value of a row of the wanted kind; nothing when the row holds another kind.
// `malformed` is set when the kind matches but the value does not fit it (a hand-edited file).
std::optional<int32_t> AsInt(const Row& r, bool& malformed) {
  if (r.kind != static_cast<int64_t>(PrefKind::Int)) return std::nullopt;
  if (r.type != SQLITE_INTEGER || r.i < std::numeric_limits<int32_t>::min() ||
      r.i > std::numeric_limits<int32_t>::max()) {
    malformed = true;
    return std::nullopt;
  }
  return static_cast<int32_t>(r.i);
}
std::optional<float> AsFloat(const Row& r, bool& malformed) {
  if (r.kind != static_cast<int64_t>(PrefKind::Float)) return std::nullopt;
  // SQLite stores a NaN as NULL.
  if (r.type == SQLITE_NULL) return std::numeric_limits<float>::quiet_NaN();
  if (r.type != SQLITE_FLOAT) {
    malformed = true;
    return std::nullopt;
  }
  return static_cast<float>(r.d);
}
std::optional<std::string> AsText(Row&& r, bool& malformed) {
  if (r.kind != static_cast<int64_t>(PrefKind::Text)) return std::nullopt;
  if (r.type != SQLITE_TEXT) {
    malformed = true;
    return std::nullopt;
  }
  return std::move(r.text);
}

// The en-US text of a row's value for the dump.
std::string ValueText(sqlite3_stmt* s, int kind) {
  const int col = 2;
  int type = sqlite3_column_type(s, col);
  if (kind == static_cast<int>(PrefKind::Int) && type == SQLITE_INTEGER)
    return ToText(static_cast<int64_t>(sqlite3_column_int64(s, col)));
  if (kind == static_cast<int>(PrefKind::Float) && type == SQLITE_NULL)
    return ToText(std::numeric_limits<float>::quiet_NaN());
  if (kind == static_cast<int>(PrefKind::Float) && type == SQLITE_FLOAT)
    return ToText(static_cast<float>(sqlite3_column_double(s, col)));
  return ColumnText(s, col);
}
}  // namespace

PrefsStore::PrefsStore(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
PrefsStore::~PrefsStore() = default;

const std::string& PrefsStore::Path() const { return m_impl->path; }
bool PrefsStore::IsMemory() const { return m_impl->memory; }
uint64_t PrefsStore::CheckpointsDone() const { return m_impl->worker ? m_impl->worker->Done() : 0; }
uint64_t PrefsStore::CheckpointedFrames() const { return m_impl->worker ? m_impl->worker->Frames() : 0; }
void PrefsStore::Close() {
  // A file that vanished gets one last chance to be written anew before the values go.
  if (m_impl->fileGone && m_impl->db) Reattach();
  m_impl->Close();
}

namespace {
// A waiting value as the row it will become.
Row RowOf(const PendingValue& v) {
  Row r;
  r.kind = static_cast<int64_t>(v.kind);
  switch (v.kind) {
    case PrefKind::Int:
      r.type = SQLITE_INTEGER;
      r.i = v.i;
      break;
    case PrefKind::Float:
      r.type = std::isnan(v.f) ? SQLITE_NULL : SQLITE_FLOAT;
      r.d = static_cast<double>(v.f);
      break;
    case PrefKind::Text:
      r.type = SQLITE_TEXT;
      r.text = v.text;
      break;
  }
  return r;
}

// Steps the lookup of `key`; nothing when absent or on a read failure (logged). A value that
// waits to be committed is read from memory.
std::optional<Row> Lookup(PrefsStore::Impl& s, std::string_view key) {
  if (s.HasPending()) {
    if (auto it = s.pending.find(key); it != s.pending.end()) {
      if (it->second.erased) return std::nullopt;
      return RowOf(it->second);
    }
    if (s.wipe) return std::nullopt;
  }
  if (!s.db) {
    LogError(Format("preference store {0} is closed; key '{1}' reads its default", s.path, key));
    return std::nullopt;
  }
  sqlite3_stmt* st = s.get.get();
  prefs::StmtScope scope(st);
  sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  int rc = sqlite3_step(st);
  if (rc == SQLITE_DONE) return std::nullopt;
  if (rc != SQLITE_ROW) {
    LogError(Format("preference store {0}: cannot read key '{1}': {2}", s.path, key, prefs::ErrorText(s.db, rc)));
    return std::nullopt;
  }
  Row r;
  r.kind = sqlite3_column_int64(st, 0);
  r.type = sqlite3_column_type(st, 1);
  if (r.type == SQLITE_INTEGER) r.i = sqlite3_column_int64(st, 1);
  if (r.type == SQLITE_FLOAT) r.d = sqlite3_column_double(st, 1);
  if (r.type == SQLITE_TEXT) r.text = ColumnText(st, 1);
  return r;
}

void WarnMalformed(const PrefsStore::Impl& s, std::string_view key) {
  if (!s.malformedWarned.emplace(key).second) return;
  LogWarning(Format("preference store {0}: key '{1}' holds a malformed value; using the default", s.path, key));
}

bool ClosedWrite(const PrefsStore::Impl& s, std::string_view what) {
  LogError(Format("preference store {0} is closed; cannot {1}", s.path, what));
  return false;
}

void BindValue(sqlite3_stmt* st, int col, const PendingValue& v) {
  switch (v.kind) {
    case PrefKind::Int:
      sqlite3_bind_int(st, col, v.i);
      break;
    case PrefKind::Float:
      sqlite3_bind_double(st, col, static_cast<double>(v.f));
      break;
    case PrefKind::Text:
      sqlite3_bind_text(st, col, v.text.data(), static_cast<int>(v.text.size()), SQLITE_STATIC);
      break;
  }
}

// The main connection waits at most `limit` for the write lock while alive.
class CommitWait {
 public:
  CommitWait(PrefsStore::Impl& s, std::chrono::microseconds limit) : m_wait(s.busyWait), m_old(s.busyWait.limit) {
    m_wait.limit = limit;
  }
  ~CommitWait() { m_wait.limit = m_old; }
  CommitWait(const CommitWait&) = delete;
  CommitWait& operator=(const CommitWait&) = delete;

 private:
  prefs::BusyWait& m_wait;
  std::chrono::microseconds m_old;
};

// Runs one bound write statement; the SQLite result code.
int StepWrite(sqlite3_stmt* st) {
  prefs::StmtScope scope(st);
  return sqlite3_step(st);
}

int WriteOne(PrefsStore::Impl& s, std::string_view key, const PendingValue& v) {
  sqlite3_stmt* st = v.erased ? s.erase.get() : s.upsert.get();
  sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  if (!v.erased) {
    sqlite3_bind_int(st, 2, static_cast<int>(v.kind));
    BindValue(st, 3, v);
  }
  return StepWrite(st);
}

// The system's reason for a failed write, read at once (before any later call): SQLite keeps it
// only for some codes, so errno as the failed call left it stands in.
int SystemErrno(sqlite3* db) {
  const int saved = errno;
  const int kept = sqlite3_system_errno(db);
  return kept ? kept : saved;
}

// What the player is told: the cause in plain words, then SQLite's own text.
std::string FailureReason(sqlite3* db, int rc, int sysErrno) {
  const char* plain = nullptr;
  switch (rc & 0xff) {
    case SQLITE_FULL:
      plain = "the disk is full";
      break;
    case SQLITE_READONLY:
      plain = "the save file is read-only";
      break;
    case SQLITE_CANTOPEN:
      plain = "the save folder cannot be reached";
      break;
    case SQLITE_IOERR:
      plain = "the disk refused the write";
      break;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      plain = "the save file is busy";
      break;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      plain = "the save file is damaged";
      break;
    default:
      break;
  }
  // A file that outgrew the process's file-size limit reports EFBIG as an I/O error.
  if ((rc & 0xff) == SQLITE_IOERR && (sysErrno == EFBIG || sysErrno == ENOSPC || sysErrno == EDQUOT))
    plain = "the disk is full";
  if ((rc & 0xff) == SQLITE_IOERR && (sysErrno == EROFS || sysErrno == EACCES || sysErrno == EPERM))
    plain = "the save folder is read-only";
  std::string text = prefs::ErrorText(db, rc);
  return plain ? Format("{0} ({1})", plain, text) : text;
}

struct FaultState {
  bool armed{false};
  uint64_t failFrom{0};
  uint64_t counted{0};
};
FaultState g_faults;

// True when the commit about to run is to fail (PrefsFaults).
bool InjectFault() {
  if (!g_faults.armed) return false;
  ++g_faults.counted;
  return g_faults.failFrom != 0 && g_faults.counted >= g_faults.failFrom;
}

// One write: queued when a batch is open or values already wait; else committed at once.
bool Write(PrefsStore::Impl& s, std::string_view key, PendingValue v) {
  if (!s.db) return ClosedWrite(s, Format("write key '{0}'", key));
  if (s.batchDepth == 0 && !s.HasPending() && !s.fileGone) {
    // The common case: one autocommit statement.
    int rc = SQLITE_OK;
    {
      CommitWait wait(s, kCommitWait);
      rc = InjectFault() ? SQLITE_FULL : WriteOne(s, key, v);
    }
    const int sysErrno = rc == SQLITE_DONE || rc == SQLITE_FULL ? 0 : SystemErrno(s.db);
    s.TendWorker();
    if (rc == SQLITE_DONE) {
      s.NoteCommitted();
      return true;
    }
    std::string what = Format("{0} key '{1}'", v.erased ? "delete" : "write", key);
    s.pending.insert_or_assign(std::string(key), std::move(v));
    s.NoteFailure(rc, sysErrno, what);
    return false;
  }
  s.pending.insert_or_assign(std::string(key), std::move(v));
  if (s.batchDepth > 0) return true;
  return s.Flush(false);
}
}  // namespace

void PrefsStore::Impl::NoteFailure(int rc, int sysErrno, const std::string& what) {
  const auto now = SteadyClock::now();
  if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) {
    // Another connection holds the file: usually for a moment (a checkpoint restarting the
    // log, a tool writing to it). Retried soon and quietly; only a lock that stays is news.
    static constexpr std::chrono::milliseconds kBusyRetry{50};
    if (!busySince) busySince = now;
    if (now - *busySince < kBusyGrace && (!failing || quietBusy)) {
      failing = true;
      quietBusy = true;
      nextRetry = now + kBusyRetry;
      return;
    }
  } else {
    busySince.reset();
  }
  quietBusy = false;
  ++failedCommits;
  const std::string reason = FailureReason(db, rc, sysErrno);
  if (!failing || reason != failReason) {
    LogError(
        Format("preference store {0}: cannot {1}: {2}; the game keeps the values and retries", path, what, reason));
  }
  failing = true;
  failReason = reason;
  nextRetry = now + backoff;
  backoff = std::min(backoff * 2, std::chrono::milliseconds(kLastRetry));
}

bool PrefsStore::Impl::Flush(bool force) {
  if (!HasPending()) return true;
  if (!db || batchDepth > 0 || fileGone) return false;
  if (failing && !force && SteadyClock::now() < nextRetry) return false;
  const size_t count = pending.size();
  // A running game waits kCommitWait for a busy file; the close waits longer (no frame waits).
  CommitWait wait(*this, force ? std::chrono::microseconds(std::chrono::seconds(1)) : kCommitWait);
  int rc = prefs::Exec(db, "BEGIN IMMEDIATE");
  if (rc == SQLITE_OK && wipe) rc = StepWrite(eraseAll.get()) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db);
  for (auto it = pending.begin(); rc == SQLITE_OK && it != pending.end(); ++it) {
    int step = WriteOne(*this, it->first, it->second);
    if (step != SQLITE_DONE) rc = step;
  }
  const bool injected = rc == SQLITE_OK && InjectFault();
  if (injected) rc = SQLITE_FULL;
  if (rc == SQLITE_OK) rc = prefs::Exec(db, "COMMIT");
  const int sysErrno = injected ? 0 : SystemErrno(db);
  TendWorker();
  if (rc != SQLITE_OK) {
    // Nothing of the batch may stay half done in the connection.
    if (!sqlite3_get_autocommit(db)) prefs::Exec(db, "ROLLBACK");
    NoteFailure(rc, sysErrno,
                count == 1 ? Format("write key '{0}'", pending.begin()->first)
                           : Format("write {0} keys together", static_cast<int64_t>(count)));
    return false;
  }
  NoteCommitted();
  pending.clear();
  wipe = false;
  if (unsaved) return true;  // in memory only, as ever
  if (failing && !quietBusy)
    LogInfo(Format("preference store {0}: saving works again; the waiting values are written", path));
  failing = false;
  quietBusy = false;
  failReason.clear();
  backoff = kFirstRetry;
  return true;
}

void PrefsStore::Impl::NoteCommitted() {
  busySince.reset();
  committedSinceNotify = true;
  if (worker) worker->NoteWrite();
}

void PrefsStore::Impl::NotifyCommitted() {
  if (!committedSinceNotify) return;
  committedSinceNotify = false;
  if (options.onCommitted) options.onCommitted();
}

int32_t PrefsStore::GetInt(std::string_view key, int32_t defaultValue) {
  auto row = Lookup(*m_impl, key);
  if (!row) return defaultValue;
  bool malformed = false;
  auto v = AsInt(*row, malformed);
  if (malformed) WarnMalformed(*m_impl, key);
  return v.value_or(defaultValue);
}

float PrefsStore::GetFloat(std::string_view key, float defaultValue) {
  auto row = Lookup(*m_impl, key);
  if (!row) return defaultValue;
  bool malformed = false;
  auto v = AsFloat(*row, malformed);
  if (malformed) WarnMalformed(*m_impl, key);
  return v.value_or(defaultValue);
}

std::string PrefsStore::GetString(std::string_view key, std::string_view defaultValue) {
  auto row = Lookup(*m_impl, key);
  if (!row) return std::string(defaultValue);
  bool malformed = false;
  auto v = AsText(std::move(*row), malformed);
  if (malformed) WarnMalformed(*m_impl, key);
  return v ? std::move(*v) : std::string(defaultValue);
}

std::optional<PrefKind> PrefsStore::KindOf(std::string_view key) {
  auto row = Lookup(*m_impl, key);
  if (!row) return std::nullopt;
  if (row->kind < 0 || row->kind > 2) {
    WarnMalformed(*m_impl, key);
    return std::nullopt;
  }
  return static_cast<PrefKind>(row->kind);
}

bool PrefsStore::HasKey(std::string_view key) { return Lookup(*m_impl, key).has_value(); }

bool PrefsStore::SetInt(std::string_view key, int32_t value) {
  PendingValue v;
  v.kind = PrefKind::Int;
  v.i = value;
  return Write(*m_impl, key, std::move(v));
}

bool PrefsStore::SetFloat(std::string_view key, float value) {
  PendingValue v;
  v.kind = PrefKind::Float;
  v.f = value;
  return Write(*m_impl, key, std::move(v));
}

bool PrefsStore::SetString(std::string_view key, std::string_view value) {
  PendingValue v;
  v.kind = PrefKind::Text;
  v.text = std::string(value);
  return Write(*m_impl, key, std::move(v));
}

bool PrefsStore::DeleteKey(std::string_view key) {
  PendingValue v;
  v.erased = true;
  return Write(*m_impl, key, std::move(v));
}

bool PrefsStore::DeleteAll() {
  Impl& s = *m_impl;
  if (!s.db) return ClosedWrite(s, "delete all keys");
  s.pending.clear();
  s.wipe = true;
  if (s.batchDepth > 0) return true;
  return s.Flush(false);
}

void PrefsStore::BeginBatch() { ++m_impl->batchDepth; }

bool PrefsStore::EndBatch() {
  Impl& s = *m_impl;
  if (s.batchDepth <= 0) return true;
  if (--s.batchDepth > 0) return true;
  if (!s.HasPending()) return true;
  if (!s.db) return ClosedWrite(s, "write a batch");
  return s.Flush(false);
}

bool PrefsStore::InBatch() const { return m_impl->batchDepth > 0; }

PrefsWriteStatus PrefsStore::WriteStatus() const {
  const Impl& s = *m_impl;
  PrefsWriteStatus st;
  const bool commitFailing = s.failing && !s.quietBusy;
  st.failing = commitFailing || !s.hostFailure.empty();
  st.reason = commitFailing || s.hostFailure.empty() ? s.failReason : s.hostFailure;
  st.unsaved = s.pending.size() + (s.wipe ? 1 : 0);
  st.failedCommits = s.failedCommits;
  st.lostAtClose = s.lostAtClose;
  st.retrying = !s.unsaved;
  return st;
}

void PrefsStore::SetHostFailure(std::string reason) { m_impl->hostFailure = std::move(reason); }

void PrefsStore::Tend() {
  Impl* s = m_impl.get();
  if (s->db && !s->memory && s->batchDepth == 0) {
    const auto now = Impl::SteadyClock::now();
    if (!s->fileGone && now >= s->nextFileCheck) {
      s->nextFileCheck = now + Impl::kFileCheck;
      if (!s->lock.StillAt(s->path)) {
        s->fileGone = true;
        s->NoteFailure(SQLITE_CANTOPEN, 0, "keep its file: it was removed or moved");
      }
    }
    if (s->fileGone && s->failing && now >= s->nextRetry) {
      if (Reattach()) return;
      s = m_impl.get();
    }
  }
  if (s->failing && s->batchDepth == 0 && !s->fileGone) s->Flush(false);
  s->TendWorker();
  if (s->worker) s->worker->Pump();
  if (s->batchDepth == 0) s->NotifyCommitted();
}

bool PrefsStore::Reattach() {
  Impl& old = *m_impl;
  std::error_code ec;
  const std::filesystem::path parent = std::filesystem::path(old.path).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  OpenResult fresh = ec ? OpenResult{} : PrefsStore::Open(old.path, old.options);
  if (!fresh.ok) {
    old.NoteFailure(SQLITE_CANTOPEN, 0, ec ? Format("make its folder again ({0})", ec.message()) : fresh.message);
    return false;
  }
  Impl& now = *fresh.store->m_impl;
  // Every value the old connection holds (its file is unlinked, not lost to it), in one go.
  int rc = SQLITE_ERROR;
  if (sqlite3_backup* b = sqlite3_backup_init(now.db, "main", old.db, "main")) {
    rc = sqlite3_backup_step(b, -1);
    sqlite3_backup_finish(b);
  }
  if (rc != SQLITE_DONE) {
    old.NoteFailure(rc, 0, "copy its values into a new file");
    return false;
  }
  now.pending = std::move(old.pending);
  now.wipe = old.wipe;
  now.failing = true;
  now.failReason = old.failReason;
  now.failedCommits = old.failedCommits;
  old.pending.clear();
  old.wipe = false;
  old.failedCommits = 0;  // carried over: the run's count stays with the store in use
  old.handedOver = true;  // every value it held is in the new file now: closing loses none
  std::swap(m_impl, fresh.store->m_impl);
  fresh.store->Close();  // the old connection, its worker and its lock
  LogInfo(Format("preference store {0}: the file was gone; written anew there with every value", m_impl->path));
  m_impl->nextRetry = Impl::SteadyClock::now();
  m_impl->Flush(true);
  if (!m_impl->HasPending()) {
    m_impl->failing = false;
    m_impl->failReason.clear();
  }
  return true;
}

void PrefsFaults::Arm(uint64_t failFrom) {
  static const bool resettable = (RegisterReset([] { g_faults = FaultState{}; }), true);
  (void)resettable;
  g_faults = FaultState{true, failFrom, 0};
}
void PrefsFaults::Disarm() { g_faults = FaultState{}; }
uint64_t PrefsFaults::Counted() { return g_faults.counted; }

PrefsBatch::PrefsBatch(PrefsStore& store) : m_store(&store) { store.BeginBatch(); }

bool PrefsBatch::Commit() {
  if (m_open) {
    m_open = false;
    m_result = m_store->EndBatch();
  }
  return m_result;
}

std::vector<PrefEntry> PrefsStore::Dump() {
  Impl& s = *m_impl;
  std::vector<PrefEntry> out;
  if (!s.db) {
    LogError(Format("preference store {0} is closed; nothing to dump", s.path));
    return out;
  }
  if (!s.wipe) {
    sqlite3_stmt* st = s.dump.get();
    prefs::StmtScope scope(st);
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      PrefEntry e;
      e.key = ColumnText(st, 0);
      int kind = sqlite3_column_int(st, 1);
      e.kind = kind >= 0 && kind <= 2 ? static_cast<PrefKind>(kind) : PrefKind::Text;
      e.value = ValueText(st, kind);
      out.push_back(std::move(e));
    }
    if (rc != SQLITE_DONE)
      LogError(Format("preference store {0}: dump stopped early: {1}", s.path, prefs::ErrorText(s.db, rc)));
  }
  if (s.pending.empty()) return out;
  // Values not yet in the file replace (or remove) the stored ones; both lists are sorted.
  std::vector<PrefEntry> merged;
  merged.reserve(out.size() + s.pending.size());
  auto stored = out.begin();
  for (const auto& [key, v] : s.pending) {
    for (; stored != out.end() && stored->key < key; ++stored) merged.push_back(std::move(*stored));
    if (stored != out.end() && stored->key == key) ++stored;
    if (v.erased) continue;
    PrefEntry e{key, v.kind, {}};
    e.value = v.kind == PrefKind::Int ? ToText(v.i) : v.kind == PrefKind::Float ? ToText(v.f) : v.text;
    merged.push_back(std::move(e));
  }
  for (; stored != out.end(); ++stored) merged.push_back(std::move(*stored));
  return merged;
}

namespace {
void AppendEscaped(std::string& out, std::string_view text) {
  for (char c : text) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        out += c;
    }
  }
}
}  // namespace

std::string FormatPrefsDump(const std::vector<PrefEntry>& entries) {
  std::string out;
  for (const PrefEntry& e : entries) {
    AppendEscaped(out, e.key);
    out += '\t';
    out += PrefKindName(e.kind);
    out += '\t';
    AppendEscaped(out, e.value);
    out += '\n';
  }
  return out;
}

// ---- the process-wide current store ----

namespace {
struct CurrentHolder {
  // Touching the log here makes its state outlive this holder at exit, so closing the
  // store from the static destructor can still log.
  CurrentHolder() { LogCapture touch; }
  std::unique_ptr<PrefsStore> store;
  PrefsOpenOptions options;
};
CurrentHolder& Holder() {
  static CurrentHolder h;
  // A reset closes the current store (its waiting values are tried once more); the next use
  // opens a fresh memory store.
  static const bool resettable = (RegisterReset([] { Prefs::CloseCurrent(); }), true);
  (void)resettable;
  return h;
}
}  // namespace

PrefsStore& Prefs::Current() {
  CurrentHolder& h = Holder();
  if (!h.store) {
    OpenResult r = PrefsStore::Open(kMemoryPrefs);
    if (r.ok) {
      h.store = std::move(r.store);
    } else {
      // Only an allocation failure gets here; a closed store reads defaults and logs writes.
      LogError(r.message);
      auto closed = std::make_unique<PrefsStore::Impl>();
      closed->path = std::string(kMemoryPrefs);
      closed->memory = true;
      h.store = std::make_unique<PrefsStore>(std::move(closed));
    }
  }
  return *h.store;
}

OpenResult Prefs::OpenCurrent(std::string_view path) {
  CurrentHolder& h = Holder();
  // Reopening the current file: its own lock would refuse the new connection.
  if (h.store && !h.store->IsMemory() && h.store->Path() == path) CloseCurrent();
  OpenResult r = PrefsStore::Open(path, h.options);
  if (!r.ok) return r;
  if (h.store) h.store->Close();
  h.store = std::move(r.store);
  return r;
}

void Prefs::UseUnsaved(std::string_view path, std::string_view reason) {
  CurrentHolder& h = Holder();
  if (h.store) h.store->Close();
  h.store = PrefsStore::Unsaved(path, reason);
}

void Prefs::SetOpenOptions(PrefsOpenOptions options) { Holder().options = std::move(options); }

void Prefs::CloseCurrent() {
  CurrentHolder& h = Holder();
  if (h.store) h.store->Close();
  h.store.reset();
}

bool Prefs::HasCurrent() { return Holder().store != nullptr; }

}  // namespace ll
