#pragma once
// A walk through one fill, as FillPolygonFast makes it: ScanEdge for each
// edge in order, the table complete, then FastSpan for each row with a
// crossing, and at the end the walk's pixels against the fill's own. Each
// step is drawn and told; the view (steps/view.h) shows what a walk holds.

#include <cstdint>

#include "polygon/polygon.h"
#include "steps/layout.h"

namespace steps {

// The polygon walked, as it was given, and how the grid shows it.
struct Shape {
  const Vertex* v;
  int n;
  std::uint8_t colour;
  std::uint8_t shown;  // the colour its cells are painted in
  const char* name;
  int top = 0, bottom = -1;  // the grid rows the polygon covers, its corners' rows
};

// How far the walk has got, and what it shows of its latest step.
struct Walk {
  Shape shape;
  int edges;  // the ScanEdge calls of the fill
  int edges_done = 0;
  bool table_told = false;
  int next_row = 0;  // where the search for the next row with a crossing goes on
  bool done = false;
  int last_row = -1;           // the row of the latest span, pointed at
  int left_out[2] = {-1, -1};  // its crossings that the span left out
  int spans = 0;
  // EdgeTable as the grid shows it: the crossings an edge records appear in
  // it one by one.
  EdgeColumns shown_table;
  char caption[CAPTION_CELLS + 1] = "";
};

inline bool Covers(const Walk& w, int y) { return y >= w.shape.top && y <= w.shape.bottom; }

// Whether the spans of the walk have drawn pixel (x, y) so far.
bool WalkedOver(int x, int y);

// The walk at its start, with `w.shape` given: EdgeTable all EDGE_UNSET,
// nothing drawn, the corners told, and the whole screen shown afresh.
void Begin(Walk& w);

// The next step, drawn and told; false when the walk is already at its end.
// With `animate`, an edge's rows appear one by one until a key is waiting.
bool Advance(Walk& w, bool animate);

}  // namespace steps
