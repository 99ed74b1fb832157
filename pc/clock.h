#pragma once
// Time as the machine sees it: the calendar clock behind time(), the
// monotonic clock that drives the modelled refresh, and the two ways the
// program's thread lets time pass, a nap while it polls the retrace and a
// wait for a key. The machine holds one clock; the host's is the default,
// and a test gives its own, on which time passes only as the test says.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

namespace pc {

class Clock {
 public:
  virtual ~Clock() = default;
  // The calendar in whole seconds, date included: what time(NULL) returns.
  virtual std::uint32_t CalendarSeconds() = 0;
  // Seconds from a fixed moment, never going back.
  virtual double MonotonicSeconds() = 0;
  // Lets about `seconds` pass on the program's thread.
  virtual void Sleep(double seconds) = 0;
  // Holds the program's thread until `ready()` is true. `lock` holds the
  // mutex under which other threads change what `ready` reads, then notify
  // `changed`; it is released while the thread waits. A host with one
  // thread would hand control to its event loop here until `ready()`.
  virtual void Wait(std::condition_variable& changed, std::unique_lock<std::mutex>& lock,
                    const std::function<bool()>& ready) = 0;
};

// The host's clock: time(), the steady clock, a real sleep and a condition
// variable wait.
class HostClock : public Clock {
 public:
  std::uint32_t CalendarSeconds() override;
  double MonotonicSeconds() override;
  void Sleep(double seconds) override;
  void Wait(std::condition_variable& changed, std::unique_lock<std::mutex>& lock,
            const std::function<bool()>& ready) override;
};

// The host's clock, which a machine keeps time with unless it is given another.
extern HostClock host_clock;

// The processor time the calling thread has had so far, in nanoseconds:
// what the host measures its share of a run with.
std::int64_t ThreadCpuNanoseconds();

}  // namespace pc
