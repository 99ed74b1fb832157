#pragma once
// Mode 13h: 320 x 200 pixels in 256 colours, one byte per pixel. A surface is
// 200 rows of 320 bytes, row-major; the byte at y * 320 + x is the palette
// index of pixel (x, y). The visible frame is the start of segment A000h.

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "screen/span_stores.h"

// A whole screen of pixels; as a parameter it is a pointer to its first byte.
typedef std::uint8_t ScreenSurface[64000];
static_assert(sizeof(ScreenSurface) == 64000);

inline constexpr int SCREEN_WIDTH = 320;
inline constexpr int SCREEN_HEIGHT = 200;
static_assert(SCREEN_WIDTH * SCREEN_HEIGHT == sizeof(ScreenSurface));

// The visible mode-13h frame, segment A000h offset 0; set at load, never changed.
extern std::uint8_t* const VgaScreen;

// Asks the BIOS for a video mode (AX = mode): 13h graphics or 03h text, screen cleared.
void SetVideoMode(int mode);

// The general line: (x1, y1) to (x2, y2), both ends drawn, on any surface.
// Pixels off the 320 x 200 screen are skipped.
void DrawLine(int x1, int y1, int x2, int y2, std::uint8_t colour, ScreenSurface where);

// FastSpan for a span that leaves the screen: only its pixels in columns
// 0..319 of row y, none on a row off the screen.
void FastSpanCut(int x1, int x2, int y, std::uint8_t colour);

// Row y of the visible frame from x1 toward x2, leaving out x2 itself:
// |x2 - x1| pixels, none when the two are equal. Rows off the screen are
// skipped, and a span that leaves the screen keeps only its pixels on it.
//
// Inline, so that a fill takes it into its loop over the rows. One test per
// span tells whether every pixel lies on the screen, which is what the fills
// hand it nearly always; those go straight to the stores, the rest are cut.
inline __attribute__((always_inline)) void FastSpan(int x1, int x2, int y, std::uint8_t colour) {
  if (static_cast<unsigned>(y) >= SCREEN_HEIGHT) return;
  // On the screen exactly when x1 is in 0..319 and x2 in -1..320.
  if (static_cast<unsigned>(x1) >= SCREEN_WIDTH || static_cast<unsigned>(x2) + 1u > SCREEN_WIDTH + 1u) {
    return FastSpanCut(x1, x2, y, colour);
  }
  // x1 .. x2 - 1 rightward, x2 + 1 .. x1 leftward; where the two meet, n is
  // 0 and the start does not matter.
  const int start = std::min(x1, x2 + 1);
  const int n = std::abs(x2 - x1);
  StoreSpan(VgaScreen + (y << 8) + (y << 6) + start, n, colour);
}
