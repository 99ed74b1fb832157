#pragma once
// Runs a program of the emulated PC as a Linux command: the host options
// (options.h), the front end, signals and the restore.

namespace app {

struct Program {
  const char* name;   // the command's name, for its usage and its messages
  const char* about;  // what it does, in whole lines, for --help
  void (*entry)();    // the program itself, run on the calling thread
};

// Parses the host options, shows the machine through the chosen front end
// and runs the program to its end, a break or a signal. Returns the exit
// status, one of pc/exit_status.h's table.
int RunCommand(const Program& program, int argc, char** argv);

}  // namespace app
