#pragma once
// Circles from sine and cosine: a quarter of the outline is walked by angle,
// and each point is mirrored into the other three quarters.

#include <cstdint>

// v rounded to the nearest int, halves away from zero: 2.5 gives 3, -2.5
// gives -3. A result outside -32768..32767 is clamped to that range.
int RoundHalfAway(float v);

// The outline of a circle about (x, y) on the visible frame; a radius below 1
// draws the radius-1 circle. Pixels off the screen are skipped.
void DrawCircle(int x, int y, int radius, std::uint8_t colour);
