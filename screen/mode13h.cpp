#include "screen/mode13h.h"

#include <algorithm>
#include <cstring>

#include "screen/vga.h"

std::uint8_t* const VgaScreen = VgaFrameSegment();

void SetVideoMode(int mode) { VideoInterrupt(static_cast<std::uint16_t>(mode)); }

// The error term starts at 0, not at half a run, so the step on the minor axis
// comes after each run of pixels and a line drawn backwards picks other pixels.
//
// The walk keeps the byte offset and the column together: with the column in
// 0..319, the offset lies inside the surface exactly when the row does, so a
// pixel off the screen is skipped instead of landing in a neighbouring row.
// Differences are formed wide so that no pair of ints can overflow them.
void DrawLine(int x1, int y1, int x2, int y2, std::uint8_t colour, ScreenSurface where) {
  std::int64_t xstep = 1;
  std::int64_t ystep = SCREEN_WIDTH;
  std::int64_t dx = std::int64_t{x2} - x1;
  std::int64_t dy = std::int64_t{y2} - y1;
  if (dx < 0) {
    dx = -dx;
    xstep = -1;
  }
  if (dy < 0) {
    dy = -dy;
    ystep = -SCREEN_WIDTH;
  }
  std::int64_t offset = std::int64_t{y1} * SCREEN_WIDTH + x1;
  std::int64_t x = x1;
  std::int64_t error = 0;
  auto plot = [&] {
    if (x >= 0 && x < SCREEN_WIDTH && offset >= 0 && offset < std::int64_t{sizeof(ScreenSurface)}) {
      where[offset] = colour;
    }
  };
  if (dy < dx) {
    for (std::int64_t i = 0; i <= dx; ++i) {
      plot();
      error += dy;
      if (error >= dx) {
        error -= dx;
        offset += ystep;
      }
      offset += xstep;
      x += xstep;
    }
  } else {
    for (std::int64_t i = 0; i <= dy; ++i) {
      plot();
      error += dx;
      if (error >= dy) {
        error -= dy;
        offset += xstep;
        x += xstep;
      }
      offset += ystep;
    }
  }
}

void FastSpanCut(int x1, int x2, int y, std::uint8_t colour) {
  if (x1 == x2 || y < 0 || y >= SCREEN_HEIGHT) return;
  std::int64_t first = x1;
  std::int64_t last = x2 > x1 ? std::int64_t{x2} - 1 : std::int64_t{x2} + 1;
  if (first > last) std::swap(first, last);
  first = std::max<std::int64_t>(first, 0);
  last = std::min<std::int64_t>(last, SCREEN_WIDTH - 1);
  if (first > last) return;
  std::memset(VgaScreen + (y << 8) + (y << 6) + first, colour, static_cast<std::size_t>(last - first + 1));
}
