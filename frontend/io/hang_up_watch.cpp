/*
 * Breaks the machine when poll reports the output gone.
 */
#include "frontend/io/hang_up_watch.h"

#include "pc/exit_status.h"

namespace frontend {

void HangUpWatch::Check(short revents, pc::Machine& machine) {
  if (!(revents & (POLLERR | POLLHUP | POLLNVAL))) return;
  machine.Break(pc::EXIT_CONSOLE_LOST);
  // Left set, it would make every later poll return at once.
  fd_ = -1;
}

}  // namespace frontend
