#pragma once
// Signals, from the first line of main to the last. Every signal whose
// default action would end the process (EndingSignals) is blocked in every
// thread and taken by one thread of its own, which may call into the machine
// and the front end. While the program runs, one breaks the machine, so the
// program ends through the same restore as a break, with the status 128 + n
// (pc/exit_status.h); should that restore not be done within a grace period
// (a display server that no longer answers), the emergency restore ends the
// process with the same status. Before the program runs (while a front end
// starts) and after it has ended, one ends the process at once, after the
// emergency restore. SIGTSTP (Ctrl+Z) gives the terminal back and stops the
// process; SIGCONT takes it again. SIGTTOU and SIGTTIN are blocked as well,
// so that the terminal never stops the process in the middle of a call: a
// front end that needs the terminal while its job is in the background asks
// for that stop instead (frontend/io/foreground.h), and this thread makes it
// unless an ending signal has come first. The faults are fatal.h's.

#include <signal.h>

#include "frontend/frontend.h"
#include "pc/machine.h"

namespace app {

// Every signal whose default action ends the process, but SIGKILL (which
// cannot be caught) and the faults that fatal.h handles: SIGHUP, SIGINT,
// SIGTERM, SIGQUIT, SIGPIPE, SIGXFSZ, every real-time signal and the rest.
// A write that fails for a reader gone (EPIPE) or a file size limit (EFBIG)
// leaves its SIGPIPE or SIGXFSZ pending on the thread that wrote, which
// blocks it: the failed write says it, where we write.
sigset_t EndingSignals();

// Installs the fatal handlers, blocks the signals above (and SIGTSTP,
// SIGCONT, SIGTTOU and SIGTTIN) in the calling thread, whose mask every
// later thread inherits, and starts the signal thread. Call it first,
// before any other thread.
// `program` names the command in the line a fatal fault leaves.
void TakeSignals(const char* program);

// The front end that signals suspend, resume and restore (nullptr for none).
void SignalsFrontEnd(frontend::FrontEnd* front_end);

// The program runs on `machine`: from now on an ending signal breaks it.
// nullptr once the program has ended and its front end has stopped.
void BreakOnSignals(pc::Machine* machine);

// The status of the first ending signal taken, or 0 when none came.
int EndingSignalStatus();

}  // namespace app
