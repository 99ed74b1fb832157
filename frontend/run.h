#pragma once
// One run of a program on the emulated PC, the same for the command and the
// page: the front end starts, the program runs on the calling thread to its
// end or a break, the final screen is handed over, and the front end stops,
// whichever way the run ended. What goes around it (options, signals, the
// page's word of the end) is the caller's.

#include <cstdint>

#include "frontend/frontend.h"
#include "pc/machine.h"

namespace frontend {

struct Program {
  const char* name;   // the command's name, for its usage and its messages
  const char* about;  // what it does, in whole lines, for --help; the page has none
  void (*entry)();    // the program itself, run on the calling thread
  // Its mode-13h screens carry text the user must read (captions, a table):
  // a front end that draws them too small to read says so.
  bool text_to_read = false;
};

struct RunOutcome {
  int status;                  // pc/exit_status.h's: completed, or what ended it
  std::int64_t thread_cpu_ns;  // the calling thread's processor time from Start to Stop
};

// Runs `program` on `machine`, shown by `front_end`, which is attached for
// the run and detached after it. A break that comes in after the program's
// last call into the machine still ends it, and so does one while the front
// end holds the final screen.
RunOutcome Run(const Program& program, pc::Machine& machine, FrontEnd& front_end);

}  // namespace frontend
