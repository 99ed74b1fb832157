/*
 * Paints a walk's state on the screen and prints its steps. RenderGrid composes the picture on the
 * canvas and ShowGrid copies it to the frame, so a change shows only when both run in that order.
 * ShowWhole redraws everything without printing, whereas Tell sends the caption and table rows
 * through the console.
 */
#include "steps/view.h"

#include <algorithm>
#include <cstdio>

#include "pc/dos.h"
#include "screen/mode13h.h"
#include "screen/surface.h"
#include "steps/canvas.h"
#include "steps/text.h"

namespace steps {

void RenderGrid(const Walk& w) {
  const Shape& s = w.shape;
  ClearCanvas(BLACK);
  for (int y = GRID_TOP; y < GRID_TOP + GRID_HEIGHT; ++y) {
    for (int x = 0; x < GRID_WIDTH; ++x) {
      if (x % CELL == 0 || (y - GRID_TOP) % CELL == 0) Plot(x, y, GRID_LINES);
    }
  }
  for (int i = 0; i < s.n; ++i) {
    const Vertex& a = s.v[i];
    const Vertex& b = s.v[(i + 1) % s.n];
    // Edges run between cell centres: cell (3, 2) gives pixel (28, 36).
    Line(CellX(a.x) + CELL / 2, CellY(a.y) + CELL / 2, CellX(b.x) + CELL / 2, CellY(b.y) + CELL / 2, EDGE_LINES);
  }
  for (int y = 0; y < GRID_ROWS; ++y) {
    for (int x = 0; x < GRID_COLUMNS; ++x) {
      // Starting one pixel in keeps the grid lines at the cell's left and top.
      if (WalkedOver(x, y)) FillRect(CellX(x) + 1, CellY(y) + 1, CELL - 1, CELL - 1, s.shown);
    }
  }
  for (int y = std::max(s.top, 0); y <= std::min(s.bottom, GRID_ROWS - 1); ++y) {
    const int first = w.shown_table.EdgeFirst[y];
    const int second = w.shown_table.EdgeSecond[y];
    // The square takes pixels 2 to 6 of the cell and the dot 3 to 5, so both stay visible when the
    // crossings coincide.
    if (first != EDGE_UNSET && OnGrid(first, y)) Outline(CellX(first) + 2, CellY(y) + 2, 5, FIRST_MARK);
    if (second != EDGE_UNSET && OnGrid(second, y)) FillRect(CellX(second) + 3, CellY(y) + 3, 3, 3, SECOND_MARK);
  }
  for (int x : w.left_out) {
    // -1 marks an unused slot.
    if (x < 0 || !OnGrid(x, w.last_row)) continue;
    for (int i = 1; i < CELL; ++i) {
      Plot(CellX(x) + i, CellY(w.last_row) + i, LEFT_OUT_MARK);
      Plot(CellX(x) + CELL - i, CellY(w.last_row) + i, LEFT_OUT_MARK);
    }
  }
  for (int i = 0; i < s.n; ++i) {
    if (OnGrid(s.v[i].x, s.v[i].y)) Outline(CellX(s.v[i].x), CellY(s.v[i].y), CELL, CORNER_MARK);
  }
}

void ShowGrid() { ShowCanvasRows(GRID_TOP, GRID_HEIGHT, GRID_WIDTH); }

void ShowTableRow(const Walk& w, int y) {
  char text[TABLE_CELLS + 8] = "";
  // Outside the polygon's rows the text stays empty, and PutText's padding wipes the cells.
  if (Covers(w, y)) TableRow(text, sizeof text, y);
  PutText(GRID_TOP / CELL + y, TABLE_COLUMN, text, TEXT, TABLE_CELLS);
  PutText(GRID_TOP / CELL + y, POINTER_COLUMN, y == w.last_row ? "<" : " ", LEFT_OUT_MARK, 1);
}

void ShowKeys(const Walk& w) {
  PutText(KEYS_ROW, 0, w.done ? "Spc,Ent:end N:new F:fills Esc:quit" : "Spc:step Ent:all N:new F:fills Esc:quit", TITLE,
          TEXT_CELLS_ACROSS);
}

void ShowWhole(const Walk& w) {
  RenderGrid(w);
  ClearBuffer(VgaScreen, BLACK);
  ShowGrid();
  char title[GRID_COLUMNS + 1];
  std::snprintf(title, sizeof title, "%s, colour %d", w.shape.name, w.shape.colour);
  PutText(0, 0, title, TITLE, GRID_COLUMNS);
  PutText(0, TABLE_COLUMN, " EdgeTable", TITLE, TABLE_CELLS);
  // The 25 begins at column 25, so its last digit stands in the pointer's column.
  PutText(1, 0, "0    5    10   15   20   25", GRID_LINES, GRID_COLUMNS + 1);
  PutText(1, TABLE_COLUMN, "  y| 1st  2nd", TEXT, TABLE_CELLS);
  for (int y = 0; y < GRID_ROWS; ++y) ShowTableRow(w, y);
  const CaptionLines lines = Split(w.caption);
  char first[TEXT_CELLS_ACROSS + 1];
  std::snprintf(first, sizeof first, "%.*s", lines.first, w.caption);
  // PutText rather than PrintCaption, so a redraw adds nothing to the transcript.
  PutText(CAPTION_ROW, 0, first, TEXT, TEXT_CELLS_ACROSS);
  char second[TEXT_CELLS_ACROSS + 1];
  std::snprintf(second, sizeof second, "%.*s", lines.second, w.caption + lines.first);
  PutText(CAPTION_ROW + 1, 0, second, TEXT, TEXT_CELLS_ACROSS);
  ShowKeys(w);
}

void Tell(const Walk& w) {
  PrintCaption(w.caption);
  for (int y = 0; y < GRID_ROWS; ++y) {
    if (!Covers(w, y)) continue;
    char text[TABLE_CELLS + 8];
    TableRow(text, sizeof text, y);
    SetCursor(GRID_TOP / CELL + y, TABLE_COLUMN);
    pc::Printf("%s", text);
  }
  // Ends the step's transcript line; the table's last row is text row 21, so this does not scroll
  // the screen.
  pc::Printf("\n");
}

}  // namespace steps
