/*
 * Thin wrappers over pipe2, write, read and close on one descriptor pair, -1 meaning not open.
 */
#include "frontend/io/wake_pipe.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace frontend {

bool WakePipe::Open(bool nonblocking) { return pipe2(fds_, O_CLOEXEC | (nonblocking ? O_NONBLOCK : 0)) == 0; }

void WakePipe::Close() {
  for (int& fd : fds_) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
}

void WakePipe::Wake() const {
  const char byte = 0;
  while (write(fds_[1], &byte, 1) < 0 && errno == EINTR) {
  }
}

void WakePipe::Drain() const {
  char bytes[64];
  // Ends on the empty pipe's EAGAIN; a blocking pipe would wait here instead.
  while (read(fds_[0], bytes, sizeof bytes) > 0) {
  }
}

}  // namespace frontend
