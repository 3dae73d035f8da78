// The preference store: a flat map from text keys to signed 32-bit integers, 32-bit floats or
// texts, kept in one SQLite file (or in memory) and written through at every set.
//
// Durability: outside a batch every setter is one autocommit transaction in WAL mode with
// synchronous=NORMAL, so a value whose setter returned true survives a killed process (an OS
// crash may roll back the last commits; the file stays consistent). The automatic checkpoint
// is off; a worker thread checkpoints passively from its own connection, and Close() runs a
// final checkpoint, so no write waits for a checkpoint.
//
// Batches: values that must change together (a sale moves an animal out of the cage, into the
// sold count and its money into the in-flight ledger; a purchase grants and pays) are written
// inside one PrefsBatch scope; they reach the file in one SQLite transaction, all or none:
//
//   {
//     ll::PrefsBatch batch(ll::Prefs::Current());   // or LocalSave::Batch in game code
//     store.SetInt("Gold", gold - price);
//     store.SetInt("CatchPower", level + 1);
//   }                                               // both committed here, or neither
//
// Reads inside the batch see its values at once. Batches nest: an inner one joins the
// outermost, which alone commits, so a function that batches its own keys can be called from
// a caller's larger batch. Nothing is written while a batch is open, so keep it to one step
// of game logic (no frame passes inside one).
//
// Failed writes (disk full, folder gone, file made read-only): the values are kept in memory,
// (a removed file or folder is noticed within a quarter of a second and counts as a failed
// write; the store is written anew at its path as soon as the folder can be made again)
// still read back by the getters, and retried with back-off (at the next write, at Tend(), at
// Close()), all of them in one transaction, so the file always holds the state after some
// whole batch and never half of one. WriteStatus() tells the game what to show the player.
//
// Kinds: a key holds the kind it was last written with. A typed read of a key stored with
// another kind returns the caller's default (an int read of a float key gives the default, a
// text read of an int key too); HasKey is true whatever the kind.
//
// Files: "<file>" plus SQLite's "<file>-wal" / "<file>-shm". One game per store: the file itself
// holds an exclusive flock(2) for the store's lifetime, so another name for it (a symbolic or
// hard link) is refused too; the kernel releases it when the process dies. A damaged file is renamed to
// "<file>.damaged-<UTC time>" (with its -wal/-shm) and a fresh store is started; nothing is deleted.
//
// Busy file: a commit on the main thread waits at most kCommitWait for the file's write lock
// (another process holding it, the checkpoint worker for a moment); a busy file then goes the
// way of a failed write (values kept, retried soon), quietly for kBusyGrace, after that with
// the warning and the error line of any failed write.
//
// Journal and checkpoints are chosen at open (PrefsOpenOptions): WAL with a checkpoint thread on
// a desktop; a platform whose file layer has no shared memory or no threads picks a rollback
// or memory journal, or runs the checkpoint jobs on the main thread from Tend(); its file layer
// can be flushed from the onCommitted callback.
//
// Failures are log lines, never exceptions: a failed write logs an error (once per run of
// failures, not at every retry) and returns false.
// Main thread only (the checkpoint worker is private and touches nothing of the caller's).
//
// Index: PrefKind, PrefEntry, kPrefsThreads, PrefsOpenOptions, OpenResult, PrefsWriteStatus, PrefsStore, PrefsBatch,
// Prefs
//        (process-wide current store), FormatPrefsDump, DefaultPrefsPath, kPrefsOrg /
//        kPrefsApp / kPrefsFile.
#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ll {

enum class PrefKind : int32_t { Int = 0, Float = 1, Text = 2 };

// "int", "float" or "text".
const char* PrefKindName(PrefKind kind);

// One stored entry; `value` is its en-US text ("-3", "1.5", or the text itself).
struct PrefEntry {
  std::string key;
  PrefKind kind{PrefKind::Int};
  std::string value;
  bool operator==(const PrefEntry&) const = default;
};

// The path that selects a throwaway in-memory store.
inline constexpr std::string_view kMemoryPrefs = ":memory:";
// The per-user location: SDL_GetPrefPath(kPrefsOrg, kPrefsApp) + kPrefsFile.
inline constexpr const char* kPrefsOrg = "Lassoland";
inline constexpr const char* kPrefsApp = "Lassoland";
inline constexpr const char* kPrefsFile = "prefs.db";

class PrefsStore;

// Whether this build can run the checkpoint worker on a thread of its own. The one place that
// knows about a platform without threads (a browser build without pthreads).
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kPrefsThreads = false;
#else
inline constexpr bool kPrefsThreads = true;
#endif

// The layout of a store file (its PRAGMA user_version): the table and what its rows mean. A
// file of an older layout is brought to this build's when it is opened, by the steps from its
// layout on, all in one transaction (the file stays as it was when one fails); a newer one is
// refused and left in place. Layout 1 is the first; a step is SQL run on the file's connection.
inline constexpr int32_t kPrefsLayout = 1;
struct PrefsLayoutStep {
  int32_t to{0};    // the layout it brings a file of layout `to - 1` to
  std::string sql;  // one or more statements
  bool operator==(const PrefsLayoutStep&) const = default;
};
// This build's steps (none yet: nothing came before layout 1).
const std::vector<PrefsLayoutStep>& PrefsLayoutSteps();

