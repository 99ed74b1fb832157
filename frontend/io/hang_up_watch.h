#pragma once
// Standard output watched for its reader going away (a pipe closed at the
// far end), on the key thread's poll beside the keys. The program is ended
// as a failed write would end it (pc::EXIT_CONSOLE_LOST), without waiting
// for its next text, which may be a whole pass away.

#include <poll.h>

#include "pc/machine.h"

namespace frontend {

class HangUpWatch {
 public:
  // Watches `fd`; -1 watches nothing.
  void Watch(int fd) { fd_ = fd; }
  bool Watching() const { return fd_ >= 0; }
  // The entry for poll: no events asked for, as a hang-up and an error
  // are always told; skipped by poll when nothing is watched.
  pollfd Poll() const { return {fd_, 0, 0}; }
  // What poll found for the entry: a reader gone ends the program, once.
  void Check(short revents, pc::Machine& machine);

 private:
  int fd_ = -1;
};

}  // namespace frontend
