// The signals the host takes as ending ones are exactly those whose default
// action ends a process, as the kernel itself acts on them, less SIGKILL and
// the faults that the fatal handlers take.

#include "app/signals.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "app/fatal.h"

namespace app {
namespace {

// What signal `signo` does to a process that left it at its default: true
// when it ends it, false when it is ignored or only stops it.
bool EndsAProcessByDefault(int signo) {
  const pid_t child = fork();
  if (child == 0) {
    signal(signo, SIG_DFL);
    sigset_t all;
    sigfillset(&all);
    sigprocmask(SIG_UNBLOCK, &all, nullptr);
    raise(signo);
    _exit(0);  // still here: the signal did not end it
  }
  int status = 0;
  waitpid(child, &status, WUNTRACED);
  if (WIFSTOPPED(status)) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    return false;
  }
  return WIFSIGNALED(status) && WTERMSIG(status) == signo;
}

TEST(SignalsTest, TheEndingSignalsAreThoseWhoseDefaultEndsAProcess) {
  const sigset_t ending = EndingSignals();
  const auto fatal = FatalSignals();
  int taken = 0;
  for (int signo = 1; signo <= SIGRTMAX; ++signo) {
    sigset_t probe;
    sigemptyset(&probe);
    if (sigaddset(&probe, signo) != 0) continue;  // the C library's own
    SCOPED_TRACE("signal " + std::to_string(signo) + " (" + (sigabbrev_np(signo) ? sigabbrev_np(signo) : "RT") + ")");
    const bool handled_elsewhere = signo == SIGKILL || std::ranges::find(fatal, signo) != fatal.end();
    EXPECT_EQ(sigismember(&ending, signo) == 1, !handled_elsewhere && EndsAProcessByDefault(signo));
    taken += sigismember(&ending, signo);
  }
  // SIGHUP, SIGINT, SIGQUIT, SIGUSR1, SIGUSR2, SIGPIPE, SIGALRM, SIGTERM,
  // SIGSTKFLT, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO, SIGPWR and the
  // 31 real-time signals the C library leaves to programs on Linux.
  EXPECT_EQ(taken, 15 + (SIGRTMAX - SIGRTMIN + 1));
}

}  // namespace
}  // namespace app
