#include "screen/surface.h"

#include <cstring>

#include "screen/vga.h"

// One block store of the whole surface.
void ClearBuffer(ScreenSurface where, std::uint8_t colour) { std::memset(where, colour, sizeof(ScreenSurface)); }

// The row offset is y * 256 + y * 64, two shifts and an add, which is y * 320.
// Both coordinates are checked, so a column past the edge cannot land in the
// next row.
void PlotPixel(int x, int y, std::uint8_t colour, ScreenSurface where) {
  if (x < 0 || x >= SCREEN_WIDTH || y < 0 || y >= SCREEN_HEIGHT) return;
  where[(y << 8) + (y << 6) + x] = colour;
}

// Bit 3 of Input Status 1 is set while the beam returns to the top. Waiting
// for it to rise first makes sure the end we see is the end of a whole
// retrace, not of one that was already nearly over when we were called;
// called inside a retrace, the first loop falls straight through.
void AwaitRetraceEnd() {
  while (!(PortIn(INPUT_STATUS_1) & STATUS_VERTICAL_RETRACE)) {
  }
  while (PortIn(INPUT_STATUS_1) & STATUS_VERTICAL_RETRACE) {
  }
}
