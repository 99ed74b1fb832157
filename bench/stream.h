#pragma once
// The demo's stream of triangles as the benchmark times it: rand from its
// first state, x then y of each corner, then the colour, exactly as a pass
// draws them.

#include <cstdint>
#include <vector>

#include "polygon/polygon.h"

namespace bench {

struct Triangle {
  Vertex corner[3];
  std::uint8_t colour;
};

inline constexpr std::size_t STREAM_TRIANGLES = 1'000'000;

// The first STREAM_TRIANGLES triangles, made once on first use.
const std::vector<Triangle>& DemoStream();

// `count` triangles whose corners lie within `size` pixels of each other,
// size 1..199, from the same rand in the same order of draws: first the top
// left of a size x size box, bx = rand % (320 - size) and by = rand % (200 -
// size), then x and y of each corner, bx + rand % size and by + rand % size,
// then the colour, rand % 256. The box lies anywhere on the screen, so the
// triangles cover it evenly.
std::vector<Triangle> SizedStream(int size, std::size_t count);

}  // namespace bench
