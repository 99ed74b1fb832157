#pragma once
// Input Status 1, port 3DAh: bit 3 is set while the display is in vertical
// retrace and bit 0 whenever it is not drawing, both computed from the
// clock's monotonic time on a modelled mode-13h refresh. A program that
// polls the port in a tight loop is made to nap until just before the
// retrace, so that the wait costs the host no core.

#include <cstdint>

#include "pc/clock.h"

namespace pc {

// The modelled mode-13h refresh: 449 lines a frame at 70 Hz (70.086 Hz on a real card).
inline constexpr double REFRESH_HZ = 70.086;

class StatusPort {
 public:
  // Reads whichever clock `clock` points at when the port is read.
  explicit StatusPort(Clock* const& clock) : clock_(clock) {}

  std::uint8_t In(std::uint16_t port);
  void Out(std::uint16_t, std::uint8_t) {}  // the feature control register, which nothing here uses

  // Any other port access: a loop that does one between its reads is doing
  // work, not polling, and is never made to nap.
  void OtherAccess() { tight_polls_ = 0; }
  // Power on: no reads remembered.
  void Reset();

 private:
  Clock* const& clock_;
  // When the port was last read, and how many reads in a row, outside a
  // retrace and with no other port access between, came close together.
  double last_read_ = 0;
  int tight_polls_ = 0;
};

}  // namespace pc
