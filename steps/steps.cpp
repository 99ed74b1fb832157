#include "steps/steps.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "palette/dac.h"
#include "pc/dos.h"
#include "screen/mode13h.h"
#include "screen/surface.h"
#include "screen/vga.h"

namespace {

// The screen in the BIOS's 8 x 8 text cells, 40 x 25: the title and the
// column numbers on rows 0 and 1, the grid below them with one cell of
// 8 x 8 pixels to a text cell, so that each grid row has EdgeTable's entries
// for it on the same text row, beside it; the caption on rows 22 and 23, the
// keys on row 24.
constexpr int CELL = 8;
constexpr int TEXT_CELLS_ACROSS = SCREEN_WIDTH / CELL;
constexpr int GRID_TOP = 2 * CELL;
constexpr int GRID_WIDTH = GRID_COLUMNS * CELL;
constexpr int GRID_HEIGHT = GRID_ROWS * CELL;
constexpr int POINTER_COLUMN = GRID_COLUMNS;
constexpr int TABLE_COLUMN = GRID_COLUMNS + 1;
constexpr int TABLE_CELLS = TEXT_CELLS_ACROSS - TABLE_COLUMN;
constexpr int CAPTION_ROW = 22;
// Two rows, but for the last cell: a caption that filled it would leave the
// cursor on the keys' row, and its newline would scroll the screen.
constexpr int CAPTION_CELLS = 2 * TEXT_CELLS_ACROSS - 1;
constexpr int CAPTION_LAST_ROW_CELLS = TEXT_CELLS_ACROSS - 1;
constexpr int KEYS_ROW = 24;
static_assert(GRID_TOP / CELL + GRID_ROWS <= CAPTION_ROW);
static_assert(TABLE_CELLS == 13);

// Colours of the default palette; the BIOS writes its text in light grey.
constexpr std::uint8_t BLACK = 0;
constexpr std::uint8_t GRID_LINES = 8;       // dark grey
constexpr std::uint8_t EDGE_LINES = 7;       // light grey
constexpr std::uint8_t TEXT = 7;
constexpr std::uint8_t FIRST_MARK = 10;      // light green
constexpr std::uint8_t SECOND_MARK = 12;     // light red
constexpr std::uint8_t LEFT_OUT_MARK = 14;   // yellow
constexpr std::uint8_t CORNER_MARK = 15;     // white
constexpr std::uint8_t TITLE = 15;

// A new crossing every few frames, so an edge's rows appear one by one.
constexpr int FRAMES_PER_ROW = 3;

constexpr int KEY_ENTER = 13;
constexpr int KEY_ESCAPE = 27;
constexpr int KEY_SPACE = 32;

// The picture is put together here and copied to the frame in one go, so
// the screen never shows a grid half drawn.
ScreenSurface Canvas;
// The frame as it was, kept while one of the program's routines draws on
// the blanked frame, and put back before anything else can show it.
ScreenSurface Kept;
// What a routine drew: its colour, on a frame of another.
ScreenSurface Drawn;
ScreenSurface DrawnToo;
// The pixels the spans of the walk have drawn so far: 1 where drawn.
ScreenSurface Walked;

int Offset(int x, int y) { return y * SCREEN_WIDTH + x; }

// Calls `draw`, which draws in `colour` on the visible frame, and gives the
// frame it leaves in `into`; the frame shows what it showed before. Nothing
// here calls into the machine, so no picture of the frame is taken between
// the blanking and the putting back.
template <typename Draw>
void DrawnBy(Draw draw, std::uint8_t colour, ScreenSurface into) {
  std::memcpy(Kept, VgaScreen, sizeof(ScreenSurface));
  ClearBuffer(VgaScreen, static_cast<std::uint8_t>(colour + 1));
  draw();
  std::memcpy(into, VgaScreen, sizeof(ScreenSurface));
  std::memcpy(VgaScreen, Kept, sizeof(ScreenSurface));
}

void SetCursor(int row, int column) { VideoInterrupt(0x0200, 0x0000, 0, static_cast<std::uint16_t>(row << 8 | column)); }

// Text written straight to the screen by the BIOS (function 09h), in a
// colour of its own; none of it reaches the console's transcript.
void PutText(int row, int column, const char* text, std::uint8_t colour, int cells) {
  for (int i = 0; i < cells && column + i < TEXT_CELLS_ACROSS; ++i) {
    const char c = *text != '\0' ? *text++ : ' ';
    SetCursor(row, column + i);
    VideoInterrupt(static_cast<std::uint16_t>(0x0900 | static_cast<unsigned char>(c)), colour, 1);
  }
}

void FillRect(int x, int y, int width, int height, std::uint8_t colour) {
  for (int row = y; row < y + height; ++row) {
    for (int column = x; column < x + width; ++column) PlotPixel(column, row, colour, Canvas);
  }
}

void Outline(int x, int y, int size, std::uint8_t colour) {
  for (int i = 0; i < size; ++i) {
    PlotPixel(x + i, y, colour, Canvas);
    PlotPixel(x + i, y + size - 1, colour, Canvas);
    PlotPixel(x, y + i, colour, Canvas);
    PlotPixel(x + size - 1, y + i, colour, Canvas);
  }
}

bool OnGrid(int x, int y) { return x >= 0 && x < GRID_COLUMNS && y >= 0 && y < GRID_ROWS; }

// A table entry as the table beside the grid shows it: "-" for EDGE_UNSET.
void Entry(char* out, std::size_t size, std::int16_t value) {
  if (value == EDGE_UNSET) {
    std::snprintf(out, size, "-");
  } else {
    std::snprintf(out, size, "%d", value);
  }
}

// One row of the table: " 7|  12    4", exactly TABLE_CELLS wide while the
// columns have at most four characters (the grid's own always do).
void TableRow(char* out, std::size_t size, int y) {
  char first[8], second[8];
  Entry(first, sizeof first, EdgeTable.EdgeFirst[y]);
  Entry(second, sizeof second, EdgeTable.EdgeSecond[y]);
  std::snprintf(out, size, " %2d|%4s %4s", y, first, second);
}

struct Walk {
  const Vertex* v;
  int n;
  std::uint8_t colour;
  std::uint8_t shown;  // the colour its cells are painted in
  const char* name;
  int edges;           // the ScanEdge calls of the fill
  int edges_done = 0;
  bool table_told = false;
  int next_row = 0;    // where the search for the next row with a crossing goes on
  bool done = false;
  int top = 0, bottom = -1;  // the grid rows the polygon covers, its corners' rows
  int last_row = -1;   // the row of the latest span, pointed at
  int left_out[2] = {-1, -1};  // its crossings that the span left out
  int spans = 0;
  // EdgeTable as the grid shows it: the crossings an edge records appear in
  // it one by one.
  EdgeColumns shown_table;
  char caption[CAPTION_CELLS + 1] = "";
};

int CellX(int x) { return x * CELL; }
int CellY(int y) { return GRID_TOP + y * CELL; }

// The grid as the walk has it: the cells the spans drew in the polygon's
// colour over the edges' lines, each recorded crossing marked in its cell
// (first: a green square, second: a red dot), the latest span's left-out
// ends crossed in yellow, and the corners framed in white.
void RenderGrid(const Walk& w) {
  ClearBuffer(Canvas, BLACK);
  for (int y = GRID_TOP; y < GRID_TOP + GRID_HEIGHT; ++y) {
    for (int x = 0; x < GRID_WIDTH; ++x) {
      if (x % CELL == 0 || (y - GRID_TOP) % CELL == 0) Canvas[Offset(x, y)] = GRID_LINES;
    }
  }
  for (int i = 0; i < w.n; ++i) {
    const Vertex& a = w.v[i];
    const Vertex& b = w.v[(i + 1) % w.n];
    DrawLine(CellX(a.x) + CELL / 2, CellY(a.y) + CELL / 2, CellX(b.x) + CELL / 2, CellY(b.y) + CELL / 2, EDGE_LINES,
             Canvas);
  }
  for (int y = 0; y < GRID_ROWS; ++y) {
    for (int x = 0; x < GRID_COLUMNS; ++x) {
      if (Walked[Offset(x, y)]) FillRect(CellX(x) + 1, CellY(y) + 1, CELL - 1, CELL - 1, w.shown);
    }
  }
  for (int y = std::max(w.top, 0); y <= std::min(w.bottom, GRID_ROWS - 1); ++y) {
    const int first = w.shown_table.EdgeFirst[y];
    const int second = w.shown_table.EdgeSecond[y];
    if (first != EDGE_UNSET && OnGrid(first, y)) Outline(CellX(first) + 2, CellY(y) + 2, 5, FIRST_MARK);
    if (second != EDGE_UNSET && OnGrid(second, y)) FillRect(CellX(second) + 3, CellY(y) + 3, 3, 3, SECOND_MARK);
  }
  for (int x : w.left_out) {
    if (x < 0 || !OnGrid(x, w.last_row)) continue;
    for (int i = 1; i < CELL; ++i) {
      PlotPixel(CellX(x) + i, CellY(w.last_row) + i, LEFT_OUT_MARK, Canvas);
      PlotPixel(CellX(x) + CELL - i, CellY(w.last_row) + i, LEFT_OUT_MARK, Canvas);
    }
  }
  for (int i = 0; i < w.n; ++i) {
    if (OnGrid(w.v[i].x, w.v[i].y)) Outline(CellX(w.v[i].x), CellY(w.v[i].y), CELL, CORNER_MARK);
  }
}

// The grid's pixels from the canvas onto the frame, row by row in one go.
void ShowGrid() {
  for (int y = GRID_TOP; y < GRID_TOP + GRID_HEIGHT; ++y) {
    std::memcpy(VgaScreen + Offset(0, y), Canvas + Offset(0, y), GRID_WIDTH);
  }
}

bool Covers(const Walk& w, int y) { return y >= w.top && y <= w.bottom; }

// The table's row y beside the grid, with the pointer at the latest span's row.
void ShowTableRow(const Walk& w, int y) {
  char text[TABLE_CELLS + 8] = "";
  if (Covers(w, y)) TableRow(text, sizeof text, y);
  PutText(GRID_TOP / CELL + y, TABLE_COLUMN, text, TEXT, TABLE_CELLS);
  PutText(GRID_TOP / CELL + y, POINTER_COLUMN, y == w.last_row ? "<" : " ", LEFT_OUT_MARK, 1);
}

void ShowKeys(const Walk& w) {
  PutText(KEYS_ROW, 0, w.done ? "Spc,Ent:end N:new F:fills Esc:quit" : "Spc:step Ent:all N:new F:fills Esc:quit",
          TITLE, TEXT_CELLS_ACROSS);
}

// A caption on its two rows, broken after the last space that lets the
// first row hold it; one too long for that is broken at the row's end.
struct CaptionLines {
  int first;   // characters on the first row, its breaking space included
  int second;  // on the second, which leaves its last cell free
};
CaptionLines Split(const char* caption) {
  const int length = static_cast<int>(std::strlen(caption));
  if (length <= TEXT_CELLS_ACROSS) return {length, 0};
  int first = TEXT_CELLS_ACROSS;
  for (int i = TEXT_CELLS_ACROSS - 1; i > 0; --i) {
    if (caption[i] == ' ') {
      first = i + 1;
      break;
    }
  }
  if (length - first > CAPTION_LAST_ROW_CELLS) first = TEXT_CELLS_ACROSS;
  return {first, std::min(length - first, CAPTION_LAST_ROW_CELLS)};
}

// Everything on the screen afresh: the grid, the texts, the caption.
void ShowWhole(const Walk& w) {
  RenderGrid(w);
  ClearBuffer(VgaScreen, BLACK);
  ShowGrid();
  char title[GRID_COLUMNS + 1];
  std::snprintf(title, sizeof title, "%s, colour %d", w.name, w.colour);
  PutText(0, 0, title, TITLE, GRID_COLUMNS);
  PutText(0, TABLE_COLUMN, " EdgeTable", TITLE, TABLE_CELLS);
  PutText(1, 0, "0    5    10   15   20   25", GRID_LINES, GRID_COLUMNS + 1);
  PutText(1, TABLE_COLUMN, "  y| 1st  2nd", TEXT, TABLE_CELLS);
  for (int y = 0; y < GRID_ROWS; ++y) ShowTableRow(w, y);
  const CaptionLines lines = Split(w.caption);
  char first[TEXT_CELLS_ACROSS + 1];
  std::snprintf(first, sizeof first, "%.*s", lines.first, w.caption);
  PutText(CAPTION_ROW, 0, first, TEXT, TEXT_CELLS_ACROSS);
  char second[TEXT_CELLS_ACROSS + 1];
  std::snprintf(second, sizeof second, "%.*s", lines.second, w.caption + lines.first);
  PutText(CAPTION_ROW + 1, 0, second, TEXT, TEXT_CELLS_ACROSS);
  ShowKeys(w);
}

// The caption printed on its two rows. Each row's rest is blanked from the
// cursor on, straight to the screen, so the old caption's tail goes and the
// transcript gets no padding.
void PrintCaption(const char* caption) {
  const CaptionLines lines = Split(caption);
  SetCursor(CAPTION_ROW, 0);
  pc::Printf("%.*s", lines.first, caption);
  if (lines.first < TEXT_CELLS_ACROSS) VideoInterrupt(0x0900 | ' ', TEXT, TEXT_CELLS_ACROSS - lines.first);
  SetCursor(CAPTION_ROW + 1, 0);
  pc::Printf("%.*s", lines.second, caption + lines.first);
  VideoInterrupt(0x0900 | ' ', TEXT, TEXT_CELLS_ACROSS - lines.second);
}

// A step is told in one line of the console: its caption, printed where the
// captions go, then the table's rows that the polygon covers, each printed
// in its place beside the grid.
void Tell(Walk& w) {
  PrintCaption(w.caption);
  for (int y = 0; y < GRID_ROWS; ++y) {
    if (!Covers(w, y)) continue;
    char text[TABLE_CELLS + 8];
    TableRow(text, sizeof text, y);
    SetCursor(GRID_TOP / CELL + y, TABLE_COLUMN);
    pc::Printf("%s", text);
  }
  pc::Printf("\n");
}

// Holds the picture for `frames` frames; false, at once, when a key is waiting.
bool Hold(int frames) {
  for (int i = 0; i < frames; ++i) {
    if (pc::KeyWaiting() != 0) return false;
    AwaitRetraceEnd();
  }
  return true;
}

void Begin(Walk& w) {
  std::fill(std::begin(EdgeTable.EdgeFirst), std::end(EdgeTable.EdgeFirst), EDGE_UNSET);
  std::fill(std::begin(EdgeTable.EdgeSecond), std::end(EdgeTable.EdgeSecond), EDGE_UNSET);
  w.shown_table = EdgeTable;
  std::memset(Walked, 0, sizeof Walked);
  w.edges = w.n > 1 ? w.n : 1;
  w.top = w.bottom = w.v[0].y;
  for (int i = 1; i < w.n; ++i) {
    w.top = std::min<int>(w.top, w.v[i].y);
    w.bottom = std::max<int>(w.bottom, w.v[i].y);
  }
  w.top = std::max(w.top, 0);
  w.bottom = std::min(w.bottom, GRID_ROWS - 1);
  // A colour that is black, or nearly, in the palette is shown grey.
  Palette palette;
  ReadPalette(&palette);
  const int light = palette[3 * w.colour] + palette[3 * w.colour + 1] + palette[3 * w.colour + 2];
  w.shown = light < 24 ? TEXT : w.colour;

  int length = std::snprintf(w.caption, sizeof w.caption, "corners");
  for (int i = 0; i < w.n && length < CAPTION_CELLS; ++i) {
    length += std::snprintf(w.caption + length, sizeof w.caption - length, " (%d,%d)", w.v[i].x, w.v[i].y);
  }
  if (length < CAPTION_CELLS) {
    std::snprintf(w.caption + length, sizeof w.caption - length, "; EdgeTable all EDGE_UNSET");
  }
  ShowWhole(w);
  Tell(w);
}

// One edge through ScanEdge; what it changed appears row by row.
void EdgeStep(Walk& w, bool animate) {
  const int a = w.edges_done;
  const int b = w.n > 1 ? (a + 1) % w.n : 0;
  const EdgeColumns before = EdgeTable;
  ScanEdge(w.v[a].x, w.v[a].y, w.v[b].x, w.v[b].y);
  ++w.edges_done;

  int firsts = 0, seconds = 0, from = SCREEN_HEIGHT, to = -1;
  bool top_recorded = false;
  const int top = std::min(w.v[a].y, w.v[b].y);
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
    std::snprintf(rest, room, w.v[a].y == w.v[b].y ? "flat, it records nothing" : "EdgeTable unchanged");
  } else if (from == to) {
    std::snprintf(rest, room, "row %d, a %s crossing", from, seconds == 0 ? "first" : "second");
  } else if (seconds == 0 || firsts == 0) {
    std::snprintf(rest, room, "%s crossings on rows %d-%d", seconds == 0 ? "first" : "second", from, to);
  } else {
    std::snprintf(rest, room, "rows %d-%d: %d first, %d second", from, to, firsts, seconds);
  }
  // The top row of each edge is left to its neighbours: said wherever the
  // edge's upper end is a row on the screen that it did not record.
  if (w.v[a].y != w.v[b].y && top >= 0 && top < SCREEN_HEIGHT && !top_recorded) {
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
  const int length = rows == 1 ? std::snprintf(w.caption, sizeof w.caption, "EdgeTable done: row %d alone has crossings",
                                              from)
                                : std::snprintf(w.caption, sizeof w.caption,
                                                "EdgeTable done: %d rows with crossings, %d-%d", rows, from, to);
  int top = w.v[0].y;
  for (int i = 1; i < w.n; ++i) top = std::min<int>(top, w.v[i].y);
  if (top >= 0 && top < SCREEN_HEIGHT && EdgeTable.EdgeFirst[top] == EDGE_UNSET) {
    std::snprintf(w.caption + length, sizeof w.caption - length, "; row %d, the top, has none", top);
  }
}

// The span of row y, drawn by FastSpan as FillPolygonFast draws it, a row
// with one crossing from that crossing to itself.
void RowStep(Walk& w, int y) {
  const bool one = EdgeTable.EdgeSecond[y] == EDGE_UNSET;
  if (one) EdgeTable.EdgeSecond[y] = EdgeTable.EdgeFirst[y];
  const int first = EdgeTable.EdgeFirst[y];
  const int second = EdgeTable.EdgeSecond[y];
  DrawnBy([&] { FastSpan(first, second, y, w.colour); }, w.colour, Drawn);
  int count = 0, from = SCREEN_WIDTH, to = -1;
  for (int x = 0; x < SCREEN_WIDTH; ++x) {
    if (Drawn[Offset(x, y)] != w.colour) continue;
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
  int length = one ? std::snprintf(w.caption, sizeof w.caption, "row %d: one crossing only, %d, taken as both ends", y,
                                   first)
               : on_grid ? std::snprintf(w.caption, sizeof w.caption, "row %d: first %d, second %d", y, first, second)
                         : std::snprintf(w.caption, sizeof w.caption, "row %d, off the grid: first %d, second %d", y,
                                         first, second);
  char* rest = w.caption + length;
  const std::size_t room = sizeof w.caption - length;
  if (count == 0) {
    std::snprintf(rest, room, first == second && !one && on_grid ? ", a span of length 0: FastSpan draws nothing"
                                                                 : ": FastSpan draws nothing");
  } else if (!on_grid) {
    std::snprintf(rest, room, ": FastSpan draws %d..%d", from, to);
  } else {
    length = std::snprintf(rest, room, ": FastSpan draws %d..%d", from, to);
    // The ends it did not draw: FastSpan leaves out its far end, the second.
    int n = 0;
    for (int end : {first, second}) {
      if (end < 0 || end >= SCREEN_WIDTH || Drawn[Offset(end, y)] == w.colour) continue;
      if (n > 0 && w.left_out[0] == end) continue;
      w.left_out[n++] = end;
      std::snprintf(rest + length, room - length, ", leaves out the end at %d", end);
      length = static_cast<int>(std::strlen(rest));
    }
  }
}

// The walk's pixels against FillPolygonFast's own on the same polygon.
void DoneStep(Walk& w) {
  w.done = true;
  w.last_row = -1;
  w.left_out[0] = w.left_out[1] = -1;
  const EdgeColumns kept = EdgeTable;
  DrawnBy([&] { FillPolygonFast(w.v, w.n, w.colour); }, w.colour, Drawn);
  EdgeTable = kept;
  int pixels = 0, differ = 0;
  for (int i = 0; i < SCREEN_WIDTH * SCREEN_HEIGHT; ++i) {
    pixels += Walked[i];
    differ += (Drawn[i] == w.colour) != (Walked[i] != 0);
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

// The next step, drawn and told; false when the walk is already at its end.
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

// A key; an extended key (0, then its scan code) as 100h + the scan code.
int ReadKeyCode() {
  const int key = pc::ReadKey();
  return key == 0 ? 0x100 | pc::ReadKey() : key;
}

// Both fills of the polygon, side by side, in cells of 5 x 5 pixels.
constexpr int PANEL_CELL = 5;
constexpr int PANEL_TOP = 4 * CELL;
constexpr int PANEL_LEFT[2] = {2 * CELL, 21 * CELL};
constexpr int PANEL_LEGEND_ROW = (PANEL_TOP + GRID_ROWS * PANEL_CELL) / CELL + 2;

void RenderPanel(int left, const ScreenSurface drawn, const ScreenSurface other, const Walk& w) {
  for (int y = 0; y < GRID_ROWS; ++y) {
    for (int x = 0; x < GRID_COLUMNS; ++x) {
      const int px = left + x * PANEL_CELL, py = PANEL_TOP + y * PANEL_CELL;
      FillRect(px, py, PANEL_CELL, PANEL_CELL, GRID_LINES);
      const bool here = drawn[Offset(x, y)] == w.colour;
      FillRect(px + 1, py + 1, PANEL_CELL - 1, PANEL_CELL - 1, here ? w.shown : BLACK);
      if (here != (other[Offset(x, y)] == w.colour)) Outline(px, py, PANEL_CELL + 1, LEFT_OUT_MARK);
    }
  }
}

// What the comparison ends in: the walk's own end, or the walk again.
constexpr int BACK_TO_WALK = -1;

int Compare(Walk& w) {
  const EdgeColumns kept = EdgeTable;
  DrawnBy([&] { FillPolygon(w.v, w.n, w.colour); }, w.colour, Drawn);
  DrawnBy([&] { FillPolygonFast(w.v, w.n, w.colour); }, w.colour, DrawnToo);
  EdgeTable = kept;
  int by_line = 0, by_span = 0, differ = 0;
  for (int i = 0; i < SCREEN_WIDTH * SCREEN_HEIGHT; ++i) {
    by_line += Drawn[i] == w.colour;
    by_span += DrawnToo[i] == w.colour;
    differ += (Drawn[i] == w.colour) != (DrawnToo[i] == w.colour);
  }
  ClearBuffer(Canvas, BLACK);
  RenderPanel(PANEL_LEFT[0], Drawn, DrawnToo, w);
  RenderPanel(PANEL_LEFT[1], DrawnToo, Drawn, w);
  std::memcpy(VgaScreen, Canvas, sizeof(ScreenSurface));
  char title[TEXT_CELLS_ACROSS + 1];
  std::snprintf(title, sizeof title, "%s: both fills", w.name);
  PutText(0, 0, title, TITLE, TEXT_CELLS_ACROSS);
  PutText(2, PANEL_LEFT[0] / CELL, "FillPolygon", TITLE, 17);
  PutText(3, PANEL_LEFT[0] / CELL, "spans: DrawLine", TEXT, 17);
  PutText(2, PANEL_LEFT[1] / CELL, "FillPolygonFast", TITLE, 17);
  PutText(3, PANEL_LEFT[1] / CELL, "spans: FastSpan", TEXT, 17);
  PutText(PANEL_LEGEND_ROW, PANEL_LEFT[0] / CELL, "framed in yellow: where the two differ", LEFT_OUT_MARK,
          TEXT_CELLS_ACROSS);
  PutText(KEYS_ROW, 0, "any key:back N:new Esc:quit", TITLE, TEXT_CELLS_ACROSS);
  char caption[CAPTION_CELLS + 1];
  std::snprintf(caption, sizeof caption, "FillPolygon: %d pixels. FillPolygonFast: %d, %d differ", by_line, by_span,
                differ);
  PrintCaption(caption);
  pc::Printf("\n");
  const int key = ReadKeyCode();
  if (key == KEY_ESCAPE) return WALK_QUIT;
  if (key == 'n' || key == 'N') return WALK_NEW;
  ShowWhole(w);
  return BACK_TO_WALK;
}

void ShowOpening() {
  SetVideoMode(pc::MODE_TEXT);
  pc::Printf("vgapoly-steps: how vgapoly fills a polygon, one edge and one row at a time.\n\n");
  pc::Printf("The demo's first triangle from rand, shrunk onto a grid of %d x %d cells, is\n", GRID_COLUMNS,
             GRID_ROWS);
  pc::Printf("filled by the program's own routines. ScanEdge records each edge's crossing\n");
  pc::Printf("column on every row it covers in EdgeTable, as the row's first crossing or\n");
  pc::Printf("its second (- is EDGE_UNSET); then FastSpan draws each row's span. The quirks\n");
  pc::Printf("show where they happen: the top row of each edge is left to its neighbours,\n");
  pc::Printf("a row may have one crossing only, and FastSpan leaves out a span's last pixel.\n\n");
  pc::Printf("Keys: Space the next step, Enter this polygon to the end, N a new triangle,\n");
  pc::Printf("F FillPolygon and FillPolygonFast side by side, Escape the closing text.\n\n");
  pc::Printf("Press a key to begin.\n");
}

void ShowClosing(int walked) {
  SetVideoMode(pc::MODE_TEXT);
  pc::Printf("That was the fill, step by step, for %d polygon%s:\n\n", walked, walked == 1 ? "" : "s");
  pc::Printf("  FillPolygonFast  EdgeTable set to EDGE_UNSET, ScanEdge for each edge,\n");
  pc::Printf("                   then FastSpan for each row with a crossing\n");
  pc::Printf("  FillPolygon      the same, with DrawLine for the spans\n\n");
  pc::Printf("The demo itself is vgapoly.\n");
}

}  // namespace

WalkEnd WalkPolygon(const Vertex* v, int n, std::uint8_t colour, const char* name) {
  Walk w;
  w.v = v;
  w.n = n;
  w.colour = colour;
  w.name = name;
  Begin(w);
  for (;;) {
    const int key = ReadKeyCode();
    if (key == KEY_ESCAPE) return WALK_QUIT;
    if (key == 'n' || key == 'N') return WALK_NEW;
    if (key == 'f' || key == 'F') {
      const int end = Compare(w);
      if (end != BACK_TO_WALK) return static_cast<WalkEnd>(end);
      continue;
    }
    // At the end, every other key ends the walk: that is its next step.
    if (w.done) return WALK_QUIT;
    if (key == KEY_ENTER) {
      while (Advance(w, false)) {
      }
    } else {
      Advance(w, key == KEY_SPACE);
    }
  }
}

void StepsMain() {
  ShowOpening();
  int walked = 0;
  if (ReadKeyCode() != KEY_ESCAPE) {
    SetVideoMode(pc::MODE_13H);
    for (;;) {
      // The demo's triangle: three corners, then the colour.
      Vertex corner[3];
      for (Vertex& c : corner) {
        const int x = pc::Rand() % 319;
        const int y = pc::Rand() % 199;
        c.x = static_cast<std::int16_t>(x * (GRID_COLUMNS - 1) / 318);
        c.y = static_cast<std::int16_t>(y * (GRID_ROWS - 1) / 198);
      }
      const auto colour = static_cast<std::uint8_t>(pc::Rand() % 256);
      char name[24];
      std::snprintf(name, sizeof name, "triangle %d", ++walked);
      if (WalkPolygon(corner, 3, colour, name) == WALK_QUIT) break;
    }
  }
  ShowClosing(walked);
}
