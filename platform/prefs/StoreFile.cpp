#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <set>
#include <utility>

#include "platform/core/Format.h"
#include "platform/prefs/StoreFile_local.h"

namespace ll::prefs {

namespace {
std::string ErrnoText(int e) { return Format("{0} (errno {1})", std::strerror(e), e); }

// The process holding an flock on the file `st` names, from one read of /proc/locks ("1: FLOCK
// ADVISORY WRITE 1234 fe:00:10953539 0 EOF": device major and minor in hex, inode in decimal).
std::string ScanLocks(const struct stat& st) {
  std::FILE* f = std::fopen("/proc/locks", "re");
  if (!f) return {};
  std::string pid;
  char line[256];
  while (pid.empty() && std::fgets(line, sizeof line, f)) {
    char type[16] = {}, kind[16] = {}, mode[16] = {};
    long holder = 0;
    unsigned maj = 0, min = 0;
    unsigned long long ino = 0;
    if (std::sscanf(line, "%*d: %15s %15s %15s %ld %x:%x:%llu", type, kind, mode, &holder, &maj, &min, &ino) != 7)
      continue;  // also the "->" lines of waiting locks
    if (std::strcmp(type, "FLOCK") != 0 || maj != major(st.st_dev) || min != minor(st.st_dev) ||
        ino != static_cast<unsigned long long>(st.st_ino))
      continue;
    pid = ToText(static_cast<int64_t>(holder));
  }
  std::fclose(f);
  return pid;
}

// The process holding an flock on the file behind `fd`, else empty. The kernel prints the
// list in pieces while other processes lock and unlock, so one read can miss a line that is
// there all along: a few reads are asked before giving up.
std::string HolderPid(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return {};
  std::string pid;
  for (int attempt = 0; attempt < 4 && pid.empty(); ++attempt) pid = ScanLocks(st);
  return pid;
}

// The files this process holds a lock on, by (device, inode). A refusal by a lock of this
// process is told from this set: /proc/locks is read while other processes take and drop
// locks, and a read then can miss the holder's line.
std::mutex g_heldMutex;
std::set<std::pair<dev_t, ino_t>> g_held;

bool HeldHere(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return false;
  std::lock_guard<std::mutex> lock(g_heldMutex);
  return g_held.count({st.st_dev, st.st_ino}) != 0;
}

void NoteHeld(int fd, bool held) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return;
  std::lock_guard<std::mutex> lock(g_heldMutex);
  if (held) {
    g_held.insert({st.st_dev, st.st_ino});
  } else {
    g_held.erase({st.st_dev, st.st_ino});
  }
}

std::string UtcStamp() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
  return buf;
}

constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

bool AnyTaken(const std::string& aside) {
  if (PathExists(aside)) return true;
  for (const char* s : kCompanions)
    if (PathExists(aside + s)) return true;
  return false;
}
}  // namespace

FileLock::Status FileLock::Acquire(const std::string& path, std::string& detail) {
  Release();
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  // A write-protected store still gets its lock (the open then reports it read-only).
  if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    detail = ErrnoText(errno);
    return Status::Failed;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    int e = errno;
    if (e == EWOULDBLOCK) {
      detail = HeldHere(fd) ? ToText(static_cast<int64_t>(::getpid())) : HolderPid(fd);
      ::close(fd);
      return Status::HeldByOther;
    }
    ::close(fd);
    detail = "cannot lock it: " + ErrnoText(e);
    return Status::Failed;
  }
  m_fd = fd;
  NoteHeld(m_fd, true);
  return Status::Locked;
}

void FileLock::Release() {
  // Closing the descriptor drops the flock (and would drop SQLite's fcntl locks on the file
  // if a connection were still open: callers close their connections first).
  if (m_fd >= 0) {
    NoteHeld(m_fd, false);
    ::close(m_fd);
  }
  m_fd = -1;
}

bool FileLock::StillAt(const std::string& path) const {
  struct stat held {
  }, named{};
  if (m_fd < 0 || ::fstat(m_fd, &held) != 0) return false;
  if (::stat(path.c_str(), &named) != 0) return false;
  return held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

std::string RetiredLogPath(const std::string& path) { return path + "-wal.done"; }

std::string RetireLog(const std::string& path) {
  const std::string wal = path + "-wal";
  std::string why;
  if (::rename(wal.c_str(), RetiredLogPath(path).c_str()) != 0) {
    why = Format("cannot rename {0} to {1}: {2}", wal, RetiredLogPath(path), ErrnoText(errno));
    if (::unlink(wal.c_str()) != 0 && errno != ENOENT) {
      // Its frames are all in the file: the next game's SQLite starts it over.
      why += Format("; nor delete it: {0}", ErrnoText(errno));
      return why;
    }
  }
  ::unlink((path + "-shm").c_str());
  return why;
}

bool PathExists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

std::optional<std::string> MoveAside(const std::string& path, std::string& error) {
  const std::string base = path + ".damaged-" + UtcStamp();
  std::string aside = base;
  for (int n = 1; AnyTaken(aside); ++n) aside = base + "-" + ToText(n);
  auto move = [&](const std::string& from, const std::string& to) {
    if (!PathExists(from)) return true;
    if (::rename(from.c_str(), to.c_str()) == 0) return true;
    error = Format("cannot rename {0} to {1}: {2}", from, to, ErrnoText(errno));
    return false;
  };
  if (!move(path, aside)) return std::nullopt;
  for (const char* s : kCompanions)
    if (!move(path + s, aside + s)) return std::nullopt;
  return aside;
}

}  // namespace ll::prefs
