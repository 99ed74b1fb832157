#pragma once
// The text cursor's blink, as the VGA's: on, off, two blinks a second, in
// phase with a clock of milliseconds (SDL's ticks). The window's thread's.

#include <cstdint>

namespace frontend {

class CursorBlink {
 public:
  static constexpr std::uint32_t PHASE_MS = 250;

  // Follows the clock to `now_ms`; true when the cursor has just turned on or off.
  bool Turned(std::uint32_t now_ms) {
    const bool on = (now_ms / PHASE_MS) % 2 == 0;
    if (on == on_) return false;
    on_ = on;
    return true;
  }
  bool On() const { return on_; }

 private:
  bool on_ = true;
};

}  // namespace frontend
