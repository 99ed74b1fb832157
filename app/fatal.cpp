#include "app/fatal.h"

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <exception>
#include <iterator>
#include <new>
#include <system_error>

namespace app {

namespace {

frontend::FrontEnd* volatile g_front_end = nullptr;
constexpr int FATAL_SIGNALS[] = {SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL, SIGTRAP, SIGSYS};
// Where the faults sent by another process go; none until it is set.
pthread_t g_outside_faults_thread;
volatile sig_atomic_t g_hand_outside_faults = 0;
struct sigaction g_previous[sizeof FATAL_SIGNALS / sizeof FATAL_SIGNALS[0]];
// The command's name for the one line a fatal fault leaves behind.
const char* volatile g_program_name = "";
volatile sig_atomic_t g_fatal_reported = 0;

// Says in one line, once, what ended the program, after the restore has put
// the terminal back, so the line is not lost with the front end's screen.
// One write of a buffer on the stack: safe in a signal handler.
void ReportFatal(const char* what) {
  if (g_fatal_reported) return;
  g_fatal_reported = 1;
  char line[256];
  std::size_t n = 0;
  for (const char* part : {static_cast<const char*>(g_program_name), ": fatal error: ", what}) {
    while (*part && n < sizeof line - 1) line[n++] = *part++;
  }
  line[n++] = '\n';
  [[maybe_unused]] ssize_t written = write(STDERR_FILENO, line, n);
}

const char* FatalSignalName(int signo) {
  switch (signo) {
    case SIGSEGV: return "invalid memory access (SIGSEGV)";
    case SIGBUS: return "bus error (SIGBUS)";
    case SIGABRT: return "aborted (SIGABRT)";
    case SIGFPE: return "arithmetic fault (SIGFPE)";
    case SIGTRAP: return "trace trap (SIGTRAP)";
    case SIGSYS: return "bad system call (SIGSYS)";
    default: return "illegal instruction (SIGILL)";
  }
}

// Sent by another process (kill(1) and its kin), not by the kernel for an
// instruction of ours, nor by our own raise or abort.
bool FromOutside(const siginfo_t* info) {
  if (info == nullptr || info->si_pid == getpid()) return false;
  return info->si_code == SI_USER || info->si_code == SI_QUEUE || info->si_code == SI_TKILL;
}

void OnFatalSignal(int signo, siginfo_t* info, void*) {
  if (g_hand_outside_faults && FromOutside(info)) {
    pthread_kill(g_outside_faults_thread, signo);
    return;
  }
  RestoreInEmergency();
  ReportFatal(FatalSignalName(signo));
  // Hand the fault on to whoever had it before (the default, or a sanitizer).
  for (std::size_t i = 0; i < std::size(FATAL_SIGNALS); ++i) {
    if (FATAL_SIGNALS[i] == signo) sigaction(signo, &g_previous[i], nullptr);
  }
  raise(signo);
}

// An exception no one catches, on any thread (a front end's, the
// program's): the terminal back first, then what it said, then the abort.
[[noreturn]] void OnTerminate() {
  RestoreInEmergency();
  const char* what = "terminated with no exception to say why";
  const std::exception_ptr exception = std::current_exception();
  if (exception) {
    try {
      std::rethrow_exception(exception);
    } catch (const std::bad_alloc&) {
      what = "out of memory (a limit on memory, ulimit -v, may be too low)";
    } catch (const std::system_error& e) {
      // Where the system says "try again", it had no room for what was
      // asked: in this program, a thread (its stack) or the memory for one.
      if (e.code() == std::errc::resource_unavailable_try_again) {
        what = "cannot start a thread: out of memory or of processes (a limit, ulimit -v or -u, may be too low)";
      } else {
        what = e.what();
      }
    } catch (const std::exception& e) {
      what = e.what();
    } catch (...) {
      what = "an exception of unknown type";
    }
  }
  ReportFatal(what);
  std::abort();
}

}  // namespace

void InstallFatalHandlers(const char* program) {
  g_program_name = program;
  // A stack overflow leaves no stack to run the handler on, so it gets one of its own.
  static char alternate_stack[64 * 1024];
  stack_t stack{};
  stack.ss_sp = alternate_stack;
  stack.ss_size = sizeof alternate_stack;
  sigaltstack(&stack, nullptr);
  for (std::size_t i = 0; i < std::size(FATAL_SIGNALS); ++i) {
    struct sigaction action {};
    action.sa_sigaction = OnFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    sigaction(FATAL_SIGNALS[i], &action, &g_previous[i]);
  }
  std::set_terminate(OnTerminate);
}

std::span<const int> FatalSignals() { return FATAL_SIGNALS; }

void HandFaultsFromOutsideTo(pthread_t thread) {
  g_outside_faults_thread = thread;
  g_hand_outside_faults = 1;
}

void RestoreOnFatal(frontend::FrontEnd* front_end) { g_front_end = front_end; }

void RestoreInEmergency() {
  if (frontend::FrontEnd* front_end = g_front_end) front_end->EmergencyRestore();
}

}  // namespace app
