// Fuzzes the preference store's reading of a file whose rows hold odd kinds and values, as an
// older build, a hand edit or a damaged write might leave them: the input is a list of rows
// written straight into the store's table (check constraints off), then read back through the
// store with every typed getter and the dump, and each entry is checked against declarations
// of every kind (single keys, families by name and by number; integer, bool, float, text
// ranges) as the start-up check does. An input whose first byte is 255 also reopens
// the store over those rows (a reopen costs some milliseconds, so only a few inputs do). The file lives in /dev/shm
// where there is one, so that the store's syncs cost nothing.
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/StoredKey.h"

namespace {
constexpr std::string_view kSpecies[] = {"Rabbit", "Cow02"};
constexpr ll::StoredKey kGold{"Gold", ll::StoredType::Integer, 0, 0, ll::kStoredMax};
constexpr ll::StoredKey kRemove{"REMOVE_NO_KEY", ll::StoredType::Integer, -1, -1, 1};
constexpr ll::StoredKey kCount{"{}_Count", ll::StoredType::Integer, 0, 0, ll::kStoredMax, kSpecies};
constexpr ll::StoredKey kDone{"TaskComplete{}", ll::StoredType::Bool, 0, 0, 1};
constexpr ll::StoredKey kAny{"{}", ll::StoredType::Integer, 0, 0, 10};
constexpr ll::StoredKey kScore{"OrbBundle_HighScore", ll::StoredType::Float, 0, -ll::kStoredFloatMax,
                               ll::kStoredFloatMax};
constexpr ll::StoredKey kDate{"LastSignedTime", ll::StoredType::Date};
}  // namespace
LL_STORED_KEYS(kGold, kRemove, kCount, kDone, kAny, kScore, kDate)

namespace {
std::string g_path;
std::unique_ptr<ll::PrefsStore> g_store;
sqlite3* g_raw = nullptr;

void Die(const char* what) {
  std::fprintf(stderr, "fuzz_prefs: %s\n", what);
  std::abort();
}

// Opens the store, and beside it a plain connection that writes rows the store would not.
// When the store moved a file it found damaged aside, the plain connection follows it to the
// fresh one (and the moved file is dropped: only the fuzzer made it).
void OpenStore() {
  ll::OpenResult r = ll::PrefsStore::Open(g_path);
  if (!r.ok) Die(r.message.c_str());
  g_store = std::move(r.store);
  if (g_raw && r.movedAsidePath.empty()) return;
  if (g_raw) sqlite3_close(g_raw);
  if (!r.movedAsidePath.empty()) {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(r.movedAsidePath + suffix, ec);
  }
  if (sqlite3_open_v2(g_path.c_str(), &g_raw, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) Die("raw open");
  sqlite3_busy_timeout(g_raw, 2000);
  sqlite3_exec(g_raw, "PRAGMA ignore_check_constraints = ON; PRAGMA synchronous = OFF;", nullptr, nullptr, nullptr);
}

// Reads bytes off the input.
struct Reader {
  const uint8_t* p;
  size_t n;
  bool Has(size_t k) const { return n >= k; }
  uint8_t Byte() {
    if (!n) return 0;
    --n;
    return *p++;
  }
  std::string Bytes(size_t k) {
    k = std::min(k, n);
    std::string s(reinterpret_cast<const char*>(p), k);
    p += k;
    n -= k;
    return s;
  }
  int64_t Int64() {
    int64_t v = 0;
    std::string b = Bytes(8);
    std::memcpy(&v, b.data(), b.size());
    return v;
  }
};
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ll::SetLogStderrEnabled(false);
  std::error_code ec;
  const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                         ? std::filesystem::path("/dev/shm")
                                         : std::filesystem::temp_directory_path();
  const auto dir = base / ("ll_fuzz_prefs_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  g_path = (dir / "prefs.db").string();
  OpenStore();
  std::atexit([] {
    g_store.reset();
    sqlite3_close(g_raw);
    std::filesystem::remove_all(std::filesystem::path(g_path).parent_path());
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Reader in{data, size};
  const bool reopen = in.Byte() == 0xFF;
  sqlite3_exec(g_raw, "BEGIN; DELETE FROM prefs;", nullptr, nullptr, nullptr);
  sqlite3_stmt* ins = nullptr;
  sqlite3_prepare_v2(g_raw, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)", -1, &ins, nullptr);
  std::vector<std::string> keys;
  for (int row = 0; row < 32 && in.Has(3); ++row) {
    std::string key = in.Bytes(in.Byte() % 24);
    const int64_t kind = static_cast<int8_t>(in.Byte()) % 5;  // mostly the three kinds, sometimes others
    const uint8_t type = in.Byte() % 6;
    sqlite3_bind_text(ins, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(ins, 2, kind);
    std::string bytes;
    switch (type) {
      case 0:
        sqlite3_bind_int64(ins, 3, in.Int64());
        break;
      case 1: {
        const int64_t bits = in.Int64();
        double d = 0;
        std::memcpy(&d, &bits, sizeof d);
        sqlite3_bind_double(ins, 3, d);  // NaN, infinities, values beyond a float
        break;
      }
      case 2:
        bytes = in.Bytes(in.Byte());
        sqlite3_bind_text(ins, 3, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
        break;
      case 3:
        bytes = in.Bytes(in.Byte());
        sqlite3_bind_blob(ins, 3, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
        break;
      case 4:
        sqlite3_bind_null(ins, 3);
        break;
      default:
        sqlite3_bind_int(ins, 3, static_cast<int>(in.Byte()) - 128);
        break;
    }
    sqlite3_step(ins);
    sqlite3_reset(ins);
    keys.push_back(std::move(key));
  }
  sqlite3_finalize(ins);
  sqlite3_exec(g_raw, "COMMIT;", nullptr, nullptr, nullptr);

  if (reopen) {
    g_store->Close();
    g_store.reset();
    OpenStore();
  }
  ll::PrefsStore& s = *g_store;
  for (const std::string& key : keys) {
    (void)s.GetInt(key, -1);
    (void)s.GetFloat(key, -1.f);
    (void)s.GetString(key, "default");
    (void)s.KindOf(key);
    (void)s.HasKey(key);
  }
  const std::vector<ll::PrefEntry> dump = s.Dump();
  (void)ll::FormatPrefsDump(dump);
  for (const ll::PrefEntry& e : dump) {
    // A declared key in its own kind and range says nothing; anything else says why, by key.
    const std::string why = ll::StoredKeys::Check(e);
    if (!why.empty() && (!ll::StoredKeys::Find(e.key) || why.find(e.key) == std::string::npos)) __builtin_trap();
  }
  for (const std::string& key : ll::StoredKeys::ExampleKeys())
    if (!ll::StoredKeys::Find(key)) __builtin_trap();
  // A write over an odd row replaces it with a sound one.
  if (!keys.empty() && s.SetInt(keys.front(), 7) && s.GetInt(keys.front(), 0) != 7) __builtin_trap();
  return 0;
}
