#pragma once
// The last way out: a fatal fault (SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL)
// or an exception no one catches, on any thread. The front end's emergency
// restore puts the terminal back first, then one line on standard error says
// what ended the program, then the fault takes its course (the default, or a
// sanitizer's report), so the shell sees 128 + n for it.

#include "frontend/frontend.h"

namespace app {

// Installs the handlers; `program` names the command in the line they leave.
void InstallFatalHandlers(const char* program);

// The front end a fatal fault must restore (nullptr for none); set it
// before the front end takes the terminal.
void RestoreOnFatal(frontend::FrontEnd* front_end);

}  // namespace app
