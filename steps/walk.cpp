#include "steps/walk.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "palette/dac.h"
#include "pc/dos.h"
#include "screen/mode13h.h"
#include "screen/surface.h"
#include "steps/canvas.h"
#include "steps/drawn.h"
#include "steps/view.h"

namespace steps {

namespace {

// A new crossing every few frames, so an edge's rows appear one by one.
constexpr int FRAMES_PER_ROW = 3;

// The pixels the spans of the walk have drawn so far: 1 where drawn.
ScreenSurface Walked;

// Holds the picture for `frames` frames; false, at once, when a key is waiting.
bool Hold(int frames) {
  for (int i = 0; i < frames; ++i) {
    if (pc::KeyWaiting() != 0) return false;
    AwaitRetraceEnd();
  }
  return true;
}

// One edge through ScanEdge; what it changed appears row by row.
void EdgeStep(Walk& w, bool animate) {
  const Shape& s = w.shape;
  const int a = w.edges_done;
  const int b = s.n > 1 ? (a + 1) % s.n : 0;
  const EdgeColumns before = EdgeTable;
  ScanEdge(s.v[a].x, s.v[a].y, s.v[b].x, s.v[b].y);
  ++w.edges_done;

  int firsts = 0, seconds = 0, from = SCREEN_HEIGHT, to = -1;
  bool top_recorded = false;
  const int top = std::min(s.v[a].y, s.v[b].y);
  for (int y = 0; y < SCREEN_HEIGHT; ++y) {
    const bool first = EdgeTable.EdgeFirst[y] != before.EdgeFirst[y];
    const bool second = EdgeTable.EdgeSecond[y] != before.EdgeSecond[y];
    if (!first && !second) continue;
    firsts += first;
    seconds += second;
    from = std::min(from, y);
    to = y;
    if (y == top) top_recorded = true;
    if (animate && OnGrid(0, y)) {
      w.shown_table.EdgeFirst[y] = EdgeTable.EdgeFirst[y];
      w.shown_table.EdgeSecond[y] = EdgeTable.EdgeSecond[y];
      RenderGrid(w);
      ShowGrid();
      ShowTableRow(w, y);
      animate = Hold(FRAMES_PER_ROW);
    }
  }
  w.shown_table = EdgeTable;

  int length = std::snprintf(w.caption, sizeof w.caption, "edge %d: ", w.edges_done);
  char* rest = w.caption + length;
  const std::size_t room = sizeof w.caption - length;
  // Worded so that the caption breaks between its two rows at the "; ".
  if (to < 0) {
    // A crossing on EDGE_UNSET's column changes nothing either.
    std::snprintf(rest, room, s.v[a].y == s.v[b].y ? "flat, it records nothing" : "EdgeTable unchanged");
  } else if (from == to) {
    std::snprintf(rest, room, "row %d, a %s crossing", from, seconds == 0 ? "first" : "second");
  } else if (seconds == 0 || firsts == 0) {
    std::snprintf(rest, room, "%s crossings on rows %d-%d", seconds == 0 ? "first" : "second", from, to);
  } else {
    std::snprintf(rest, room, "rows %d-%d: %d first, %d second", from, to, firsts, seconds);
  }
  // The top row of each edge is left to its neighbours: said wherever the
  // edge's upper end is a row on the screen that it did not record.
  if (s.v[a].y != s.v[b].y && top >= 0 && top < SCREEN_HEIGHT && !top_recorded) {
    const std::size_t used = std::strlen(w.caption);
    std::snprintf(w.caption + used, sizeof w.caption - used, "; top row %d is left to its neighbours", top);
  }
}

// The table complete: which rows the spans will be drawn on.
void TableStep(Walk& w) {
  w.table_told = true;
  int rows = 0, from = -1, to = -1;
  for (int y = 0; y < SCREEN_HEIGHT; ++y) {
    if (EdgeTable.EdgeFirst[y] == EDGE_UNSET) continue;
    ++rows;
    if (from < 0) from = y;
    to = y;
  }
  if (rows == 0) {
    std::snprintf(w.caption, sizeof w.caption, "EdgeTable done: no row has a crossing, so nothing is drawn");
    return;
  }
  const int length =
      rows == 1
          ? std::snprintf(w.caption, sizeof w.caption, "EdgeTable done: row %d alone has crossings", from)
          : std::snprintf(w.caption, sizeof w.caption, "EdgeTable done: %d rows with crossings, %d-%d", rows, from, to);
  int top = w.shape.v[0].y;
  for (int i = 1; i < w.shape.n; ++i) top = std::min<int>(top, w.shape.v[i].y);
  if (top >= 0 && top < SCREEN_HEIGHT && EdgeTable.EdgeFirst[top] == EDGE_UNSET) {
    std::snprintf(w.caption + length, sizeof w.caption - length, "; row %d, the top, has none", top);
  }
}

// The span of row y, drawn by FastSpan as FillPolygonFast draws it, a row
// with one crossing from that crossing to itself.
void RowStep(Walk& w, int y) {
  const std::uint8_t colour = w.shape.colour;
  const bool one = EdgeTable.EdgeSecond[y] == EDGE_UNSET;
  if (one) EdgeTable.EdgeSecond[y] = EdgeTable.EdgeFirst[y];
  const int first = EdgeTable.EdgeFirst[y];
  const int second = EdgeTable.EdgeSecond[y];
  const std::uint8_t* drawn = DrawnBySpan(first, second, y, colour);
  int count = 0, from = SCREEN_WIDTH, to = -1;
  for (int x = 0; x < SCREEN_WIDTH; ++x) {
    if (drawn[Offset(x, y)] != colour) continue;
    Walked[Offset(x, y)] = 1;
    ++count;
    from = std::min(from, x);
    to = x;
  }
  w.shown_table = EdgeTable;
  w.last_row = y;
  w.left_out[0] = w.left_out[1] = -1;
  ++w.spans;

  // A row off the grid is told in short, with no room for more.
  const bool on_grid = OnGrid(0, y);
  int length =
      one ? std::snprintf(w.caption, sizeof w.caption, "row %d: one crossing only, %d, taken as both ends", y, first)
      : on_grid
          ? std::snprintf(w.caption, sizeof w.caption, "row %d: first %d, second %d", y, first, second)
          : std::snprintf(w.caption, sizeof w.caption, "row %d, off the grid: first %d, second %d", y, first, second);
  char* rest = w.caption + length;
  const std::size_t room = sizeof w.caption - length;
  if (count == 0) {
    std::snprintf(rest, room,
                  first == second && !one && on_grid ? ", a span of length 0: FastSpan draws nothing"
                                                     : ": FastSpan draws nothing");
  } else if (!on_grid) {
    std::snprintf(rest, room, ": FastSpan draws %d..%d", from, to);
  } else {
    length = std::snprintf(rest, room, ": FastSpan draws %d..%d", from, to);
    // The ends it did not draw: FastSpan leaves out its far end, the second.
    int n = 0;
    for (int end : {first, second}) {
      if (end < 0 || end >= SCREEN_WIDTH || drawn[Offset(end, y)] == colour) continue;
      if (n > 0 && w.left_out[0] == end) continue;
      w.left_out[n++] = end;
      std::snprintf(rest + length, room - length, ", leaves out the end at %d", end);
      length = static_cast<int>(std::strlen(rest));
    }
  }
}

// The walk's pixels against FillPolygonFast's own on the same polygon.
void DoneStep(Walk& w) {
  const Shape& s = w.shape;
  w.done = true;
  w.last_row = -1;
  w.left_out[0] = w.left_out[1] = -1;
  const std::uint8_t* drawn = DrawnByFill(FillPolygonFast, s.v, s.n, s.colour, DRAWN);
  int pixels = 0, differ = 0;
  for (int i = 0; i < SCREEN_WIDTH * SCREEN_HEIGHT; ++i) {
    pixels += Walked[i];
    differ += (drawn[i] == s.colour) != (Walked[i] != 0);
  }
  if (differ == 0) {
    std::snprintf(w.caption, sizeof w.caption, "done: %d pixels in %d spans, just as FillPolygonFast draws them",
                  pixels, w.spans);
  } else {
    std::snprintf(w.caption, sizeof w.caption, "done: %d pixels in %d spans; %d differ from FillPolygonFast's", pixels,
                  w.spans, differ);
  }
  ShowKeys(w);
}

}  // namespace

bool WalkedOver(int x, int y) { return Walked[Offset(x, y)] != 0; }

void Begin(Walk& w) {
  Shape& s = w.shape;
  std::fill(std::begin(EdgeTable.EdgeFirst), std::end(EdgeTable.EdgeFirst), EDGE_UNSET);
  std::fill(std::begin(EdgeTable.EdgeSecond), std::end(EdgeTable.EdgeSecond), EDGE_UNSET);
  w.shown_table = EdgeTable;
  std::memset(Walked, 0, sizeof Walked);
  w.edges = s.n > 1 ? s.n : 1;
  s.top = s.bottom = s.v[0].y;
  for (int i = 1; i < s.n; ++i) {
    s.top = std::min<int>(s.top, s.v[i].y);
    s.bottom = std::max<int>(s.bottom, s.v[i].y);
  }
  s.top = std::max(s.top, 0);
  s.bottom = std::min(s.bottom, GRID_ROWS - 1);
  // A colour that is black, or nearly, in the palette is shown grey.
  Palette palette;
  ReadPalette(&palette);
  const int light = palette[3 * s.colour] + palette[3 * s.colour + 1] + palette[3 * s.colour + 2];
  s.shown = light < 24 ? TEXT : s.colour;

  int length = std::snprintf(w.caption, sizeof w.caption, "corners");
  for (int i = 0; i < s.n && length < CAPTION_CELLS; ++i) {
    length += std::snprintf(w.caption + length, sizeof w.caption - length, " (%d,%d)", s.v[i].x, s.v[i].y);
  }
  if (length < CAPTION_CELLS) {
    std::snprintf(w.caption + length, sizeof w.caption - length, "; EdgeTable all EDGE_UNSET");
  }
  ShowWhole(w);
  Tell(w);
}

bool Advance(Walk& w, bool animate) {
  if (w.done) return false;
  if (w.edges_done < w.edges) {
    EdgeStep(w, animate);
  } else if (!w.table_told) {
    TableStep(w);
  } else {
    while (w.next_row < SCREEN_HEIGHT && EdgeTable.EdgeFirst[w.next_row] == EDGE_UNSET) ++w.next_row;
    if (w.next_row < SCREEN_HEIGHT) {
      RowStep(w, w.next_row++);
    } else {
      DoneStep(w);
    }
  }
  RenderGrid(w);
  ShowGrid();
  for (int y = 0; y < GRID_ROWS; ++y) ShowTableRow(w, y);
  Tell(w);
  return true;
}

}  // namespace steps
