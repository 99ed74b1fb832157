// Triangles straight from their two active edges; see bench/fills.h.
//
// Every row that a triangle reaches is crossed by exactly two of its three
// edges (a closed outline crosses each level an even number of times), and
// which two is known from the corners: with the corners sorted by row into
// top, middle and bottom, the rows below the top corner down to the middle
// one are crossed by the long edge (top to bottom) and the upper edge (top to
// middle), the rows below the middle corner by the long edge and the lower
// edge (middle to bottom). Of the two, the edge that comes first in the
// polygon's order is the one whose crossing an edge table would hold in
// EdgeFirst. So each half is one loop that steps both positions by their
// slopes and stores the span between them, with the same 8.8 positions, the
// same slopes and the same start on each edge's first row that the table
// walk has, and therefore the same crossings.
//
// A horizontal edge crosses nothing and its half has no rows, so ties between
// the corners' rows need no case of their own. What the loop cannot do is the
// table's one quirk, a crossing on column EDGE_UNSET that reads as empty;
// crossings lie between their edge's end columns, so only a triangle with a
// corner at or left of EDGE_UNSET can have one, and it goes to FillEdgeRuns,
// as every polygon that is not a triangle does.

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "bench/fills.h"
#include "screen/mode13h.h"
#include "screen/span_stores.h"

