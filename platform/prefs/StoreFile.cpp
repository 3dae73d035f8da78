#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/core/Format.h"
#include "platform/prefs/StoreFile_local.h"

namespace ll::prefs {

namespace {
std::string ErrnoText(int e) { return Format("{0} (errno {1})", std::strerror(e), e); }

std::string ReadHolderPid(int fd) {
  char buf[32] = {};
  ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
  if (n <= 0) return {};
  auto pid = ParseInt(Trim(std::string_view(buf, static_cast<size_t>(n))));
  return pid ? ToText(*pid) : std::string();
}

void WriteOwnPid(int fd) {
  // Informational only (the lock is the flock, not the content): tells a second process
  // who holds the store.
  std::string pid = ToText(static_cast<int32_t>(::getpid())) + "\n";
  if (::ftruncate(fd, 0) == 0) {
    ssize_t w = ::pwrite(fd, pid.data(), pid.size(), 0);
    (void)w;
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

FileLock::Status FileLock::Acquire(const std::string& lockPath, std::string& detail) {
  Release();
  int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    detail = Format("cannot open the lock file {0}: {1}", lockPath, ErrnoText(errno));
    return Status::Failed;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    int e = errno;
    if (e == EWOULDBLOCK) {
      detail = ReadHolderPid(fd);
      ::close(fd);
      return Status::HeldByOther;
    }
    ::close(fd);
    detail = Format("cannot lock {0}: {1}", lockPath, ErrnoText(e));
    return Status::Failed;
  }
  WriteOwnPid(fd);
  m_fd = fd;
  return Status::Locked;
}

void FileLock::Release() {
  // Closing the descriptor drops the flock. The lock file stays: removing it would let a
  // process that already opened it lock an inode nobody else sees.
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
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
