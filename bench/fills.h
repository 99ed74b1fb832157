#pragma once
// Faster fills: the same pixels as FillPolygonFast (each row's span from the
// first edge's crossing toward the last one's, that end left out, the top row
// of the polygon never drawn), got with less work than its steps take. They
// answer the opening text's "strive for more speed" beside the program's own
// routine in the benchmark, and the tests hold them against the model; the
// program never links them. Neither touches EdgeTable. Both are made in a
// copy for each processor level, as FillPolygonFast is, each writing its
// spans with that level's stores (screen/span_stores.h).

#include <cstdint>

#include "polygon/polygon.h"

namespace bench {

// The edge-table fill with its work cut down: only the rows the last fill
// reached are cleared, each edge is split where the chain of edges before it
// ends and walked as runs of plain stores eight rows at a time, and the spans
// are written with inline stores, without clipping when every corner lies on
// the screen. Polygons with a corner at or left of EDGE_UNSET take the plain
// walk.
void FillEdgeRuns(const Vertex* v, int n, std::uint8_t colour);

// FillEdgeRuns' own table: after every fill, exactly the table FillPolygonFast
// leaves in EdgeTable for the same polygon.
const EdgeColumns& EdgeRunsTable();

// Triangles drawn straight from their two active edges: the corners sorted by
// row, both edges of each half stepped in registers from row to row, and each
// span stored as soon as its two crossings are known, with no table written
// or read back. Other polygons, and triangles whose crossings could land on
// EDGE_UNSET, go to FillEdgeRuns.
void FillDirectSpans(const Vertex* v, int n, std::uint8_t colour);

}  // namespace bench
