// The host around a program of the emulated PC: reads the host options,
// picks the front end that shows the machine, and runs the program on it.
// Every way out (the end of the program, a break, a signal, a fatal fault)
// goes through the front end's restore, so the terminal is left as it was
// found.

#include "app/host.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "frontend/capture.h"
#include "frontend/frontend.h"
#include "pc/machine.h"

namespace app {

namespace {

constexpr int USAGE_STATUS = 2;

// The help text: the program's own lines, then the host's options and keys.
std::string Help(const Program& program) {
  std::string help = "Usage: " + std::string(program.name) + " [OPTION]...\n";
  help += program.about;
  help +=
      "\n"
      "Options:\n"
      "  --display=auto      a window if a display server is reachable, else the\n"
      "                      terminal if standard output is one, else none (default)\n"
      "  --display=window    a window\n"
      "  --display=terminal  the terminal: text as text, mode 13h as a picture\n"
      "  --display=none      nothing drawn; the text goes to standard output as UTF-8\n"
      "  --capture DIR       save a PNG of the screen at every key wait: DIR/01.png, ...\n"
      "  --help              show this help and exit\n"
      "\n"
      "Keys:\n"
      "  any key             ends the pause the program waits in; keys typed ahead are kept\n"
      "  Ctrl+C, Ctrl+Break  a break: ends the program at once (exit status 130)\n"
      "  F12                 saves a screenshot as vgapoly-NNNN.png in this directory\n"
      "  Alt+Enter           in the window: fullscreen on and off\n"
      "\n"
      "When standard input is not a terminal its bytes are the keys, and after its\n"
      "end every pause passes at once: ";
  help += std::string(program.name) + " --display=none </dev/null runs unattended.\n";
  return help;
}

struct Parsed {
  frontend::Options options;
  bool help = false;
  std::string error;  // one line, empty when the arguments are good
};

Parsed ParseArguments(int argc, char** argv) {
  Parsed parsed;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--") break;  // what follows is the program's, which ignores it
    if (arg == "--help" || arg == "-h") {
      parsed.help = true;
    } else if (arg.starts_with("--display=")) {
      parsed.options.display = std::string(arg.substr(10));
    } else if (arg == "--display" || arg == "--capture") {
      if (i + 1 >= argc) {
        parsed.error = std::string(arg) + " needs a value (try --help)";
        return parsed;
      }
      (arg == "--display" ? parsed.options.display : parsed.options.capture_dir) = argv[++i];
    } else if (arg.starts_with("--capture=")) {
      parsed.options.capture_dir = std::string(arg.substr(10));
      if (parsed.options.capture_dir.empty()) {
        parsed.error = "--capture needs a directory";
        return parsed;
      }
    } else if (arg.starts_with("-") && arg != "-") {
      parsed.error = "unknown option '" + std::string(arg) + "' (try --help)";
      return parsed;
    }
    // Any other word is an argument to the program, which never read any.
  }
  const std::string& display = parsed.options.display;
  if (display != "auto" && display != "window" && display != "terminal" && display != "none") {
    parsed.error = "unknown display '" + display + "' (auto, window, terminal or none)";
  }
  return parsed;
}

// A descriptor the shell left closed would be taken by the first file or
// pipe we open, and read or written as if it were the console. Each one is
// held open on /dev/null the wrong way round, so using it fails as a closed
// one would: no keys from standard input, a broken console on standard output.
void HoldClosedStandardDescriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1) continue;
    const int held = open("/dev/null", fd == STDIN_FILENO ? O_WRONLY : O_RDONLY);
    if (held >= 0 && held != fd) {
      dup2(held, fd);
      close(held);
    }
  }
}

// The front end a fatal fault must restore; set before it takes the terminal.
frontend::FrontEnd* volatile g_front_end = nullptr;
constexpr int FATAL_SIGNALS[] = {SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL};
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
    default: return "illegal instruction (SIGILL)";
  }
}

