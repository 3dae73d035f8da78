// Private to platform/prefs: the store's files on disk: the exclusive process lock and the
// move-aside of a damaged store. POSIX only.
#pragma once
#include <optional>
#include <string>

namespace ll::prefs {

// An exclusive flock(2) on the store file itself, held while the object lives. It is taken on
// the file (the inode), not on its name, so a symbolic or hard link to a store in use is
// refused as well. The kernel drops it when the process dies, so a killed game never leaves
// the store locked. Never fcntl/lockf: SQLite holds fcntl locks on the same file, and POSIX
// drops all of a process's fcntl locks on a file when any descriptor of it is closed. For the
// same reason the descriptor is closed only after every SQLite connection to the file is.
class FileLock {
 public:
  enum class Status { Locked, HeldByOther, Failed };

  FileLock() = default;
  ~FileLock() { Release(); }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Opens (creating an empty one when absent) the store file at `path` and takes the lock
  // without waiting. On HeldByOther, `detail` is the holder's process id when the system
  // tells it (/proc/locks), else empty; on Failed, the reason.
  Status Acquire(const std::string& path, std::string& detail);
  void Release();
  bool Held() const { return m_fd >= 0; }
  // True while `path` still names the locked file (not removed, renamed or replaced).
  bool StillAt(const std::string& path) const;

 private:
  int m_fd{-1};
};

// The name a finished log is moved to at close ("<file>-wal.done") and deleted from by the
// next game's checkpoint worker (off the main thread).
std::string RetiredLogPath(const std::string& path);
// Moves "<path>-wal" to RetiredLogPath(path) and removes "<path>-shm" (its index); called
// after the last connection closed with every frame of the log in the file. When the rename
// fails (something else is at the new name), the log is deleted instead (it must not stay
// beside the file: a copy restored there would replay it) and the reason is returned; empty
// when the rename worked.
std::string RetireLog(const std::string& path);

// True when a file (of any type) exists at `path`.
bool PathExists(const std::string& path);

// Renames `path` and its "-wal", "-shm" and "-journal" companions to
// "<path>.damaged-<UTC yyyymmddThhmmssZ>" (plus "-N" if that name is taken) with the same
// suffixes, so SQLite can still open the moved copy with its log. Returns the new path of the
// main file, or nothing and `error` when a rename failed (a stale -wal must not stay beside
// a fresh store, so any failure counts).
std::optional<std::string> MoveAside(const std::string& path, std::string& error);

}  // namespace ll::prefs
