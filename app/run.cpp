// The host around a program of the emulated PC: reads the host options,
// picks the front end that shows the machine, and runs the program on it.
// Every way out (the end of the program, a break, a signal, a fatal fault)
// goes through the front end's restore, so the terminal is left as it was
// found.

#include "app/run.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <string>

#include "app/descriptors.h"
#include "app/options.h"
#include "app/signals.h"
#include "frontend/frontend.h"
#include "frontend/io/captures.h"
#include "frontend/io/file_write.h"
#include "frontend/io/notices.h"
#include "frontend/io/transcript.h"
#include "frontend/run.h"
#include "pc/exit_status.h"
#include "pc/machine.h"

namespace app {

namespace {

// `text` on standard output, for a command that prints and exits. Returns
// its exit status: a reader gone ends it quietly, any other failure says
// what failed on standard error.
int PrintAndExit(const char* program, const std::string& text) {
  const int error = frontend::WriteAll(STDOUT_FILENO, text);
  if (error == 0) return pc::EXIT_COMPLETED;
  const int status = frontend::ConsoleFailureStatus(STDOUT_FILENO, error);
  if (status != pc::EXIT_CONSOLE_LOST || error == EBADF) {
    std::fprintf(stderr, "%s: %s\n", program, frontend::OutputFailure(error).c_str());
  }
  return status;
}

// For the display benchmarks (VGAPOLY_SERVE_COST set): one line on standard
// error of what serving the front end cost the program's thread over the run,
// beside all the processor time the thread had. A share of the thread's own
// time, unlike the counts, holds on a busy machine.
void PrintServeCost(const char* program, const pc::Machine& machine, std::int64_t thread_cpu_ns) {
  const pc::Machine::ServeCost& cost = machine.serve_cost();
  std::fprintf(stderr, "%s: serve cost: snapshots=%llu serve_cpu_ms=%.3f serve_wall_ms=%.3f thread_cpu_ms=%.3f\n",
               program, static_cast<unsigned long long>(cost.snapshots), cost.cpu_ns / 1e6, cost.wall_ns / 1e6,
               thread_cpu_ns / 1e6);
}

// `status`, to return from main; or, when a front end has left a thread
// held inside a library (frontend::HoldExit), the end of the process with
// it at once, since the libraries' clean-up at exit would wait on that thread.
int LeaveWith(int status) {
  if (frontend::ExitHeld()) {
    std::fflush(nullptr);
    _exit(status);
  }
  return status;
}

}  // namespace

int RunCommand(const frontend::Program& program, int argc, char** argv, std::span<const Option> own) {
  HoldClosedStandardDescriptors();
  // From here on a signal or a fault ends the program with its status,
  // whatever it is doing: a front end that hangs as it starts included.
  TakeSignals(program.name);

  Settings settings;
  settings.front_end.program = program.name;
  settings.front_end.text_to_read = program.text_to_read;
  frontend::SetCommandName(program.name);
  const std::string usage_error =
      ParseArguments(std::span<char* const>(argv + 1, argc > 1 ? argc - 1 : 0), settings, own);
  if (!usage_error.empty()) {
    std::fprintf(stderr, "%s: %s\n", program.name, usage_error.c_str());
    return pc::EXIT_USAGE;
  }
  if (settings.help) return PrintAndExit(program.name, Help(program.name, program.about, own));
  if (settings.version) return PrintAndExit(program.name, Version(program.name));

  const frontend::Options& options = settings.front_end;
  std::string error;
  std::unique_ptr<frontend::FrontEnd> front_end = frontend::Choose(options, error);
  // The capture directory is made once there is a front end to show the
  // run, so a display that cannot start leaves nothing behind.
  if (front_end && !options.capture_dir.empty()) {
    const int dir_fd = frontend::OpenCaptureDir(options.capture_dir, error);
    front_end = dir_fd < 0 ? nullptr : frontend::WithCaptures(std::move(front_end), options.capture_dir, dir_fd);
  }
  if (!front_end) {
    std::fprintf(stderr, "%s: %s\n", program.name, error.c_str());
    return LeaveWith(pc::EXIT_USAGE);
  }

  pc::Machine& machine = pc::TheMachine();
  SignalsFrontEnd(front_end.get());
  BreakOnSignals(&machine);
  const frontend::RunOutcome outcome = frontend::Run(program, machine, *front_end);
  frontend::FlushNotices();
  if (const char* wanted = std::getenv("VGAPOLY_SERVE_COST"); wanted != nullptr && *wanted != '\0') {
    PrintServeCost(program.name, machine, outcome.thread_cpu_ns);
  }
  BreakOnSignals(nullptr);
  SignalsFrontEnd(nullptr);
  int status = outcome.status;
  if (status == pc::EXIT_COMPLETED) status = EndingSignalStatus();
  if (status == pc::EXIT_COMPLETED) status = front_end->FailureStatus();
  return LeaveWith(status);
}

}  // namespace app
