#pragma once
// The plain, obviously correct fill: a slow model of both fill routines that
// the tests, the fuzzer and the benchmark hold the real ones against. It
// computes each edge's crossing on each row directly from the edge's end
// points instead of stepping along it, keeps the crossings in edge order as
// the real table does, and writes the spans pixel by pixel into a caller's
// 64,000-byte buffer (row-major, 320 bytes a row). It returns the edge table
// a real fill leaves behind.

#include <cstdint>

#include "polygon/polygon.h"

namespace model {

// Which routine's spans: FillPolygon draws both ends of each span, FillPolygonFast
// leaves out the end at the EdgeSecond crossing, so a span whose crossings meet
// is one pixel for the one and nothing for the other.
enum class SpanRule { BothEnds, LeaveOutSecond };

// The edge table of the polygon v[0..n-1]: for each screen row, the crossings
// of the edges 0-1, 1-2, ..., (n-1)-0 in that order. A row's first crossing goes
// to EdgeFirst and every later one to EdgeSecond, except that a crossing equal
// to EDGE_UNSET cannot be told from an empty entry: in EdgeFirst the next
// crossing takes its place, in EdgeSecond it leaves the entry empty. A row that
// ends with EdgeFirst set and EdgeSecond empty gets EdgeSecond = EdgeFirst, as a
// fill leaves it. With n <= 1 there are no edges.
EdgeColumns ReferenceEdges(const Vertex* v, int n);

// Fills the polygon v[0..n-1] into frame (64,000 bytes) under the given span
// rule and returns the edge table. Each row with a crossing is drawn from
// EdgeFirst to EdgeSecond; only the pixels of columns 0..319 of that row are
// written, so nothing falls into a neighbouring row.
EdgeColumns ReferenceFill(const Vertex* v, int n, std::uint8_t colour, SpanRule rule, std::uint8_t* frame);

}  // namespace model
