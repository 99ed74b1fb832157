#pragma once
// Filled polygons by scan conversion. Every edge is walked row by row and its
// crossing column kept in EdgeTable, two columns of one 16-bit entry per screen
// row; then each row with a crossing is drawn as one span on the visible frame.

#include <cstdint>

#include "screen/mode13h.h"

// A corner; a polygon is n of these in drawing order, the last joined to the first.
struct Vertex {
  std::int16_t x;
  std::int16_t y;
};
static_assert(sizeof(Vertex) == 4 && sizeof(Vertex::x) == 2 && sizeof(Vertex::y) == 2);

// An empty entry. A crossing that falls on column -32000 reads as empty too.
inline constexpr std::int16_t EDGE_UNSET = -32000;

// The crossings of the polygon being filled: the first edge to reach a row
// writes EdgeFirst, every later one EdgeSecond. Every fill starts by setting
// all 400 entries to EDGE_UNSET, so after it the rows it did not reach read
// EDGE_UNSET whatever was written there before.
struct EdgeColumns {
  std::int16_t EdgeFirst[SCREEN_HEIGHT];
  std::int16_t EdgeSecond[SCREEN_HEIGHT];
};
static_assert(sizeof(EdgeColumns) == 2 * SCREEN_HEIGHT * sizeof(std::int16_t));
extern EdgeColumns EdgeTable;

// Records the edge from (x1, y1) to (x2, y2) in EdgeTable, on each row from
// just below its upper end down to its lower end, inclusive: EdgeFirst where
// that is EDGE_UNSET, else EdgeSecond. The column is the 8.8 fixed-point walk
// from the upper end, its slope truncated toward zero, the crossing floored.
// A horizontal edge records nothing; rows off the screen are passed over;
// columns are not clipped. The fills call it for every edge in order, the
// closing one last, on a table they have set to EDGE_UNSET.
void ScanEdge(int x1, int y1, int x2, int y2);

// Fills the polygon, spans drawn with DrawLine on VgaScreen. Reads v[0..n-1].
void FillPolygon(const Vertex* v, int n, std::uint8_t colour);

// The same fill, spans drawn with FastSpan (which leaves out each span's far end).
void FillPolygonFast(const Vertex* v, int n, std::uint8_t colour);