// One copy for each processor level (screen/span_stores.h), each storing
// its spans with its own level's stores.
namespace bench {
SPAN_STORES_LEVEL_BEGIN

// This level's copy (bench/edge_runs_fill.cpp), for what the loop here cannot take.
void FillEdgeRuns(const Vertex* v, int n, std::uint8_t colour);

namespace {

// An edge stepped down the rows: its position on the current row, column x
// 256, and what it moves by from one row to the next. Kept in 64 bits, so
// that a column goes into an address as it is; the values are those of the
// table walk's 32-bit arithmetic, which they never leave.
struct Edge {
  std::intptr_t x;
  std::intptr_t slope;
};

// The table walk's slope of the edge from (x1, y1) down to (x2, y2),
// truncated toward zero. A horizontal edge crosses no row and its slope is
// never used; it divides by 1 rather than by 0.
inline std::int32_t Slope(int x1, int y1, int x2, int y2) { return ((x2 - x1) * 256) / std::max(y2 - y1, 1); }

// The edge from (x1, y1) downward with this slope, on row `row` (below y1):
// its position there, as the table walk has it. It fits 32 bits for any
// 16-bit corners, as in the table walk.
inline Edge EdgeOnRow(int x1, int y1, std::int32_t slope, int row) { return {x1 * 256 + (row - y1) * slope, slope}; }

// Which way the spans of a half run: known for the whole half, or worked out
// on every row.
enum class Way { Right, Left, EitherWay };

// Rows from..to, each the span from the first edge's crossing toward the
// second's, FastSpan's pixels; both edges are left on row to + 1. OnScreen
// says every crossing lies in columns 0..319, so no span needs cutting.
template <bool OnScreen, Way way>
inline __attribute__((always_inline)) void DrawHalf(int from, int to, Edge& first, Edge& second, std::uint8_t colour) {
  std::intptr_t a = first.x, b = second.x;
  const std::intptr_t a_slope = first.slope, b_slope = second.slope;
  std::uint8_t* row = VgaScreen + from * SCREEN_WIDTH;
  for (int y = from; y <= to; ++y, row += SCREEN_WIDTH) {
    const std::intptr_t x1 = a >> 8, x2 = b >> 8;
    if constexpr (!OnScreen) {
      FastSpan(static_cast<int>(x1), static_cast<int>(x2), y, colour);
    } else if constexpr (way == Way::Right) {
      StoreSpan(row + x1, static_cast<int>(x2 - x1), colour);
    } else if constexpr (way == Way::Left) {
      StoreSpan(row + x2 + 1, static_cast<int>(x1 - x2), colour);
    } else {
      // x1 .. x2 - 1 rightward, x2 + 1 .. x1 leftward.
      StoreSpan(row + std::min(x1, x2 + 1), static_cast<int>(std::abs(x2 - x1)), colour);
    }
    a += a_slope;
    b += b_slope;
  }
  first.x = a;
  second.x = b;
}

// The number of the edge between two corners, by the sum of their numbers:
// edge i runs from corner i to corner i + 1, the closing edge 2 from corner 2
// to corner 0.
constexpr int EDGE_BETWEEN[4] = {-1, 0, 2, 1};

template <bool OnScreen>
inline __attribute__((always_inline)) void DrawHalves(const Vertex* v, int top, int middle, int bottom,
                                                      std::uint8_t colour) {
  const int top_y = v[top].y, middle_y = v[middle].y, bottom_y = v[bottom].y;
  const int first_row = std::max(top_y + 1, 0);
  const int last_row = std::min(bottom_y, SCREEN_HEIGHT - 1);
  if (first_row > last_row) return;  // no row on the screen, or all three corners on one row

  // All three divisions first, so that they overlap each other and the
  // start of the first half.
  const std::int32_t long_slope = Slope(v[top].x, top_y, v[bottom].x, bottom_y);
  const std::int32_t upper_slope = Slope(v[top].x, top_y, v[middle].x, middle_y);
  const std::int32_t lower_slope = Slope(v[middle].x, middle_y, v[bottom].x, bottom_y);

  // Each half's two edges go into a pair, the one that comes first in the
  // polygon's order first: picked by index, not by a branch, as the order
  // of a random triangle's edges is anyone's guess.
  const int long_edge = EDGE_BETWEEN[top + bottom];
  Edge pair[2];
  pair[0] = EdgeOnRow(v[top].x, top_y, long_slope, first_row);
  if (middle_y >= first_row) {
    const int upper_last = std::min(middle_y, last_row);
    const int long_second = long_edge > EDGE_BETWEEN[top + middle];
    pair[1] = EdgeOnRow(v[top].x, top_y, upper_slope, first_row);
    // Both edges leave the top corner from the same position, so the one
    // with the greater slope stays right of the other (or level with it) all
    // the way down: the whole half runs one way.
    Edge& first = pair[long_second];
    Edge& second = pair[!long_second];
    if (first.slope <= second.slope) {
      DrawHalf<OnScreen, Way::Right>(first_row, upper_last, first, second, colour);
    } else {
      DrawHalf<OnScreen, Way::Left>(first_row, upper_last, first, second, colour);
    }
  }
  const int lower_first = std::max(middle_y + 1, first_row);
  if (lower_first > last_row) return;
  const int long_second = long_edge > EDGE_BETWEEN[middle + bottom];
  pair[1] = EdgeOnRow(v[middle].x, middle_y, lower_slope, lower_first);
  // These two start apart and meet at the bottom corner, each a little off
  // it by its truncated slope, so on the last rows they may cross.
  DrawHalf<OnScreen, Way::EitherWay>(lower_first, last_row, pair[long_second], pair[!long_second], colour);
}

}  // namespace

// A triangle from its two active edges; anything else to this level's
// FillEdgeRuns.
void FillDirectSpans(const Vertex* v, int n, std::uint8_t colour) {
  if (n != 3 || std::min({v[0].x, v[1].x, v[2].x}) <= EDGE_UNSET) return FillEdgeRuns(v, n, colour);

  // The corners by row, without a branch to mispredict: each key is the
  // row times four plus the corner's number, so sorting the keys sorts the
  // corners, and the number comes back from the low two bits.
  const int k0 = v[0].y * 4, k1 = v[1].y * 4 + 1, k2 = v[2].y * 4 + 2;
  const int low = std::min({k0, k1, k2});
  const int high = std::max({k0, k1, k2});
  const int middle = k0 + k1 + k2 - low - high;

  const bool on_screen = std::min({v[0].x, v[1].x, v[2].x}) >= 0 && std::max({v[0].x, v[1].x, v[2].x}) < SCREEN_WIDTH;
  if (on_screen) {
    DrawHalves<true>(v, low & 3, middle & 3, high & 3, colour);
  } else {
    DrawHalves<false>(v, low & 3, middle & 3, high & 3, colour);
  }
}

SPAN_STORES_LEVEL_END

SPAN_STORES_PICK(FillDirectSpans);

}  // namespace bench
