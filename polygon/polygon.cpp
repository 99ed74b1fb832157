#include "polygon/polygon.h"

#include <algorithm>
#include <iterator>

// FillPolygonFast is made once for each processor level, so that its clear
// and its spans take the widest stores the processor has: the build compiles
// this file once for each level, each copy inlines ScanEdge, and the loader
// picks one copy when the program starts (screen/span_stores.h). The table
// and the other routines are the program's once, from the default level's
// compilation.

SPAN_STORES_ONCE_DATA EdgeColumns EdgeTable;

// The crossing column of one edge on each row it covers, as 8.8 fixed point:
// the slope truncates toward zero, the crossing is floored by the shift.
//
// The top row of each edge is left to its neighbours, so a flat top loses its
// first row. Rows off the screen are passed over, but x moves on through them
// as if they had been walked. Differences and counts are 32-bit, so any two
// 16-bit end points make a sound edge; |slope * rows| never exceeds
// |x2 - x1| * 256, so the position stays within 32 bits.
SPAN_STORES_ONCE_CODE void ScanEdge(int x1, int y1, int x2, int y2) {
  if (y1 == y2) return;
  if (y2 < y1) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  const std::int32_t slope = ((x2 - x1) * 256) / (y2 - y1);
  const int top = std::max(y1 + 1, 0);
  const int bottom = std::min(y2, SCREEN_HEIGHT - 1);
  if (top > bottom) return;  // the edge lies wholly above or below the screen
  std::int32_t x = x1 * 256 + (top - y1) * slope;
  for (int y = top; y <= bottom; ++y) {
    const auto column = static_cast<std::int16_t>(x >> 8);
    if (EdgeTable.EdgeFirst[y] == EDGE_UNSET) {
      EdgeTable.EdgeFirst[y] = column;
    } else {
      EdgeTable.EdgeSecond[y] = column;
    }
    x += slope;
  }
}

// Every edge in order, the closing one last.
static void ScanEdges(const Vertex* v, int n) {
  if (n <= 1) return;  // a lone corner is a horizontal edge: nothing to record
  for (int i = 0; i + 1 < n; ++i) ScanEdge(v[i].x, v[i].y, v[i + 1].x, v[i + 1].y);
  ScanEdge(v[n - 1].x, v[n - 1].y, v[0].x, v[0].y);
}

// A row reached by one edge only (its partner fell on EDGE_UNSET) is drawn
// from that crossing to itself.
SPAN_STORES_ONCE_CODE void FillPolygon(const Vertex* v, int n, std::uint8_t colour) {
  std::fill(std::begin(EdgeTable.EdgeFirst), std::end(EdgeTable.EdgeFirst), EDGE_UNSET);
  std::fill(std::begin(EdgeTable.EdgeSecond), std::end(EdgeTable.EdgeSecond), EDGE_UNSET);
  ScanEdges(v, n);
  for (int y = 0; y < SCREEN_HEIGHT; ++y) {
    if (EdgeTable.EdgeFirst[y] == EDGE_UNSET) continue;
    if (EdgeTable.EdgeSecond[y] == EDGE_UNSET) EdgeTable.EdgeSecond[y] = EdgeTable.EdgeFirst[y];
    DrawLine(EdgeTable.EdgeFirst[y], y, EdgeTable.EdgeSecond[y], y, colour, VgaScreen);
  }
}

SPAN_STORES_PICK(FillPolygonFast);

// The same steps with FastSpan, which goes inline into the loop over the
// rows, in this level's copy.
SPAN_STORES_LEVEL_BEGIN

void FillPolygonFast(const Vertex* v, int n, std::uint8_t colour) {
  std::fill(std::begin(EdgeTable.EdgeFirst), std::end(EdgeTable.EdgeFirst), EDGE_UNSET);
  std::fill(std::begin(EdgeTable.EdgeSecond), std::end(EdgeTable.EdgeSecond), EDGE_UNSET);
  ScanEdges(v, n);
  for (int y = 0; y < SCREEN_HEIGHT; ++y) {
    if (EdgeTable.EdgeFirst[y] == EDGE_UNSET) continue;
    if (EdgeTable.EdgeSecond[y] == EDGE_UNSET) EdgeTable.EdgeSecond[y] = EdgeTable.EdgeFirst[y];
    FastSpan(EdgeTable.EdgeFirst[y], EdgeTable.EdgeSecond[y], y, colour);
  }
}

SPAN_STORES_LEVEL_END
