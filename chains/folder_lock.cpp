#include "chains/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

namespace chains {

namespace fs = std::filesystem;

namespace {

fs::path lockFileOf(const fs::path& chainDir) {
  std::string name = ".";  // appended piece by piece: gcc 12 warns falsely on "." + s + ".lock"
  name += chainDir.filename().string();
  name += ".lock";
  return chainDir.parent_path() / name;
}

// The holder's process id as the lock file states it, digits only.
std::string holderOf(int fd) {
  char buf[32] = {};
  const ssize_t n = pread(fd, buf, sizeof buf - 1, 0);
  std::string pid;
  for (ssize_t i = 0; i < n && buf[i] >= '0' && buf[i] <= '9'; ++i) pid += buf[i];
  return pid;
}

}  // namespace

std::string lockChainFolder(const fs::path& chainDir, FolderLock& lock) {
  unlockChainFolder(lock);
  const fs::path file = lockFileOf(chainDir);
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  const int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return "cannot open " + file.string() + ": " + std::strerror(errno);
  int rc;
  do {
    rc = flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    const int err = errno;
    const std::string pid = holderOf(fd);
    close(fd);
    if (err != EWOULDBLOCK) return "cannot lock " + chainDir.string() + ": " + std::strerror(err);
    return chainDir.string() + " is being written by " +
           (pid.empty() ? std::string("another process") : "process " + pid);
  }
  const std::string pid = std::to_string(getpid()) + "\n";
  if (ftruncate(fd, 0) != 0 || pwrite(fd, pid.data(), pid.size(), 0) < 0) {
    // The lock holds without the note of its holder.
  }
  lock.fd = fd;
  return {};
}

void unlockChainFolder(FolderLock& lock) {
  if (lock.fd < 0) return;
  close(lock.fd);  // closing the last descriptor releases the lock
  lock.fd = -1;
}

}  // namespace chains
