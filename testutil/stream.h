#pragma once
// The demo's stream of random triangles, as the tests and the benchmark draw
// it: rand never seeded, then for each triangle x and y of each corner
// (rand % 319, rand % 199), then its colour (rand % 256). The demo keeps its
// own loop, which is the program; this is the tests' statement of what that
// loop draws, and a test holds the two together.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "pc/dos.h"
#include "polygon/polygon.h"

namespace testutil {

struct Triangle {
  Vertex corner[3];
  std::uint8_t colour;
};

// The next triangle from `rand`, in the demo's order of draws. Inline, so a
// caller that times it pays what the demo's loop pays.
template <typename Rand>
Triangle NextTriangle(Rand&& rand) {
  Triangle t{};
  for (Vertex& c : t.corner) {
    c.x = static_cast<std::int16_t>(rand() % 319);
    c.y = static_cast<std::int16_t>(rand() % 199);
  }
  t.colour = static_cast<std::uint8_t>(rand() % 256);
  return t;
}

// The next triangle the demo would draw, from the machine's rand.
inline Triangle NextTriangle() { return NextTriangle(pc::Rand); }

// The demo's first `count` triangles. Powers the machine on first, so that
// rand starts from its first state.
std::vector<Triangle> DemoStream(std::size_t count);

// `count` triangles whose corners lie within `size` pixels of each other,
// size 1..199, from the same rand in the same order of draws: first the top
// left of a size x size box, bx = rand % (320 - size) and by = rand % (200 -
// size), then x and y of each corner, bx + rand % size and by + rand % size,
// then the colour, rand % 256. The box lies anywhere on the screen, so the
// triangles cover it evenly. Powers the machine on first, as DemoStream does.
std::vector<Triangle> SizedStream(int size, std::size_t count);

}  // namespace testutil
