/*
 * Answers time queries from the host's clocks and blocks the calling thread for naps and key
 * waits.
 */
#include "pc/clock.h"

#include <time.h>

#include <chrono>
#include <ctime>
#include <thread>

namespace pc {

constinit HostClock host_clock;

std::uint32_t HostClock::CalendarSeconds() { return static_cast<std::uint32_t>(std::time(nullptr)); }

double HostClock::MonotonicSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void HostClock::Sleep(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

void HostClock::Wait(std::condition_variable& changed, std::unique_lock<std::mutex>& lock,
                     const std::function<bool()>& ready) {
  // Tests ready before sleeping and after every wake, so a spurious wake-up does not end the wait.
  changed.wait(lock, ready);
}

std::int64_t ThreadCpuNanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  // Widened before multiplying: 3 s and 5 ns make 3,000,000,005, too big for 32 bits.
  return std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

}  // namespace pc
