#pragma once
// Mode 13h: 320 x 200 pixels in 256 colours, one byte per pixel. A surface is
// 200 rows of 320 bytes, row-major; the byte at y * 320 + x is the palette
// index of pixel (x, y). The visible frame is the start of segment A000h.

#include <cstdint>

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

// Row y of the visible frame from x1 toward x2, leaving out x2 itself; the
// part off the screen is dropped.
void FastSpan(int x1, int x2, int y, std::uint8_t colour);
