/*
 * Writes a whole buffer to a file and removes the file if writing or closing fails.
 */
#include "frontend/file_write.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace frontend {

std::string WriteFileBytes(const std::string& path, std::span<const std::uint8_t> bytes,
                           FileMode mode, bool* exists) {
  if (exists != nullptr) *exists = false;
  const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (mode == FileMode::CREATE_NEW ? O_EXCL : O_TRUNC);
  const int fd = ::open(path.c_str(), flags, 0644);
  if (fd < 0) {
    if (errno == EEXIST && exists != nullptr) *exists = true;
    // Returning here skips the unlink below, so a file that CREATE_NEW found in place is kept.
    return std::strerror(errno);
  }
  std::size_t done = 0;
  int error = 0;
  while (done < bytes.size()) {
    // One write may take fewer bytes than asked, so the loop goes on from what is done.
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = errno;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  // Close can report a late write error, but an earlier error is kept in preference.
  if (::close(fd) != 0 && error == 0 && errno != EINTR) error = errno;
  if (error != 0) {
    ::unlink(path.c_str());
    return std::strerror(error);
  }
  return {};
}

}  // namespace frontend
