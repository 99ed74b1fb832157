#pragma once
// Every exit status the commands end with, in one table: the number a shell
// sees and the words docs/using.md gives it (a test holds that page's table
// to this one). A run that something outside the program ends reports what a
// shell would say of the process that something killed: 128 + n for signal
// n, so a break is Ctrl+C's 130 and a console that can no longer be written
// is SIGPIPE's 141.

#include <array>
#include <csignal>
#include <string_view>

namespace pc {

// What a shell reports for a process ended by signal `signo`.
constexpr int SignalExitStatus(int signo) { return 128 + signo; }

inline constexpr int EXIT_COMPLETED = 0;      // the program ran to its end
inline constexpr int EXIT_WINDOW_CLOSED = 0;  // closing the window is a way to quit, not a failure
// Standard output could not be written for a reason other than a reader
// gone (a full disk, /dev/full, a file size limit): said on standard error.
inline constexpr int EXIT_OUTPUT_FAILED = 1;
inline constexpr int EXIT_USAGE = 2;
inline constexpr int EXIT_CAPTURE_FAILED = 3;  // the run went on, but a --capture PNG was not saved
inline constexpr int EXIT_BREAK = SignalExitStatus(SIGINT);
inline constexpr int EXIT_CONSOLE_LOST = SignalExitStatus(SIGPIPE);
static_assert(EXIT_BREAK == 130 && EXIT_CONSOLE_LOST == 141);

struct ExitStatus {
  int status;       // for a row that stands for every signal, the base: 128
  bool per_signal;  // the status is 128 + n, n the signal's number
  std::string_view when;
};

// In the order docs/using.md lists them.
inline constexpr std::array EXIT_STATUSES = {
    ExitStatus{EXIT_COMPLETED, false, "the program ran to its end, or its window was closed"},
    ExitStatus{EXIT_OUTPUT_FAILED, false,
               "standard output could not be written (a full disk, /dev/full, a file size limit): the "
               "transcript, or the text of --help or --version; one line on standard error said what failed"},
    ExitStatus{EXIT_USAGE, false,
               "a usage error: an unknown option, an argument that is no option, a display that cannot "
               "start, a capture directory that cannot be used or that another run is using"},
    ExitStatus{EXIT_CAPTURE_FAILED, false,
               "the run went to its end, but a --capture PNG could not be saved (each one said so on "
               "standard error)"},
    ExitStatus{EXIT_BREAK, false, "a break: Ctrl+C or Ctrl+Break, or Ctrl+C in the keys piped in"},
    ExitStatus{EXIT_CONSOLE_LOST, false,
               "the console can no longer be written or shown: its reader has gone, the terminal was "
               "closed, or the window's display server went away"},
    ExitStatus{SignalExitStatus(0), true,
               "signal n ended it, any whose default would end the process: 129 for SIGHUP, 130 for "
               "SIGINT, 143 for SIGTERM"},
    ExitStatus{SignalExitStatus(0), true,
               "a fatal fault (134 for an abort, 139 for SIGSEGV), after the terminal was restored and "
               "one line on standard error said what it was"},
};

}  // namespace pc
