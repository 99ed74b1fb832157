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

// Bit 3 of Input Status 1 is set while the beam returns to the top. A call
// made while the display draws waits for the next retrace to begin and
// then to end; one made inside a retrace falls straight through the first
// loop and returns when that retrace ends.
void AwaitRetraceEnd() {
  while (!(PortIn(INPUT_STATUS_1) & STATUS_VERTICAL_RETRACE)) {
  }
  while (PortIn(INPUT_STATUS_1) & STATUS_VERTICAL_RETRACE) {
  }
}
