#pragma once
// What the machine tells the host that shows it, and how it tells the
// program's caller that the program must end.

#include <cstdint>
#include <string_view>

#include "pc/screen_state.h"

namespace pc {

// Thrown out of the call into the machine that notices the program must end:
// a break (Ctrl+C, Ctrl-Break, a closed window), a signal, or a console that
// can no longer be written. The entry's caller catches it.
struct Terminated {
  int status;  // the process's exit status
};

// What a front end is told, on the program's thread, as it happens. Every
// method must return quickly: copy, queue or write, never render here.
class Host {
 public:
  virtual ~Host() = default;
  // Bytes the program printed (code page 437), in order, one call per printf.
  virtual void Console(std::string_view cp437) { (void)cp437; }
  // The BIOS has switched to `mode` and cleared the screen.
  virtual void ModeSet(std::uint8_t mode) { (void)mode; }
  // The program is about to wait for a key; `screen` is what it shows now.
  virtual void KeyWait(const ScreenState& screen) { (void)screen; }
};

}  // namespace pc