// How a file store keeps its journal and where its checkpoints run; fixed at open (a memory
// store ignores them). The defaults are the desktop's.
struct PrefsOpenOptions {
  enum class Journal {
    // Write-ahead log, synchronous=NORMAL, automatic checkpoint off; a checkpoint worker copies
    // the log into the file. Needs shared memory for the -shm index.
    Wal,
    // Rollback journal truncated after each commit, synchronous=FULL: no -shm file, no
    // checkpoints; a commit costs more (about 0.8 ms on ext4).
    Truncate,
    // The rollback journal in memory: for a file layer that is itself memory written out as a
    // whole (a browser's, flushed from onCommitted), where a crash loses the layer, not half a
    // commit. On a real disk a crash inside a commit could damage the file.
    Memory,
  };
  Journal journal{Journal::Wal};
  // WAL only: the checkpoint jobs on a worker thread (true) or on the main thread inside
  // Tend() (false: no thread is started).
  bool checkpointThread{kPrefsThreads};
  // Called on the main thread after writes reached the file, coalesced: at most once per
  // Tend() however many commits came before it, and once more at Close() when the last ones
  // came after the last Tend(). Never inside a batch or a commit.
  std::function<void()> onCommitted;
  // The layout this store is kept at, and the steps that bring older files to it (the build's;
  // tests give others).
  int32_t layout{kPrefsLayout};
  std::vector<PrefsLayoutStep> layoutSteps{PrefsLayoutSteps()};
};

// The longest a commit on the main thread waits for the file's write lock, and how long a
// busy file is retried quietly before it counts as a failed write.
inline constexpr std::chrono::milliseconds kCommitWait{5};
inline constexpr std::chrono::milliseconds kBusyGrace{2000};

// Whether the store keeps what the game sets (for the on-screen warning and the exit status).
struct PrefsWriteStatus {
  bool failing{false};        // values are waiting in memory because the last commit failed
  std::string reason;         // why the last commit failed ("the disk is full"), empty when none
  size_t unsaved{0};          // keys waiting to be written
  uint64_t failedCommits{0};  // commits that failed since the store was opened (retries too)
  size_t lostAtClose{0};      // values Close() could not write (they are lost)
  bool retrying{true};        // false: the store will never write them (PrefsStore::Unsaved)
};

// What opening a store gave.
struct OpenResult {
  bool ok{false};                     // the store is open and usable
  bool lockedByOther{false};          // another process holds the store: exit, do not retry
  bool diskFull{false};               // the disk has no room even to read the store (or make it)
  std::string message;                // why it failed, one line without "error: " (empty when ok)
  std::string path;                   // the file opened (the resolved default path), or ":memory:"
  std::string movedAsidePath;         // where a damaged file went, empty when none was moved
  std::unique_ptr<PrefsStore> store;  // the open store when ok (Prefs::OpenCurrent keeps it)
};

class PrefsStore {
 public:
  // Opens or creates the store at `path` ("" = DefaultPrefsPath(), ":memory:" = throwaway).
  // Takes the exclusive lock, checks the file (quick_check, application_id, user_version) and
  // moves a damaged one aside with an error line naming both paths. Never throws.
  static OpenResult Open(std::string_view path, const PrefsOpenOptions& options = {});

  // A store in memory standing in for the file at `path` that could not be read (a full
  // disk, OpenResult::diskFull): the game plays on it from defaults, and nothing it holds is
  // ever written anywhere, so values never loaded cannot overwrite the file once there is room.
  // WriteStatus() fails from the start with `reason`, not retrying; Close() names what is lost.
  static std::unique_ptr<PrefsStore> Unsaved(std::string_view path, std::string_view reason);

  ~PrefsStore();
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  // The stored integer, or `defaultValue` when the key is absent or holds another kind.
  int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
  // The stored float, or `defaultValue` when the key is absent or holds another kind.
  float GetFloat(std::string_view key, float defaultValue = 0.f);
  // The stored text, or `defaultValue` when the key is absent or holds another kind.
  std::string GetString(std::string_view key, std::string_view defaultValue = {});
  // The kind the key holds, nothing when absent.
  std::optional<PrefKind> KindOf(std::string_view key);
  // True when the key holds a value of any kind.
  bool HasKey(std::string_view key);

  // Creates or replaces the key (kind and value). Outside a batch: true once committed, false
  // (and an error line) when the commit failed; the value is then kept and retried. Inside a
  // batch: true (the batch commits it).
  bool SetInt(std::string_view key, int32_t value);
  bool SetFloat(std::string_view key, float value);
  bool SetString(std::string_view key, std::string_view value);
  // Removes the key (absent is fine); false and an error line on failure.
  bool DeleteKey(std::string_view key);
  // Removes every key; false and an error line on failure.
  bool DeleteAll();

