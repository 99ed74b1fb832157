#include "steps/walk.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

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

std::string N(int value) { return std::to_string(value); }

std::string Rows(int from, int to) { return from == to ? "row " + N(from) : "rows " + N(from) + "-" + N(to); }

// The rows marked in `rows`, in runs: "row 3", "rows 3-5", "rows 1, 3-5 and 8".
std::string RowList(const bool (&rows)[SCREEN_HEIGHT]) {
  std::vector<std::string> runs;
  int count = 0;
  for (int y = 0; y < SCREEN_HEIGHT; ++y) {
    if (!rows[y]) continue;
    int end = y;
    while (end + 1 < SCREEN_HEIGHT && rows[end + 1]) ++end;
    runs.push_back(y == end ? N(y) : N(y) + "-" + N(end));
    count += end - y + 1;
    y = end;
  }
  std::string list = count == 1 ? "row " : "rows ";
  for (std::size_t i = 0; i < runs.size(); ++i) {
    if (i > 0) list += i + 1 == runs.size() ? " and " : ", ";
    list += runs[i];
  }
  return list;
}

// "edge 3", "edges 1 and 3", "edges 1, 3 and 4", from the edges' numbers.
std::string EdgeList(const std::vector<int>& edges) {
  std::string list = edges.size() == 1 ? "edge " : "edges ";
  for (std::size_t i = 0; i < edges.size(); ++i) {
    if (i > 0) list += i + 1 == edges.size() ? " and " : ", ";
    list += N(edges[i]);
  }
  return list;
}

// One edge through ScanEdge; what it wrote appears row by row. The caption
// says what it wrote, from its writes.
void EdgeStep(Walk& w, bool animate) {
  const int edge = w.edges_done;
  Vertex a, b;
  EdgeEnds(w.shape, edge, a, b);
  const EdgeWrites& writes = w.writes[edge];
  const EdgeColumns before = EdgeTable;
  ScanEdge(a.x, a.y, b.x, b.y);
  ++w.edges_done;
  w.step = Step::EDGE;

  int firsts = 0, seconds = 0;
  bool unset[SCREEN_HEIGHT] = {};
  bool any_unset = false;
  for (int y = writes.from; y <= writes.to; ++y) {
    if (!writes.wrote[y]) continue;
    ++(before.EdgeFirst[y] == EDGE_UNSET ? firsts : seconds);
    if (writes.column[y] == EDGE_UNSET) unset[y] = any_unset = true;
    if (animate && OnGrid(0, y)) {
      w.shown_table.EdgeFirst[y] = EdgeTable.EdgeFirst[y];
      w.shown_table.EdgeSecond[y] = EdgeTable.EdgeSecond[y];
      w.edge_row = y;
      ShowStep(w);
      animate = Hold(FRAMES_PER_ROW);
    }
  }
  w.shown_table = EdgeTable;
  w.edge_row = writes.to >= writes.from ? writes.to : -1;

  const int top = std::min(a.y, b.y), bottom = std::max(a.y, b.y);
  std::string& c = w.caption;
  c = "edge " + N(edge + 1) + ": ";
  // Worded so that the caption breaks between its rows at the "; ".
  if (a.y == b.y) {
    c += "flat, it records nothing";
  } else if (writes.to < writes.from) {
    c += Rows(top + 1, bottom) + ", off the screen: it records nothing";
  } else if (writes.from == writes.to) {
    c += "row " + N(writes.from) + ", a " + (seconds == 0 ? "first" : "second") + " crossing";
  } else if (seconds == 0 || firsts == 0) {
    c += std::string(seconds == 0 ? "first" : "second") + " crossings on " + Rows(writes.from, writes.to);
  } else {
    c += Rows(writes.from, writes.to) + ": " + N(firsts) + " first, " + N(seconds) + " second";
  }
  if (any_unset) c += "; its -32000 on " + RowList(unset) + " reads as EDGE_UNSET";
  // The top row of each edge is left to the others; the polygon's top row,
  // at its top corner, no edge records.
  if (a.y != b.y && top >= 0 && top < SCREEN_HEIGHT) {
    std::vector<int> others;
    for (int e = 0; e < w.edges; ++e) {
      if (e != edge && w.writes[e].Wrote(top)) others.push_back(e + 1);
    }
    c += "; top row " + N(top) + (others.empty() ? " is the top: none records it" : " is left to " + EdgeList(others));
  }
}

