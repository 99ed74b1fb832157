#include "pc/status_port.h"

#include <algorithm>
#include <cmath>

#include "screen/vga.h"

namespace pc {
namespace {

// Mode-13h vertical timing in scan lines from the top of the frame: 400
// lines drawn (200 rows, each scanned twice), blanking for the other 49,
// and the sync pulse inside the blanking.
constexpr int LINES_PER_FRAME = 449;
constexpr int DISPLAY_LINES = 400;
constexpr int RETRACE_FIRST_LINE = 412;
constexpr int RETRACE_LINES = 2;
constexpr std::uint8_t STATUS_DISPLAY_DISABLED = 0x01;
// Reads of 3DAh closer together than this, this many times in a row, are a program polling it.
constexpr double TIGHT_POLL_SECONDS = 5e-6;
constexpr int TIGHT_POLLS = 64;

}  // namespace

// A program that polls for the retrace spins a host core at full speed for
// most of each frame. When the port has been read many times in a row,
// each read within a few microseconds of the last, and the retrace is still
// more than 2 ms away, the port naps until a millisecond before it. The
// program then sees the same bits with fewer reads. A loop that does real
// work between its reads is never made to nap.
//
// A nap can run late, past the retrace it was aimed at, which the program
// would then miss. So the read after a nap is taken as at the retrace's
// first line at the latest: the program sees the bit set, and its next read
// sees it clear.
std::uint8_t StatusPort::In(std::uint16_t) {
  Clock& clock = *clock_;
  double seconds = clock.MonotonicSeconds();
  tight_polls_ = seconds - last_read_ < TIGHT_POLL_SECONDS ? tight_polls_ + 1 : 0;
  if (tight_polls_ >= TIGHT_POLLS) {
    const double frame = std::floor(seconds * REFRESH_HZ);
    const double retrace_at = (frame + (RETRACE_FIRST_LINE + 0.5) / LINES_PER_FRAME) / REFRESH_HZ;
    if (retrace_at - seconds > 0.002) {
      clock.Sleep(retrace_at - seconds - 0.001);
      seconds = std::min(clock.MonotonicSeconds(), retrace_at);
      tight_polls_ = 0;
    }
  }
  last_read_ = seconds;
  const double frames = seconds * REFRESH_HZ;
  const double line = (frames - std::floor(frames)) * LINES_PER_FRAME;
  std::uint8_t status = 0;
  if (line >= DISPLAY_LINES) status |= STATUS_DISPLAY_DISABLED;
  if (line >= RETRACE_FIRST_LINE && line < RETRACE_FIRST_LINE + RETRACE_LINES) status |= STATUS_VERTICAL_RETRACE;
  if (status & STATUS_VERTICAL_RETRACE) tight_polls_ = 0;  // the poll has found what it waits for
  return status;
}

void StatusPort::Reset() {
  last_read_ = 0;
  tight_polls_ = 0;
}

}  // namespace pc
