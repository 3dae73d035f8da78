// Private to platform/prefs: the store's files on disk: the exclusive process lock and the
// move-aside of a damaged store. POSIX only.
#pragma once
#include <optional>
#include <string>

namespace ll::prefs {

// An exclusive flock on "<file>.lock", held while the object lives. The kernel drops it when
// the process dies, so a crashed game never leaves the store locked.
class FileLock {
 public:
  enum class Status { Locked, HeldByOther, Failed };

  FileLock() = default;
  ~FileLock() { Release(); }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Opens (creating) `lockPath` and takes the lock without waiting. On HeldByOther,
  // `detail` names the holder's process id when the lock file tells it; on Failed, the reason.
  Status Acquire(const std::string& lockPath, std::string& detail);
  void Release();
  bool Held() const { return m_fd >= 0; }

 private:
  int m_fd{-1};
};

// True when a file (of any type) exists at `path`.
bool PathExists(const std::string& path);

// Renames `path` and its "-wal", "-shm" and "-journal" companions to
// "<path>.damaged-<UTC yyyymmddThhmmssZ>" (plus "-N" if that name is taken) with the same
// suffixes, so SQLite can still open the moved copy with its log. Returns the new path of the
// main file, or nothing and `error` when a rename failed (a stale -wal must not stay beside
// a fresh store, so any failure counts).
std::optional<std::string> MoveAside(const std::string& path, std::string& error);

}  // namespace ll::prefs
