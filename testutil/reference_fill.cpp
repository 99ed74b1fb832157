#include "testutil/reference_fill.h"

#include "screen/mode13h.h"

namespace model {

namespace {

// a / b rounded toward minus infinity, for b > 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}

// Whether the edge from (x1, y1) to (x2, y2) crosses row y, and if so where.
// An edge covers the rows strictly below its upper end down to its lower end;
// a horizontal edge covers none. The slope is (dx * 256) / dy truncated toward
// zero, the row below the upper end sits one slope from the upper end's column,
// and the column of a crossing is its 8.8 position floored.
bool Crossing(int x1, int y1, int x2, int y2, int y, std::int16_t* column) {
  if (y1 == y2) return false;
  if (y2 < y1) {
    const int tx = x1, ty = y1;
    x1 = x2;
    y1 = y2;
    x2 = tx;
    y2 = ty;
  }
  if (y <= y1 || y > y2) return false;
  const std::int64_t slope = (std::int64_t{x2 - x1} * 256) / (y2 - y1);  // C++ division truncates
  const std::int64_t position = std::int64_t{x1} * 256 + std::int64_t{y - y1} * slope;
  *column = static_cast<std::int16_t>(FloorDiv(position, 256));
  return true;
}

}  // namespace

EdgeColumns ReferenceEdges(const Vertex* v, int n) {
  EdgeColumns table;
  for (int y = 0; y < SCREEN_HEIGHT; ++y) {
    std::int16_t first = EDGE_UNSET, second = EDGE_UNSET;
    for (int i = 0; n > 1 && i < n; ++i) {
      const Vertex& a = v[i];
      const Vertex& b = v[(i + 1) % n];
      std::int16_t column;
      if (!Crossing(a.x, a.y, b.x, b.y, y, &column)) continue;
      if (first == EDGE_UNSET) {
        first = column;
      } else {
        second = column;
      }
    }
    if (first != EDGE_UNSET && second == EDGE_UNSET) second = first;
    table.EdgeFirst[y] = first;
    table.EdgeSecond[y] = second;
  }
  return table;
}

EdgeColumns ReferenceFill(const Vertex* v, int n, std::uint8_t colour, SpanRule rule, std::uint8_t* frame) {
  const EdgeColumns table = ReferenceEdges(v, n);
  for (int y = 0; y < SCREEN_HEIGHT; ++y) {
    const int first = table.EdgeFirst[y];
    const int second = table.EdgeSecond[y];
    if (first == EDGE_UNSET) continue;
    int lo = first < second ? first : second;
    int hi = first < second ? second : first;
    if (rule == SpanRule::LeaveOutSecond) {
      if (first == second) continue;
      if (second > first) {
        --hi;
      } else {
        ++lo;
      }
    }
    for (int x = lo; x <= hi; ++x) {
      if (x >= 0 && x < SCREEN_WIDTH) frame[y * SCREEN_WIDTH + x] = colour;
    }
  }
  return table;
}

}  // namespace model
