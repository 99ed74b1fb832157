#include "frontend/io/foreground.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace frontend {

namespace {

// How often the program's thread looks whether the shell has given the job
// the terminal, while it waits; and after how many looks with the job still
// running in the background it asks again, should its ask have been lost
// (a SIGCONT from outside discards a stop signal still pending). A look
// that spans a stop counts once, so a stop never runs the count out.
constexpr auto LOOK = std::chrono::milliseconds(10);
constexpr int LOOKS_BEFORE_ASKING_AGAIN = 100;

std::atomic<bool> g_cannot_stop{false};

}  // namespace

bool InForeground(int fd) {
  // -1: no terminal, or not the one that controls this process; 0: a
  // terminal with no foreground group at all, which stops no one.
  const pid_t group = tcgetpgrp(fd);
  return group <= 0 || group == getpgrp();
}

bool JobInForeground() { return InForeground(STDIN_FILENO) && InForeground(STDOUT_FILENO); }

void AskToStop(bool reading) { kill(0, reading ? SIGTTIN : SIGTTOU); }

bool AwaitForeground(std::initializer_list<int> fds, const std::function<bool()>& give_up) {
  const auto in_foreground = [fds] {
    for (const int fd : fds) {
      if (!InForeground(fd)) return false;
    }
    return true;
  };
  for (int looks = 0; !in_foreground(); ++looks) {
    if (give_up() || !CanStop()) return false;
    if (looks % LOOKS_BEFORE_ASKING_AGAIN == 0) AskToStop();
    std::this_thread::sleep_for(LOOK);
  }
  return true;
}

void CannotStop() { g_cannot_stop.store(true); }

bool CanStop() { return !g_cannot_stop.load(); }

}  // namespace frontend