  // Every entry, sorted by key (byte order).
  std::vector<PrefEntry> Dump();

  // The file path (":memory:" for a memory store).
  const std::string& Path() const;
  bool IsMemory() const;
  // Passive checkpoints the worker has completed so far, and the log frames they copied into
  // the file (diagnostics, tests and benchmarks: a checkpoint that copied nothing is not done).
  uint64_t CheckpointsDone() const;
  uint64_t CheckpointedFrames() const;

  // Whether writes are reaching the file; see PrefsWriteStatus.
  PrefsWriteStatus WriteStatus() const;
  // Where the host keeps the file somewhere that can refuse it after SQLite has written it (the
  // browser build copies the file into the page's storage), it says so here: a non-empty
  // reason makes WriteStatus report failing with it (values are in the file, so nothing is
  // unsaved there) until an empty reason clears it.
  void SetHostFailure(std::string reason);
  // Once a frame from the main loop: retries waiting values when their back-off has passed
  // and writes the checkpoint worker's lines. Cheap when nothing waits.
  void Tend();
  // True while a PrefsBatch is open on this store.
  bool InBatch() const;

  // Tries once more to write waiting values (an error line names how many were lost when
  // that fails), stops the worker, runs the final checkpoint, closes the file and releases
  // the lock.
  // Later calls on this object read defaults and fail writes (with an error line).
  void Close();

  // Internal: Open builds stores (Impl is private to platform/prefs).
  struct Impl;
  explicit PrefsStore(std::unique_ptr<Impl> impl);

 private:
  friend class PrefsBatch;
  void BeginBatch();
  bool EndBatch();
  // The store's file is gone (its folder removed, or it was moved): recreates it at its path
  // (with the folder) from everything this connection still holds and carries on there; false
  // (the store keeps failing, values kept) when that cannot be done yet.
  bool Reattach();

  std::unique_ptr<Impl> m_impl;
};

// One batch of writes on a store (see the top of this file): opened by the constructor,
// committed by the outermost batch's Commit() or destructor. Not movable; scope-bound.
class PrefsBatch {
 public:
  explicit PrefsBatch(PrefsStore& store);
  ~PrefsBatch() { Commit(); }
  PrefsBatch(const PrefsBatch&) = delete;
  PrefsBatch& operator=(const PrefsBatch&) = delete;

  // Ends this batch now (later calls do nothing and return the same answer). The outermost
  // batch commits: true when its values are in the file, false when the commit failed (the
  // values are kept and retried, see PrefsWriteStatus). An inner batch returns true: its
  // values joined the outer batch.
  bool Commit();

 private:
  PrefsStore* m_store;
  bool m_open{true};
  bool m_result{true};
};

// The process-wide store the game reads and writes.
class Prefs {
 public:
  // The current store; when nothing opened one, a fresh ":memory:" store is made here.
  static PrefsStore& Current();
  // Opens `path` (see PrefsStore::Open) with the options of SetOpenOptions and makes it
  // current, closing the previous one; on failure the current store is left as it was. The
  // returned result's `store` is empty.
  static OpenResult OpenCurrent(std::string_view path);
  // The options OpenCurrent opens with from now on (the platform's choice, set before the
  // game opens its store).
  static void SetOpenOptions(PrefsOpenOptions options);
  // Makes a PrefsStore::Unsaved store for `path` current, closing the previous one.
  static void UseUnsaved(std::string_view path, std::string_view reason);
  // Closes and drops the current store (the next Current() makes a fresh memory store).
  static void CloseCurrent();
  // True when a current store exists (does not create one).
  static bool HasCurrent();
};

// Test-only fault injection for every store of the process, to show that values which change
// together land whole: commits (an autocommit write, a batch, a retry) are counted from Arm(),
// and the `failFrom`th one and every later one fails as on a full disk ("the disk is full";
// nothing of it reaches the file, its values wait as after any failed commit). Since Close()
// cannot write either, the file is left as a game killed after the commit before would leave
// it. Off (the default) it costs one test of a flag per commit.
class PrefsFaults {
 public:
  // Counts commits from now on; fails from the `failFrom`th (1 = the next), none when 0.
  static void Arm(uint64_t failFrom = 0);
  // Nothing is counted or failed any more.
  static void Disarm();
  // Commits counted since Arm() (the failed ones too).
  static uint64_t Counted();
};

// "KEY<TAB>KIND<TAB>VALUE\n" per entry, in the given order (Dump() gives key order). A
// backslash, tab, line feed or carriage return inside a key or value is written as \\, \t, \n
// or \r so that every entry stays one line of three fields.
std::string FormatPrefsDump(const std::vector<PrefEntry>& entries);

// SDL_GetPrefPath("Lassoland", "Lassoland") + "prefs.db" (the folder is created); empty text
// and an error line when the platform gives no per-user folder.
std::string DefaultPrefsPath();

}  // namespace ll
