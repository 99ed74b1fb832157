#pragma once
// Runs a program of the emulated PC as a Linux command: the host options
// (options.h), the front end, signals and the restore.

#include "frontend/run.h"

namespace app {

// Parses the host options, shows the machine through the chosen front end
// and runs the program to its end, a break or a signal. Returns the exit
// status, one of pc/exit_status.h's table.
int RunCommand(const frontend::Program& program, int argc, char** argv);

}  // namespace app
