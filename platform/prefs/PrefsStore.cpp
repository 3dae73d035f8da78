// Reads and writes of a preference store, the dump, and the process-wide current store.
// Index: PrefKindName, Lookup (one row), typed getters, Write (setters), Dump,
//        FormatPrefsDump, Prefs (current store).
#include <cmath>
#include <limits>
#include <utility>

#include "platform/core/Format.h"
#include "platform/core/Log.h"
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
void PrefsStore::Close() { m_impl->Close(); }

namespace {
// Steps the lookup of `key`; nothing when absent or on a read failure (logged).
std::optional<Row> Lookup(PrefsStore::Impl& s, std::string_view key) {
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
  LogWarning(Format("preference store {0}: key '{1}' holds a malformed value; using the default", s.path, key));
}

// Runs one write statement already bound; logs "cannot <verb> '<key>'" and returns false on
// failure (the text is built only then: this is the hot path of every setter).
bool Commit(PrefsStore::Impl& s, sqlite3_stmt* st, std::string_view verb, std::string_view key) {
  int rc = sqlite3_step(st);
  s.TendWorker();
  if (rc != SQLITE_DONE) {
    std::string what = key.empty() ? std::string(verb) : Format("{0} '{1}'", verb, key);
    LogError(Format("preference store {0}: cannot {1}: {2}", s.path, what, prefs::ErrorText(s.db, rc)));
    return false;
  }
  if (s.worker) s.worker->NoteWrite();
  return true;
}

bool ClosedWrite(const PrefsStore::Impl& s, std::string_view what) {
  LogError(Format("preference store {0} is closed; cannot {1}", s.path, what));
  return false;
}

template <typename BindValue>
bool Upsert(PrefsStore::Impl& s, std::string_view key, PrefKind kind, BindValue bindValue) {
  if (!s.db) return ClosedWrite(s, Format("write key '{0}'", key));
  sqlite3_stmt* st = s.upsert.get();
  prefs::StmtScope scope(st);
  sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  sqlite3_bind_int(st, 2, static_cast<int>(kind));
  bindValue(st);
  return Commit(s, st, "write key", key);
}
}  // namespace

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
  return Upsert(*m_impl, key, PrefKind::Int, [&](sqlite3_stmt* st) { sqlite3_bind_int(st, 3, value); });
}

bool PrefsStore::SetFloat(std::string_view key, float value) {
  return Upsert(*m_impl, key, PrefKind::Float,
                [&](sqlite3_stmt* st) { sqlite3_bind_double(st, 3, static_cast<double>(value)); });
}

bool PrefsStore::SetString(std::string_view key, std::string_view value) {
  return Upsert(*m_impl, key, PrefKind::Text, [&](sqlite3_stmt* st) {
    sqlite3_bind_text(st, 3, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
  });
}

bool PrefsStore::DeleteKey(std::string_view key) {
  Impl& s = *m_impl;
  if (!s.db) return ClosedWrite(s, Format("delete key '{0}'", key));
  sqlite3_stmt* st = s.erase.get();
  prefs::StmtScope scope(st);
  sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  return Commit(s, st, "delete key", key);
}

bool PrefsStore::DeleteAll() {
  Impl& s = *m_impl;
  if (!s.db) return ClosedWrite(s, "delete all keys");
  prefs::StmtScope scope(s.eraseAll.get());
  return Commit(s, s.eraseAll.get(), "delete all keys", {});
}

std::vector<PrefEntry> PrefsStore::Dump() {
  Impl& s = *m_impl;
  std::vector<PrefEntry> out;
  if (!s.db) {
    LogError(Format("preference store {0} is closed; nothing to dump", s.path));
    return out;
  }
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
  return out;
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
};
CurrentHolder& Holder() {
  static CurrentHolder h;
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
  OpenResult r = PrefsStore::Open(path);
  if (!r.ok) return r;
  if (h.store) h.store->Close();
  h.store = std::move(r.store);
  return r;
}

void Prefs::CloseCurrent() {
  CurrentHolder& h = Holder();
  if (h.store) h.store->Close();
  h.store.reset();
}

bool Prefs::HasCurrent() { return Holder().store != nullptr; }

}  // namespace ll
