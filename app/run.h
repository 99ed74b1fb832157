#pragma once
// Runs a program of the emulated PC as a Linux command: the host options
// (options.h), the front end, signals and the restore.

#include <span>

#include "app/options.h"
#include "frontend/run.h"

namespace app {

// Parses the host options and the command's own (`own`), shows the machine
// through the chosen front end and runs the program to its end, a break or
// a signal. Returns the exit status, one of pc/exit_status.h's table.
int RunCommand(const frontend::Program& program, int argc, char** argv, std::span<const Option> own = {});

}  // namespace app
