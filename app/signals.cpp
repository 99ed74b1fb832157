#include "app/signals.h"

#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <iterator>
#include <mutex>
#include <thread>

#include "app/fatal.h"
#include "frontend/io/foreground.h"
#include "pc/exit_status.h"

namespace app {

namespace {

// The signals whose default action ignores them, stops the process or lets
// it go on: the few the system defines so. Every other signal, each
// real-time one included, ends a process that has not made other plans.
constexpr int NOT_ENDING[] = {SIGCHLD, SIGCONT, SIGURG, SIGWINCH, SIGSTOP, SIGTSTP, SIGTTIN, SIGTTOU};

// How long the orderly restore may take after an ending signal before the
// emergency one ends the process: more than the terminal's own deadline
// for its last bytes.
constexpr auto GRACE = std::chrono::seconds(2);

// Blocked in every thread: the ending signals, the two of the stop, and
// the terminal's two for a job in the background, so that no call on the
// terminal is ever stopped halfway (frontend/io/foreground.h).
sigset_t BlockedSignals() {
  sigset_t set = EndingSignals();
  for (const int signo : {SIGTSTP, SIGCONT, SIGTTOU, SIGTTIN}) sigaddset(&set, signo);
  return set;
}

// What the signal thread waits for: those, and the faults that another
// process may send (fatal.h hands them over).
sigset_t WatchedSignals() {
  sigset_t set = BlockedSignals();
  for (const int signo : FatalSignals()) sigaddset(&set, signo);
  return set;
}

std::atomic<int> g_signal_status{0};
// What the signal thread deals with. Held while it uses them, so that the
// program's thread cannot take them away meanwhile.
std::mutex g_mutex;
frontend::FrontEnd* g_front_end = nullptr;
pc::Machine* g_machine = nullptr;
std::atomic<bool> g_running{false};

bool EndingSignalPending() {
  const sigset_t ending = EndingSignals();
  sigset_t pending;
  sigpending(&pending);
  sigandset(&pending, &pending, &ending);
  return !sigisemptyset(&pending);
}

// No orderly way out is left (or there is none yet): the front end's
// emergency restore, then the end, with the status of the first signal.
[[noreturn]] void EndNow() {
  RestoreInEmergency();
  _exit(g_signal_status.load());
}

void End(int signo) {
  int expected = 0;
  g_signal_status.compare_exchange_strong(expected, pc::SignalExitStatus(signo));
  {
    std::lock_guard lock(g_mutex);
    if (g_machine == nullptr) EndNow();
    g_machine->Break(g_signal_status.load());
  }
  // The program's thread ends at its next call into the machine and
  // restores the terminal. A second ending signal meanwhile insists: every
  // thread blocks them, so it waits, pending, to be seen here.
  const auto deadline = std::chrono::steady_clock::now() + GRACE;
  while (std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!g_running.load()) return;
    if (EndingSignalPending()) break;
  }
  std::lock_guard lock(g_mutex);
  if (g_running.load()) EndNow();
}

void Resume() {
  std::lock_guard lock(g_mutex);
  if (g_front_end) g_front_end->Resume();
}

// Stops the process with `signo` at its default, here, the one thread that
// has it unblocked; with `whole_job` the rest of the job (a make around us)
// as well. True if it stopped: it has been continued since, and SIGCONT
// waits, pending, to be taken. A signal sent meanwhile waits, pending, as
// it would for any stopped program, until the job is continued: kill %1
// continues it after its SIGTERM or SIGHUP, and fg or bg after any.
bool StopWith(int signo, bool whole_job) {
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, signo);
  pthread_sigmask(SIG_UNBLOCK, &stop, nullptr);
  if (whole_job) {
    kill(0, signo);
  } else {
    raise(signo);
  }
  pthread_sigmask(SIG_BLOCK, &stop, nullptr);
  sigset_t pending;
  return sigpending(&pending) == 0 && sigismember(&pending, SIGCONT);
}

