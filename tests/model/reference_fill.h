#pragma once
// The plain, obviously correct fill: a slow model of both fill routines that
// the tests, the fuzzer and the benchmark hold the real ones against. It
// computes each edge's crossing on each row directly from the edge's end
// points instead of stepping along it, keeps the crossings in edge order as
// the real table does, and writes the spans pixel by pixel into a caller's
// 64,000-byte buffer (row-major, 320 bytes a row). It returns the edge table
// a real fill leaves behind. It needs nothing but the polygon header.

#include <cstdint>

#include "polygon/polygon.h"
#include "screen/mode13h.h"

namespace model {

// Which routine's spans: FillPolygon draws both ends of each span, FillPolygonFast
// leaves out the end at the EdgeSecond crossing, so a span whose crossings meet
// is one pixel for the one and nothing for the other.
enum class SpanRule { BothEnds, LeaveOutSecond };

// a / b rounded toward minus infinity, for b > 0.
inline std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}

// Whether the edge from (x1, y1) to (x2, y2) crosses row y, and if so where.
// An edge covers the rows strictly below its upper end down to its lower end;
// a horizontal edge covers none. The slope is (dx * 256) / dy truncated toward
// zero, the row below the upper end sits one slope from the upper end's column,
// and the column of a crossing is its 8.8 position floored.
inline bool Crossing(int x1, int y1, int x2, int y2, int y, std::int16_t* column) {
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

// The edge table of the polygon v[0..n-1]: for each screen row, the crossings
// of the edges 0-1, 1-2, ..., (n-1)-0 in that order. A row's first crossing goes
// to EdgeFirst and every later one to EdgeSecond, except that a crossing equal
// to EDGE_UNSET cannot be told from an empty entry: in EdgeFirst the next
// crossing takes its place, in EdgeSecond it leaves the entry empty. A row that
// ends with EdgeFirst set and EdgeSecond empty gets EdgeSecond = EdgeFirst, as a
// fill leaves it. With n <= 1 there are no edges.
inline EdgeColumns ReferenceEdges(const Vertex* v, int n) {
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

// Fills the polygon v[0..n-1] into frame (64,000 bytes) under the given span
// rule and returns the edge table. Each row with a crossing is drawn from
// EdgeFirst to EdgeSecond; only the pixels of columns 0..319 of that row are
// written, so nothing falls into a neighbouring row.
inline EdgeColumns ReferenceFill(const Vertex* v, int n, std::uint8_t colour, SpanRule rule,
                                 std::uint8_t* frame) {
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
