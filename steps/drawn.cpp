#include "steps/drawn.h"

#include <cstring>

#include "screen/mode13h.h"
#include "screen/surface.h"

namespace steps {

namespace {

// The frame as it was, kept while one of the program's routines draws on the
// blanked frame, and put back before anything else can show it.
ScreenSurface Kept;
// What a routine drew: its colour, on a frame of another.
ScreenSurface Drawn[2];

template <typename Draw>
const std::uint8_t* DrawnBy(Draw draw, std::uint8_t colour, DrawnFrame frame) {
  std::uint8_t* into = Drawn[frame];
  std::memcpy(Kept, VgaScreen, sizeof(ScreenSurface));
  ClearBuffer(VgaScreen, static_cast<std::uint8_t>(colour + 1));
  draw();
  std::memcpy(into, VgaScreen, sizeof(ScreenSurface));
  std::memcpy(VgaScreen, Kept, sizeof(ScreenSurface));
  return into;
}

}  // namespace

const std::uint8_t* DrawnBySpan(int x1, int x2, int y, std::uint8_t colour) {
  return DrawnBy([&] { FastSpan(x1, x2, y, colour); }, colour, DRAWN);
}

const std::uint8_t* DrawnByFill(void (*fill)(const Vertex*, int, std::uint8_t), const Vertex* v, int n,
                                std::uint8_t colour, DrawnFrame frame) {
  const EdgeColumns kept = EdgeTable;
  const std::uint8_t* drawn = DrawnBy([&] { fill(v, n, colour); }, colour, frame);
  EdgeTable = kept;
  return drawn;
}

}  // namespace steps
