#include "frontend/terminal/terminal_writer.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "pc/exit_status.h"

namespace frontend {

void TerminalWriter::Open(pc::Machine& machine) {
  machine_ = &machine;
  if (const char* name = ttyname(out_fd_)) {
    write_fd_ = open(name, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  }
}

void TerminalWriter::Close() {
  if (write_fd_ >= 0) close(write_fd_);
  write_fd_ = -1;
}

bool TerminalWriter::DropCut() {
  if (!cut_) return false;
  cut_ = false;
  tcflush(fd(), TCOFLUSH);
  return true;
}

bool TerminalWriter::Send(std::string_view bytes, const std::function<bool()>& give_up) {
  if (failed_) return false;
  // The shell's blocking descriptor is written in pieces: a terminal that
  // stops reading can still catch a piece half written.
  const bool blocking = write_fd_ < 0;
  const int fd = blocking ? out_fd_ : write_fd_;
  constexpr std::size_t PIECE = 4096;
  constexpr int WAIT_MS = 100;
  while (!bytes.empty()) {
    bool wait = false;
    if (blocking) {
      pollfd ready = {fd, POLLOUT, 0};
      const int n = poll(&ready, 1, WAIT_MS);
      // On an error or a hang-up the write below says what went wrong.
      wait = n == 0 || (n < 0 && errno == EINTR);
    }
    if (!wait) {
      const ssize_t n = write(fd, bytes.data(), blocking ? std::min(bytes.size(), PIECE) : bytes.size());
      if (n > 0) {
        bytes.remove_prefix(static_cast<std::size_t>(n));
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
        // The terminal has gone (hung up, closed): nothing can be shown, so
        // the program ends the way it does on a broken pipe.
        failed_ = true;
        machine_->Break(pc::EXIT_CONSOLE_LOST);
        return false;
      }
      // Full: wait for room.
      pollfd room = {fd, POLLOUT, 0};
      poll(&room, 1, WAIT_MS);
    }
    if (give_up()) {
      cut_ = true;
      return false;
    }
  }
  return true;
}

void TerminalWriter::SendLast(std::string_view bytes, std::chrono::steady_clock::time_point deadline) {
  Send(bytes, [deadline] { return std::chrono::steady_clock::now() >= deadline; });
}

}  // namespace frontend
