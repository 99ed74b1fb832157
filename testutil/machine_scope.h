#pragma once
// The machine as a test finds it and leaves it, and a clock each test scripts.

#include <cstdint>
#include <functional>

#include "pc/clock.h"
#include "pc/machine.h"

namespace testutil {

// The host's clock, but for the readings a test scripts; a nap passes no
// time unless the test says what it does, so no test ever sleeps.
struct ScriptedClock : pc::HostClock {
  std::function<std::uint32_t()> calendar;
  std::function<double()> monotonic;
  std::function<void(double seconds)> sleep;

  std::uint32_t CalendarSeconds() override { return calendar ? calendar() : HostClock::CalendarSeconds(); }
  double MonotonicSeconds() override { return monotonic ? monotonic() : HostClock::MonotonicSeconds(); }
  void Sleep(double seconds) override {
    if (sleep) sleep(seconds);
  }
};

// The machine powered on, with the host and the clock given and no mouse
// plugged in; on the way out, detached from both, the mouse unplugged, and
// powered on again, so no test sees another's.
class MachineScope {
 public:
  explicit MachineScope(pc::Host* host = nullptr, pc::Clock* clock = nullptr) {
    machine.PlugMouse(false);
    machine.Reset();
    machine.Attach(host);
    machine.UseClock(clock);
  }
  ~MachineScope() {
    machine.PlugMouse(false);
    machine.Attach(nullptr);
    machine.UseClock(nullptr);
    machine.Reset();
  }
  MachineScope(const MachineScope&) = delete;
  MachineScope& operator=(const MachineScope&) = delete;

  // What the machine shows now, as a front end would see it.
  pc::ScreenState Screen() const {
    pc::ScreenState screen;
    machine.Snapshot(screen);
    return screen;
  }

  pc::Machine& machine = pc::TheMachine();
};

}  // namespace testutil
