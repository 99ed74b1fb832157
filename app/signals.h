#pragma once
// The signals that end the program: SIGINT, SIGTERM, SIGHUP, and every other
// one whose default would end it without a word. They are blocked in every
// thread and taken by one thread of its own, which may then call into the
// machine, so each ends the program through the same restore as a break,
// with the status 128 + n (pc/exit_status.h).

#include "pc/machine.h"

namespace app {

// Blocks the ending signals in the calling thread, and ignores SIGPIPE: a
// reader gone away shows up as EPIPE from write, handled where we write.
// Call it before any thread starts, so that all of them inherit the mask.
void BlockEndingSignals();

// Starts the thread that takes the ending signals: each one breaks `machine`.
void WatchEndingSignals(pc::Machine& machine);

// The status of the first ending signal taken, or 0 when none came.
int EndingSignalStatus();

}  // namespace app
