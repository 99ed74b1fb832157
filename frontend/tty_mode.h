#pragma once
// Raw mode for a terminal on standard input, and putting it back. Raw here
// means: no echo, no line editing, no signals from Ctrl+C (it arrives as the
// byte 3, for the machine to treat as a break), no flow control, no CR to LF
// on input; output processing stays on, so "\n" still starts a new line.

#include <termios.h>

namespace frontend {

class TtyMode {
 public:
  // Puts `fd` into raw mode; false (nothing changed) if it is no terminal.
  bool EnterRaw(int fd);
  // Puts the saved mode back; async-signal-safe, and a no-op if not raw.
  void Restore();
  bool Raw() const { return raw_; }

 private:
  int fd_ = -1;
  termios saved_{};
  volatile bool raw_ = false;
};

}  // namespace frontend
