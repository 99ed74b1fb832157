#pragma once
// The last way out: a fatal fault (SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL,
// SIGTRAP, SIGSYS) or an exception no one catches, on any thread. The front
// end's emergency restore puts the terminal back first, then one line on
// standard error says what ended the program, then the fault takes its
// course (the default, or a sanitizer's report), so the shell sees 128 + n.
//
// Each of them is a fault when the kernel raises it for our own code (a
// bad address, a breakpoint instruction as a library's fatal error makes, a
// system call refused) or when we raise it ourselves (abort). Sent by
// another process (kill -SEGV, kill -TRAP) it only asks the program to end,
// no fault having happened: it is handed to the signal thread (signals.h),
// which takes it as it takes SIGTERM, and nothing is said of a fault.

#include <pthread.h>

#include <span>

#include "frontend/frontend.h"

namespace app {

// The signals the handlers take: the faults that come at the instruction
// that makes them, which no other thread could take in its place.
std::span<const int> FatalSignals();

// Installs the handlers; `program` names the command in the line they leave.
void InstallFatalHandlers(const char* program);

// The thread that these signals from another process are handed to. It
// must have them blocked, and wait for them.
void HandFaultsFromOutsideTo(pthread_t thread);

// The front end a fatal fault must restore (nullptr for none); set it
// before the front end takes the terminal.
void RestoreOnFatal(frontend::FrontEnd* front_end);

// The front end's emergency restore, as a fatal fault makes it:
// async-signal-safe, for a way out that cannot wait for the orderly one.
void RestoreInEmergency();

}  // namespace app
