/*
 * Builds repeatable lists of triangles by resetting the machine, then drawing from its rand in a
 * fixed order, so the same arguments give the same list.
 */
#include "testutil/stream.h"

#include "pc/dos.h"
#include "pc/machine.h"
#include "screen/mode13h.h"

namespace testutil {

std::vector<Triangle> DemoStream(std::size_t count) {
  pc::TheMachine().Reset();
  std::vector<Triangle> triangles(count);
  for (Triangle& t : triangles) t = NextTriangle();
  return triangles;
}

std::vector<Triangle> SizedStream(int size, std::size_t count) {
  pc::TheMachine().Reset();
  std::vector<Triangle> triangles(count);
  for (Triangle& t : triangles) {
    const int box_x = pc::Rand() % (SCREEN_WIDTH - size);
    // Size must stay below 200, or this divisor reaches zero; at 199 the box starts at row 0.
    const int box_y = pc::Rand() % (SCREEN_HEIGHT - size);
    for (Vertex& c : t.corner) {
      c.x = static_cast<std::int16_t>(box_x + pc::Rand() % size);
      c.y = static_cast<std::int16_t>(box_y + pc::Rand() % size);
    }
    t.colour = static_cast<std::uint8_t>(pc::Rand() % 256);
  }
  return triangles;
}

}  // namespace testutil
