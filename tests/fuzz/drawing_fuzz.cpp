// The drawing primitives with any 16-bit arguments: DrawLine and PlotPixel
// on a surface of our own with canaries around it, FastSpan and DrawCircle
// on the visible frame with the rest of the machine watched. Nothing outside
// the surface may change, and a pixel off the screen is not drawn at all:
// lines, spans and pixels leave exactly the on-screen pixels of a plain
// per-pixel walk of their rules, and every pixel of a circle lies on the
// screen within a pixel of its radius from the centre.
//
// Input: the routine (mod 4), the colour, then its 16-bit little-endian
// arguments; one call after another while the input lasts, the frame kept.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "guard.h"
#include "screen/circle.h"
#include "screen/mode13h.h"
#include "screen/surface.h"

namespace {

constexpr std::size_t GUARD = 65536;
constexpr std::uint8_t BACKGROUND = 0;
constexpr std::int64_t WIDTH = SCREEN_WIDTH;
constexpr std::int64_t HEIGHT = SCREEN_HEIGHT;

void Plot(std::uint8_t* frame, std::int64_t x, std::int64_t y, std::uint8_t colour) {
  if (x >= 0 && x < WIDTH && y >= 0 && y < HEIGHT) frame[y * WIDTH + x] = colour;
}

// The line walked in columns and rows: the error term from 0, the minor
// step after each run, both ends drawn.
void ModelLine(std::uint8_t* frame, std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
               std::uint8_t colour) {
  const std::int64_t dx = std::llabs(x2 - x1), dy = std::llabs(y2 - y1);
  const std::int64_t sx = x2 < x1 ? -1 : 1, sy = y2 < y1 ? -1 : 1;
  const bool x_major = dy < dx;
  const std::int64_t major = x_major ? dx : dy, minor = x_major ? dy : dx;
  std::int64_t x = x1, y = y1, error = 0;
  for (std::int64_t i = 0; i <= major; ++i) {
    Plot(frame, x, y, colour);
    error += minor;
    const bool step_minor = error >= major;
    if (step_minor) error -= major;
    if (x_major) {
      x += sx;
      if (step_minor) y += sy;
    } else {
      y += sy;
      if (step_minor) x += sx;
    }
  }
}

// Row y from x1 toward x2, x2 itself left out.
void ModelSpan(std::uint8_t* frame, std::int64_t x1, std::int64_t x2, std::int64_t y, std::uint8_t colour) {
  const std::int64_t step = x2 > x1 ? 1 : -1;
  for (std::int64_t x = x1; x != x2; x += step) Plot(frame, x, y, colour);
}

void Compare(const char* name, const std::uint8_t* expected, const std::uint8_t* actual) {
  if (const long at = fuzz::FirstDifference(expected, actual, sizeof(ScreenSurface)); at >= 0) {
    fuzz::Fail(name, "a pixel differs from the plain walk", at);
  }
}

// Every pixel that changed is the colour, and lies within a pixel of the
// radius: each is the centre plus (round(r cos a), round(r sin a)) mirrored,
// so its distance is r within half a pixel's diagonal.
void CheckCircle(const std::uint8_t* before, int cx, int cy, int radius, std::uint8_t colour) {
  const std::int64_t r = radius > 0 ? radius : 1;
  for (std::size_t from = 0;;) {
    const long next = fuzz::FirstDifference(before + from, VgaScreen + from, sizeof(ScreenSurface) - from);
    if (next < 0) break;
    const long i = static_cast<long>(from) + next;
    from = static_cast<std::size_t>(i) + 1;
    if (VgaScreen[i] != colour) fuzz::Fail("drawing: DrawCircle", "a pixel of another colour", i);
    const std::int64_t dx = i % SCREEN_WIDTH - std::int64_t{cx};
    const std::int64_t dy = i / SCREEN_WIDTH - std::int64_t{cy};
    const std::int64_t d2 = dx * dx + dy * dy;
    if (d2 < (r - 1) * (r - 1) || d2 > (r + 1) * (r + 1)) {
      fuzz::Fail("drawing: DrawCircle", "a pixel off the circle", i);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::Guarded surface(sizeof(ScreenSurface), GUARD);
  static fuzz::MachineOutsideFrame outside;
  static std::uint8_t expected[sizeof(ScreenSurface)];
  std::memset(surface.data(), BACKGROUND, surface.size());
  std::memset(VgaScreen, BACKGROUND, sizeof(ScreenSurface));

  fuzz::Input in(data, size);
  while (in.Left() > 0) {
    const int routine = in.Byte() % 4;
    const std::uint8_t colour = in.Byte() | 1;  // never the background
    switch (routine) {
      case 0: {
        const int x1 = in.Int16(), y1 = in.Int16(), x2 = in.Int16(), y2 = in.Int16();
        std::memcpy(expected, surface.data(), sizeof expected);
        ModelLine(expected, x1, y1, x2, y2, colour);
        DrawLine(x1, y1, x2, y2, colour, surface.data());
        if (const long at = surface.Stray()) fuzz::Fail("drawing: DrawLine", "wrote outside the surface", at);
        Compare("drawing: DrawLine", expected, surface.data());
        break;
      }
      case 1: {
        const int x = in.Int16(), y = in.Int16();
        std::memcpy(expected, surface.data(), sizeof expected);
        Plot(expected, x, y, colour);
        PlotPixel(x, y, colour, surface.data());
        if (const long at = surface.Stray()) {
          fuzz::Fail("drawing: PlotPixel", "wrote outside the surface", at);
        }
        Compare("drawing: PlotPixel", expected, surface.data());
        break;
      }
      case 2: {
        const int x1 = in.Int16(), x2 = in.Int16(), y = in.Int16();
        std::memcpy(expected, VgaScreen, sizeof expected);
        ModelSpan(expected, x1, x2, y, colour);
        outside.Arm();
        FastSpan(x1, x2, y, colour);
        if (const long at = outside.Stray()) {
          fuzz::Fail("drawing: FastSpan", "wrote outside the visible frame", at);
        }
        Compare("drawing: FastSpan", expected, VgaScreen);
        break;
      }
      case 3: {
        const int x = in.Int16(), y = in.Int16(), radius = in.Int16();
        std::memcpy(expected, VgaScreen, sizeof expected);
        outside.Arm();
        DrawCircle(x, y, radius, colour);
        if (const long at = outside.Stray()) {
          fuzz::Fail("drawing: DrawCircle", "wrote outside the visible frame", at);
        }
        CheckCircle(expected, x, y, radius, colour);
        break;
      }
    }
  }
  return 0;
}
