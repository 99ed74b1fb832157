#pragma once
// A walk through one fill, as FillPolygonFast makes it: ScanEdge for each
// edge in order, the table complete, then FastSpan for each row with a
// crossing, and at the end the walk's pixels against the fill's own. Each
// step is drawn and told; the views (steps/view.h, steps/code_view.h) show
// what a walk holds, and its captions say only what the routines did: what
// ScanEdge wrote (steps/writes.h), what the table holds, what FastSpan drew.

#include <cstdint>
#include <string>
#include <vector>

#include "polygon/polygon.h"
#include "steps/layout.h"
#include "steps/writes.h"

namespace steps {

// The polygon walked, as it was given, and how the grid shows it.
struct Shape {
  const Vertex* v;
  int n;
  std::uint8_t colour;
  std::uint8_t shown = TEXT;  // the colour its cells are painted in
  const char* name;
  int top = 0, bottom = -1;  // the grid rows the polygon covers, its corners' rows
};

// The ends of the fill's edge `edge` (0 for the first), as the fill hands
// them to ScanEdge: corner `edge` to the next, the last to the first; a lone
// corner is its own one edge.
void EdgeEnds(const Shape& s, int edge, Vertex& from, Vertex& to);

enum class Step { CORNERS, EDGE, TABLE, ROW, DONE };

// One span as the walk drew it: row y from EdgeFirst toward EdgeSecond, and
// the columns FastSpan's pixels took, from..to (none when to < from).
struct Span {
  int y = -1;
  int first = 0, second = 0;
  int from = 0, to = -1;
  bool one = false;  // EdgeSecond read EDGE_UNSET, so EdgeFirst was both ends
};

// How far the walk has got, and what it shows of its latest step.
struct Walk {
  Shape shape;
  View view = View::GRID;
  int edges = 0;                   // the ScanEdge calls of the fill
  std::vector<EdgeWrites> writes;  // what each of them writes, read at the start
  Step step = Step::CORNERS;
  int edges_done = 0;
  int edge_row = -1;  // the latest edge's row shown so far (its last at the step's end); -1 for none
  int next_row = 0;   // where the search for the next row with a crossing goes on
  bool done = false;
  Span span;                   // the latest span; its row is pointed at
  int left_out[2] = {-1, -1};  // its crossings that the span left out
  int spans = 0;
  // EdgeTable as the grid shows it: the crossings an edge records appear in
  // it one by one.
  EdgeColumns shown_table;
  std::string caption;
};

inline bool Covers(const Walk& w, int y) { return y >= w.shape.top && y <= w.shape.bottom; }

// Whether the spans of the walk have drawn pixel (x, y) so far.
bool WalkedOver(int x, int y);

// The walk shown in `view` from now on: its mode set, the screen blank. The
// caller shows it (ShowWhole).
void EnterView(Walk& w, View view);

// The walk at its start, with `w.shape` and `w.view` given: the view's mode
// set, EdgeTable all EDGE_UNSET, nothing drawn, the corners told, and the
// whole screen shown afresh.
void Begin(Walk& w);

// The next step, drawn and told; false when the walk is already at its end.
// With `animate`, an edge's rows appear one by one until a key is waiting.
bool Advance(Walk& w, bool animate);

}  // namespace steps
