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

}  // namespace bench
