#include "app/signals.h"

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <thread>

#include "pc/exit_status.h"

namespace app {

namespace {

constexpr int ENDING_SIGNALS[] = {SIGINT,  SIGTERM,   SIGHUP,  SIGQUIT, SIGUSR1, SIGUSR2,
                                  SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGPWR};

sigset_t EndingSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int signo : ENDING_SIGNALS) sigaddset(&set, signo);
  return set;
}

std::atomic<int> g_signal_status{0};

void Watch(pc::Machine& machine) {
  const sigset_t set = EndingSignals();
  for (;;) {
    int signo = 0;
    if (sigwait(&set, &signo) != 0) continue;
    const int status = pc::SignalExitStatus(signo);
    int expected = 0;
    g_signal_status.compare_exchange_strong(expected, status);
    machine.Break(status);
  }
}

}  // namespace

void BlockEndingSignals() {
  const sigset_t ending = EndingSignals();
  pthread_sigmask(SIG_BLOCK, &ending, nullptr);
  signal(SIGPIPE, SIG_IGN);
}

void WatchEndingSignals(pc::Machine& machine) { std::thread(Watch, std::ref(machine)).detach(); }

int EndingSignalStatus() { return g_signal_status.load(); }

}  // namespace app
