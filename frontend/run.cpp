#include "frontend/run.h"

#include <memory>

#include "pc/clock.h"
#include "pc/exit_status.h"
#include "pc/screen_state.h"

namespace frontend {

RunOutcome Run(const Program& program, pc::Machine& machine, FrontEnd& front_end) {
  machine.Attach(&front_end);
  front_end.Start(machine);
  RunOutcome outcome{pc::EXIT_COMPLETED, 0};
  const std::int64_t cpu_start = pc::ThreadCpuNanoseconds();
  try {
    program.entry();
    // A break that came in after the program's last call into the machine
    // (the console failing on the closing text, a signal, a key at the last
    // pause) still counts.
    machine.ThrowPendingBreak();
    // The run went to its end: the front end may keep the final screen up
    // (the window, until a key), and a break meanwhile counts as well.
    // On the heap: the page's stack is small.
    const auto final_screen = std::make_unique<pc::ScreenState>();
    machine.Snapshot(*final_screen);
    front_end.Ended(*final_screen);
    machine.ThrowPendingBreak();
  } catch (const pc::Terminated& terminated) {
    outcome.status = terminated.status;
  }
  outcome.thread_cpu_ns = pc::ThreadCpuNanoseconds() - cpu_start;
  front_end.Stop();
  machine.Attach(nullptr);
  return outcome;
}

}  // namespace frontend