// The table complete: which rows the spans will be drawn on.
void TableStep(Walk& w) {
  w.step = Step::TABLE;
  int rows = 0, from = -1, to = -1;
  for (int y = 0; y < SCREEN_HEIGHT; ++y) {
    if (EdgeTable.EdgeFirst[y] == EDGE_UNSET) continue;
    ++rows;
    if (from < 0) from = y;
    to = y;
  }
  if (rows == 0) {
    w.caption = "EdgeTable done: no row has a crossing, so nothing is drawn";
    return;
  }
  w.caption = rows == 1 ? "EdgeTable done: row " + N(from) + " alone has crossings"
                        : "EdgeTable done: " + N(rows) + " rows with crossings, " + N(from) + "-" + N(to);
  int top = w.shape.v[0].y;
  for (int i = 1; i < w.shape.n; ++i) top = std::min<int>(top, w.shape.v[i].y);
  if (top >= 0 && top < SCREEN_HEIGHT && EdgeTable.EdgeFirst[top] == EDGE_UNSET) {
    w.caption += "; row " + N(top) + ", the top, has none";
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
  w.step = Step::ROW;
  w.shown_table = EdgeTable;
  w.span = {y, first, second, count > 0 ? from : 0, to, one};
  w.left_out[0] = w.left_out[1] = -1;
  ++w.spans;

  std::string& c = w.caption;
  c = "row " + N(y) + (OnGrid(0, y) ? "" : ", off the grid");
  if (one) {
    // The crossings that read as no crossing are what left EdgeSecond empty.
    int unset = 0;
    for (const EdgeWrites& writes : w.writes) unset += writes.Wrote(y) && writes.column[y] == EDGE_UNSET;
    c += ": one crossing in the table, " + N(first);
    if (unset > 0) c += unset == 1 ? " (another is -32000)" : " (" + N(unset) + " others are -32000)";
    c += ", taken as both ends";
  } else {
    c += ": first " + N(first) + ", second " + N(second);
  }
  if (count == 0) {
    c += first == second && !one ? ", a span of length 0: FastSpan draws nothing" : ": FastSpan draws nothing";
    return;
  }
  c += ": FastSpan draws " + N(from) + ".." + N(to);
  // The ends it did not draw: FastSpan leaves out its far end, the second.
  int n = 0;
  for (int end : {first, second}) {
    if (end < 0 || end >= SCREEN_WIDTH || drawn[Offset(end, y)] == colour) continue;
    if (n > 0 && w.left_out[0] == end) continue;
    w.left_out[n++] = end;
    c += ", leaves out the end at " + N(end);
  }
}

// The walk's pixels against FillPolygonFast's own on the same polygon.
void DoneStep(Walk& w) {
  const Shape& s = w.shape;
  w.step = Step::DONE;
  w.done = true;
  w.span.y = -1;
  w.left_out[0] = w.left_out[1] = -1;
  const std::uint8_t* drawn = DrawnByFill(FillPolygonFast, s.v, s.n, s.colour, DRAWN);
  int pixels = 0, differ = 0;
  for (int i = 0; i < SCREEN_WIDTH * SCREEN_HEIGHT; ++i) {
    pixels += Walked[i];
    differ += (drawn[i] == s.colour) != (Walked[i] != 0);
  }
  w.caption =
      "done: " + N(pixels) + " pixels in " + N(w.spans) + (w.spans == 1 ? " span" : " spans") +
      (differ == 0 ? ", just as FillPolygonFast draws them" : "; " + N(differ) + " differ from FillPolygonFast's");
}

}  // namespace

void EdgeEnds(const Shape& s, int edge, Vertex& from, Vertex& to) {
  from = s.v[edge];
  to = s.v[s.n > 1 ? (edge + 1) % s.n : 0];
}

bool WalkedOver(int x, int y) { return Walked[Offset(x, y)] != 0; }

void EnterView(Walk& w, View view) {
  w.view = view;
  SetVideoMode(view == View::GRID ? pc::MODE_13H : pc::MODE_TEXT);
  if (view != View::GRID) return;
  // A colour that is black, or nearly, in the palette is shown grey.
  Shape& s = w.shape;
  Palette palette;
  ReadPalette(&palette);
  const int light = palette[3 * s.colour] + palette[3 * s.colour + 1] + palette[3 * s.colour + 2];
  s.shown = light < 24 ? TEXT : s.colour;
}

void Begin(Walk& w) {
  Shape& s = w.shape;
  EnterView(w, w.view);
  std::fill(std::begin(EdgeTable.EdgeFirst), std::end(EdgeTable.EdgeFirst), EDGE_UNSET);
  std::fill(std::begin(EdgeTable.EdgeSecond), std::end(EdgeTable.EdgeSecond), EDGE_UNSET);
  w.shown_table = EdgeTable;
  std::memset(Walked, 0, sizeof Walked);
  w.edges = s.n > 1 ? s.n : 1;
  w.writes.clear();
  for (int e = 0; e < w.edges; ++e) {
    Vertex a, b;
    EdgeEnds(s, e, a, b);
    w.writes.push_back(WritesOf(a.x, a.y, b.x, b.y));
  }
  s.top = s.bottom = s.v[0].y;
  for (int i = 1; i < s.n; ++i) {
    s.top = std::min<int>(s.top, s.v[i].y);
    s.bottom = std::max<int>(s.bottom, s.v[i].y);
  }
  s.top = std::max(s.top, 0);
  s.bottom = std::min(s.bottom, GRID_ROWS - 1);

  w.caption = "corners";
  for (int i = 0; i < s.n; ++i) w.caption += " (" + N(s.v[i].x) + "," + N(s.v[i].y) + ")";
  w.caption += "; EdgeTable all EDGE_UNSET";
  ShowWhole(w);
  Tell(w);
}

bool Advance(Walk& w, bool animate) {
  if (w.done) return false;
  if (w.edges_done < w.edges) {
    EdgeStep(w, animate);
  } else if (w.step == Step::EDGE || w.step == Step::CORNERS) {
    TableStep(w);
  } else {
    while (w.next_row < SCREEN_HEIGHT && EdgeTable.EdgeFirst[w.next_row] == EDGE_UNSET) ++w.next_row;
    if (w.next_row < SCREEN_HEIGHT) {
      RowStep(w, w.next_row++);
    } else {
      DoneStep(w);
    }
  }
  ShowStep(w);
  Tell(w);
  return true;
}

}  // namespace steps
