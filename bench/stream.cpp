/*
 * Builds repeatable triangle streams from the shared machine's rand. Both builders reset that
 * machine before drawing, so the order of the rand calls alone fixes the result.
 */
#include "bench/stream.h"

#include "pc/dos.h"
#include "pc/machine.h"

namespace bench {

const std::vector<Triangle>& DemoStream() {
  // The reset happens on the first call alone; later calls return the stored stream and leave the
  // machine as it is.
  static const std::vector<Triangle> stream = [] {
    pc::TheMachine().Reset();  // rand from its first state
    std::vector<Triangle> triangles(STREAM_TRIANGLES);
    for (Triangle& t : triangles) {
      for (Vertex& c : t.corner) {
        c.x = static_cast<std::int16_t>(pc::Rand() % 319);
        c.y = static_cast<std::int16_t>(pc::Rand() % 199);
      }
      t.colour = static_cast<std::uint8_t>(pc::Rand() % 256);
    }
    return triangles;
  }();
  return stream;
}

std::vector<Triangle> SizedStream(int size, std::size_t count) {
  pc::TheMachine().Reset();
  std::vector<Triangle> triangles(count);
  for (Triangle& t : triangles) {
    // A size of 200 would make the row's remainder a division by zero. With size 50, box_x is at
    // most 269 and a corner's x at most 318.
    const int box_x = pc::Rand() % (SCREEN_WIDTH - size);
    const int box_y = pc::Rand() % (SCREEN_HEIGHT - size);
    for (Vertex& c : t.corner) {
      c.x = static_cast<std::int16_t>(box_x + pc::Rand() % size);
      c.y = static_cast<std::int16_t>(box_y + pc::Rand() % size);
    }
    t.colour = static_cast<std::uint8_t>(pc::Rand() % 256);
  }
  return triangles;
}

}  // namespace bench