void OnFatalSignal(int signo) {
  if (frontend::FrontEnd* front_end = g_front_end) front_end->EmergencyRestore();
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
  if (frontend::FrontEnd* front_end = g_front_end) front_end->EmergencyRestore();
  const char* what = "terminated with no exception to say why";
  const std::exception_ptr exception = std::current_exception();
  if (exception) {
    try {
      std::rethrow_exception(exception);
    } catch (const std::exception& e) {
      what = e.what();
    } catch (...) {
      what = "an exception of unknown type";
    }
  }
  ReportFatal(what);
  std::abort();
}

void InstallFatalHandlers() {
  // A stack overflow leaves no stack to run the handler on, so it gets one of its own.
  static char alternate_stack[64 * 1024];
  stack_t stack{};
  stack.ss_sp = alternate_stack;
  stack.ss_size = sizeof alternate_stack;
  sigaltstack(&stack, nullptr);
  for (std::size_t i = 0; i < std::size(FATAL_SIGNALS); ++i) {
    struct sigaction action {};
    action.sa_handler = OnFatalSignal;
    action.sa_flags = SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    sigaction(FATAL_SIGNALS[i], &action, &g_previous[i]);
  }
  std::set_terminate(OnTerminate);
}

// The signals that end the program: the usual three, and every other one
// whose default would end it without a word. They are blocked in every
// thread and taken by one thread of their own, which may then call into the
// machine, so each ends the program through the same restore.
constexpr int ENDING_SIGNALS[] = {SIGINT,  SIGTERM,   SIGHUP,  SIGQUIT, SIGUSR1, SIGUSR2,
                                  SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGPWR};

sigset_t EndingSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int signo : ENDING_SIGNALS) sigaddset(&set, signo);
  return set;
}

std::atomic<int> g_signal_status{0};

void WatchSignals(pc::Machine& machine) {
  const sigset_t set = EndingSignals();
  for (;;) {
    int signo = 0;
    if (sigwait(&set, &signo) != 0) continue;
    int expected = 0;
    g_signal_status.compare_exchange_strong(expected, 128 + signo);
    machine.Break(128 + signo);
  }
}

}  // namespace

int RunHosted(const Program& program, int argc, char** argv) {
  HoldClosedStandardDescriptors();
  Parsed parsed = ParseArguments(argc, argv);
  parsed.options.program = program.name;
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "%s: %s\n", program.name, parsed.error.c_str());
    return USAGE_STATUS;
  }
  if (parsed.help) {
    std::fputs(Help(program).c_str(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }

  // Before any thread starts, so that all of them inherit the mask.
  const sigset_t ending = EndingSignals();
  pthread_sigmask(SIG_BLOCK, &ending, nullptr);
  // A reader gone away shows up as EPIPE from write, handled where we write.
  signal(SIGPIPE, SIG_IGN);

  // The capture directory is checked first, so a bad one stops the run
  // before a window opens or the terminal changes.
  std::string error;
  if (!parsed.options.capture_dir.empty()) error = frontend::PrepareCaptureDir(parsed.options.capture_dir);
  std::unique_ptr<frontend::FrontEnd> front_end;
  if (error.empty()) front_end = frontend::Choose(parsed.options, error);
  if (front_end && !parsed.options.capture_dir.empty()) {
    front_end = frontend::WithCapture(std::move(front_end), parsed.options.capture_dir);
  }
  if (!front_end) {
    std::fprintf(stderr, "%s: %s\n", program.name, error.c_str());
    return USAGE_STATUS;
  }

  pc::Machine& machine = pc::TheMachine();
  std::thread(WatchSignals, std::ref(machine)).detach();
  g_program_name = program.name;
  g_front_end = front_end.get();
  InstallFatalHandlers();
  machine.Attach(front_end.get());
  front_end->Start(machine);

  int status = 0;
  try {
    program.entry();
    // A break that came in after the program's last call into the machine
    // (the console failing on the closing text, a signal) still counts.
    if (machine.BreakPending()) machine.Time();
  } catch (const pc::Terminated& terminated) {
    status = terminated.status;
  }

  front_end->Stop();
  machine.Attach(nullptr);
  g_front_end = nullptr;
  if (status == 0) status = g_signal_status.load();
  return status;
}

}  // namespace app
