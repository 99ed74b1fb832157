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

namespace bench {

namespace {

inline __attribute__((always_inline)) void StoreRun(std::uint8_t* p, int n, std::uint8_t colour) {
  StoreSpan(p, n, colour);
}

#include "bench/direct_span_body.h"

}  // namespace

SPAN_STORES_CLONED
void FillDirectSpans(const Vertex* v, int n, std::uint8_t colour) { DirectSpans(v, n, colour); }

}  // namespace bench