// SIGTSTP: the terminal given back, then the stop itself. Our own Ctrl+Z
// (`ours`: the key reader's, in raw mode) stops the whole job, as the
// terminal would in cooked mode; a SIGTSTP from elsewhere stops this
// process, and so does a SIGTTOU or SIGTTIN from elsewhere (`signo`).
void Suspend(int signo, bool ours) {
  {
    std::lock_guard lock(g_mutex);
    if (g_front_end) g_front_end->Suspend();
  }
  // Going on. After a stop SIGCONT is pending, and resumes; a process
  // group with no shell to bring it back is not stopped at all, and must
  // not be left without its terminal.
  if (!StopWith(signo, ours)) Resume();
}

// SIGTTOU or SIGTTIN of our own: a front end found the job in the
// background where it needs the terminal (frontend/io/foreground.h). The
// job is stopped, as the terminal would have stopped it, and stopped again
// each time it is continued still in the background (bg), until the shell
// gives it the terminal (fg). A signal that ends the program comes first:
// one pending is taken next instead, and once one has been taken, or the
// front end has stopped, nothing more waits for the terminal.
void StopForTerminal(int signo) {
  while (!frontend::JobInForeground()) {
    {
      std::lock_guard lock(g_mutex);
      if (g_front_end == nullptr || g_signal_status.load() != 0) return;
    }
    if (EndingSignalPending()) return;
    if (!StopWith(signo, true)) {
      // An orphaned process group: the stop does nothing, and no shell is
      // left to bring the job to the foreground.
      frontend::CannotStop();
      return;
    }
  }
}

void Watch() {
  const sigset_t watched = WatchedSignals();
  pthread_sigmask(SIG_BLOCK, &watched, nullptr);
  for (;;) {
    siginfo_t info{};
    const int signo = sigwaitinfo(&watched, &info);
    if (signo < 0) continue;
    // Sent by this process itself: Ctrl+Z read in raw mode, or a stop a
    // front end asks for (frontend/io/foreground.h).
    const bool ours = info.si_code == SI_USER && info.si_pid == getpid();
    if (signo == SIGTSTP || ((signo == SIGTTOU || signo == SIGTTIN) && !ours)) {
      Suspend(signo, signo == SIGTSTP && ours);
    } else if (signo == SIGTTOU || signo == SIGTTIN) {
      StopForTerminal(signo);
    } else if (signo == SIGCONT) {
      Resume();
    } else {
      End(signo);
    }
  }
}

}  // namespace

sigset_t EndingSignals() {
  sigset_t set;
  sigemptyset(&set);
  const std::span<const int> fatal = FatalSignals();
  for (int signo = 1; signo <= SIGRTMAX; ++signo) {
    if (signo == SIGKILL || std::ranges::find(NOT_ENDING, signo) != std::end(NOT_ENDING) ||
        std::ranges::find(fatal, signo) != fatal.end()) {
      continue;
    }
    // The C library keeps two below SIGRTMIN for its threads, and refuses them.
    sigaddset(&set, signo);
  }
  return set;
}

void TakeSignals(const char* program) {
  InstallFatalHandlers(program);
  const sigset_t blocked = BlockedSignals();
  pthread_sigmask(SIG_BLOCK, &blocked, nullptr);
  std::thread watcher(Watch);
  HandFaultsFromOutsideTo(watcher.native_handle());
  watcher.detach();
}

void SignalsFrontEnd(frontend::FrontEnd* front_end) {
  std::lock_guard lock(g_mutex);
  g_front_end = front_end;
  RestoreOnFatal(front_end);
}

void BreakOnSignals(pc::Machine* machine) {
  std::lock_guard lock(g_mutex);
  g_machine = machine;
  g_running.store(machine != nullptr);
}

int EndingSignalStatus() { return g_signal_status.load(); }

}  // namespace app
