// The host around a program of the emulated PC: reads the host options,
// picks the front end that shows the machine, and runs the program on it.
// Every way out (the end of the program, a break, a signal, a fatal fault)
// goes through the front end's restore, so the terminal is left as it was
// found.

#include "app/host.h"

#include <cstdio>
#include <memory>
#include <span>
#include <string>

#include "app/descriptors.h"
#include "app/fatal.h"
#include "app/options.h"
#include "app/signals.h"
#include "frontend/capture.h"
#include "frontend/frontend.h"
#include "frontend/reports.h"
#include "pc/exit_status.h"
#include "pc/machine.h"

namespace app {

int RunHosted(const Program& program, int argc, char** argv) {
  HoldClosedStandardDescriptors();
  Settings settings;
  settings.front_end.program = program.name;
  frontend::SetCommandName(program.name);
  const std::string usage_error =
      ParseArguments(std::span<char* const>(argv + 1, argc > 1 ? argc - 1 : 0), settings);
  if (!usage_error.empty()) {
    std::fprintf(stderr, "%s: %s\n", program.name, usage_error.c_str());
    return pc::EXIT_USAGE;
  }
  if (settings.help || settings.version) {
    const std::string text = settings.help ? Help(program.name, program.about) : Version(program.name);
    std::fputs(text.c_str(), stdout);
    return std::fflush(stdout) == 0 ? pc::EXIT_COMPLETED : pc::EXIT_HELP_UNWRITTEN;
  }

  BlockEndingSignals();

  // The capture directory is checked first, so a bad one stops the run
  // before a window opens or the terminal changes.
  const frontend::Options& options = settings.front_end;
  std::string error;
  if (!options.capture_dir.empty()) error = frontend::PrepareCaptureDir(options.capture_dir);
  std::unique_ptr<frontend::FrontEnd> front_end;
  if (error.empty()) front_end = frontend::Choose(options, error);
  if (front_end && !options.capture_dir.empty()) {
    front_end = frontend::WithCapture(std::move(front_end), options.capture_dir);
  }
  if (!front_end) {
    std::fprintf(stderr, "%s: %s\n", program.name, error.c_str());
    return pc::EXIT_USAGE;
  }

  pc::Machine& machine = pc::TheMachine();
  WatchEndingSignals(machine);
  RestoreOnFatal(front_end.get());
  InstallFatalHandlers(program.name);
  machine.Attach(front_end.get());
  front_end->Start(machine);

  int status = pc::EXIT_COMPLETED;
  try {
    program.entry();
    // A break that came in after the program's last call into the machine
    // (the console failing on the closing text, a signal) still counts.
    if (machine.BreakPending()) machine.Time();
    // The run went to its end: the front end may keep the final screen up
    // (the window, until a key), and a break meanwhile counts as well.
    pc::ScreenState final_screen;
    machine.Capture(final_screen);
    front_end->Ended(final_screen);
    if (machine.BreakPending()) machine.Time();
  } catch (const pc::Terminated& terminated) {
    status = terminated.status;
  }

  front_end->Stop();
  machine.Attach(nullptr);
  RestoreOnFatal(nullptr);
  if (status == pc::EXIT_COMPLETED) status = EndingSignalStatus();
  return status;
}

}  // namespace app
