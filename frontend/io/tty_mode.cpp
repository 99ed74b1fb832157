#include "frontend/io/tty_mode.h"

#include <unistd.h>

#include "frontend/io/foreground.h"

namespace frontend {

bool TtyMode::EnterRaw(int fd) {
  if (raw_) return true;
  if (!isatty(fd) || !InForeground(fd) || tcgetattr(fd, &saved_) != 0) return false;
  termios raw = saved_;
  raw.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
  raw.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cflag |= CS8;
  raw.c_oflag |= OPOST | ONLCR;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  if (tcsetattr(fd, TCSAFLUSH, &raw) != 0) return false;
  fd_ = fd;
  raw_mode_ = raw;
  raw_ = true;
  return true;
}

void TtyMode::Restore() {
  // Taken and cleared at once, so a restore at signal time and one on the
  // program's thread put the mode back once between them.
  if (!raw_.exchange(false)) return;
  if (!InForeground(fd_)) return;
  // Now, not after the output drains: a terminal that no longer reads must
  // not keep the program from ending. Keys typed but unread are dropped, so
  // they do not spill into the shell.
  tcflush(fd_, TCIFLUSH);
  tcsetattr(fd_, TCSANOW, &saved_);
}

int TtyMode::SuspendCode() const {
  if (fd_ < 0 || !(saved_.c_lflag & ISIG) || saved_.c_cc[VSUSP] == _POSIX_VDISABLE) return -1;
  return saved_.c_cc[VSUSP];
}

void TtyMode::Suspend() {
  if (!raw_) return;
  Restore();
  suspended_ = true;
}

void TtyMode::Resume() {
  if (!raw_ && !suspended_) return;
  if (!InForeground(fd_)) {
    LeaveToShell();
    return;
  }
  suspended_ = false;
  tcsetattr(fd_, TCSANOW, &raw_mode_);
  raw_ = true;
}

void TtyMode::LeaveToShell() {
  if (raw_.exchange(false)) suspended_ = true;
}

}  // namespace frontend
