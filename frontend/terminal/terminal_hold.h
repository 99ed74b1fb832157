#pragma once
// What the terminal front end holds of the terminal while it runs, and how
// each part is kept between the threads that touch it: the program's (Start,
// Stop), the render thread's (a frame), the host's signal thread (Suspend,
// Resume) and a fatal signal's (EmergencyRestore). terminal_ownership.cpp
// takes the terminal, gives it back, and lends it to the shell for a while.

#include <atomic>
#include <mutex>

#include "frontend/io/tty_mode.h"

namespace frontend {

struct TerminalHold {
  // Raw mode for the keys; its Restore is async-signal-safe, so a fatal
  // signal may give the mode back too.
  TtyMode tty;
  // Held while the terminal is written: by the render thread for a frame,
  // by Stop, Suspend and Resume for the screen they give or take.
  std::mutex mutex;
  std::atomic<bool> suspend_asked{false};  // the frame being sent gives way to a suspend
  bool started = false;                    // Start has taken the terminal; under mutex
  bool suspended = false;                  // the shell has the terminal until Resume
  bool redraw = false;                     // the next frame draws the whole screen anew
  bool stopped = false;                    // under mutex
  // The alternate screen is up; read at signal time, so lock-free.
  std::atomic<bool> screen_taken{false};
  static_assert(std::atomic<bool>::is_always_lock_free);
  bool holding_notices = false;  // the program's thread only: standard error is this terminal, under our screen
};

}  // namespace frontend
