#include "screen/circle.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "screen/mode13h.h"
#include "screen/vga.h"

namespace {

// The rounding rule at double precision: the sum with 0.5 is never formed in
// single precision, where the largest float below 0.5 plus 0.5 would round up
// to 1. Truncation toward zero then gives the nearest integer, halves away.
// The cast is done in range: |v| is capped first, far beyond any screen,
// and a value that is not a number rounds to 0.
std::int64_t RoundWide(double v) {
  constexpr double LIMIT = 9.0e18;
  if (std::isnan(v)) return 0;
  if (v > LIMIT) v = LIMIT;
  if (v < -LIMIT) v = -LIMIT;
  return static_cast<std::int64_t>(v > 0 ? v + 0.5 : v - 0.5);
}

void PutPixel(std::int64_t x, std::int64_t y, std::uint8_t colour) {
  if (x < 0 || x >= SCREEN_WIDTH || y < 0 || y >= SCREEN_HEIGHT) return;
  VgaScreen[y * SCREEN_WIDTH + x] = colour;
}

}  // namespace

int RoundHalfAway(float v) {
  const std::int64_t rounded = RoundWide(v);
  if (rounded > std::numeric_limits<std::int16_t>::max()) return std::numeric_limits<std::int16_t>::max();
  if (rounded < std::numeric_limits<std::int16_t>::min()) return std::numeric_limits<std::int16_t>::min();
  return static_cast<int>(rounded);
}

// The radius, the step and the angle are stored as floats; everything made
// from them is double. One step of 1/r radians moves about one pixel along the
// arc, and the walk goes on while angle + step stays below 1.6, a little past
// a quarter turn. Because the angle is rounded back to a float after each
// step, the count of steps can differ from 1.6 r rounded up: radius 20 takes
// 33, since 32 single-precision additions of 0.05 come to 1.5999995.
//
// A radius so large that the step is lost in the float's rounding would leave
// the angle where it is for ever; the walk stops when a step no longer moves
// it (only radii beyond 16 million, far larger than any screen, come near).
void DrawCircle(int x, int y, int radius, std::uint8_t colour) {
  const int r = radius > 0 ? radius : 1;
  const float rf = static_cast<float>(r);
  const float step = 1.0f / rf;
  float angle = 0.0f;
  double sum;
  do {
    const std::int64_t dx = RoundWide(double{rf} * std::cos(double{angle}));
    const std::int64_t dy = RoundWide(double{rf} * std::sin(double{angle}));
    PutPixel(std::int64_t{x} + dx, std::int64_t{y} + dy, colour);
    PutPixel(std::int64_t{x} - dx, std::int64_t{y} - dy, colour);
    PutPixel(std::int64_t{x} - dx, std::int64_t{y} + dy, colour);
    PutPixel(std::int64_t{x} + dx, std::int64_t{y} - dy, colour);
    sum = double{angle} + double{step};
    const float next = static_cast<float>(sum);
    if (next == angle) break;
    angle = next;
  } while (sum < 1.6);
}
