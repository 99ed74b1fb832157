#include "frontend/io/file_write.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

namespace frontend {

namespace {

// A hidden name no one can guess ahead of us: someone who can write into
// the directory could otherwise put a file (or a link) there first, and
// make every attempt fail.
std::string TemporaryName() {
  static constexpr char DIGITS[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::random_device random;
  std::string name = ".vgapoly-";
  for (int i = 0; i < 12; ++i) name += DIGITS[random() % (sizeof DIGITS - 1)];
  return name + ".part";
}

}  // namespace

int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? errno : EIO;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

PendingFile::PendingFile(int dir_fd, std::span<const std::uint8_t> bytes) : dir_fd_(dir_fd) {
  int fd = -1;
  std::string name;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    name = TemporaryName();
    fd = ::openat(dir_fd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    error_ = std::strerror(errno);
    return;
  }
  temporary_ = name;
  // Flushed before it is named: after a crash the name holds the old file
  // or the whole new one, never an empty one.
  int error = WriteAll(fd, {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0 && errno != EINTR) error = errno;
  if (error != 0) {
    error_ = std::strerror(error);
    ::unlinkat(dir_fd_, temporary_.c_str(), 0);
    temporary_.clear();
  }
}

PendingFile::~PendingFile() {
  if (!temporary_.empty()) ::unlinkat(dir_fd_, temporary_.c_str(), 0);
}

int PendingFile::Name(const std::string& name, FileMode mode) {
  if (temporary_.empty()) return EBADF;
  if (mode == FileMode::REPLACE) {
    if (::renameat(dir_fd_, temporary_.c_str(), dir_fd_, name.c_str()) != 0) return errno;
  } else if (::renameat2(dir_fd_, temporary_.c_str(), dir_fd_, name.c_str(), RENAME_NOREPLACE) != 0) {
    // A file system that cannot rename without replacing can still make a
    // second link, which fails just the same when the name is taken.
    if (errno != EINVAL && errno != ENOSYS) return errno;
    if (::linkat(dir_fd_, temporary_.c_str(), dir_fd_, name.c_str(), 0) != 0) return errno;
    ::unlinkat(dir_fd_, temporary_.c_str(), 0);
  }
  temporary_.clear();
  return 0;
}

}  // namespace frontend
