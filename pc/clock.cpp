#include "pc/clock.h"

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
  changed.wait(lock, ready);
}

}  // namespace pc
