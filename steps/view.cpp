#include "steps/view.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "pc/dos.h"
#include "screen/mode13h.h"
#include "screen/surface.h"
#include "steps/canvas.h"
#include "steps/code_view.h"
#include "steps/text.h"

namespace steps {

void RenderEmptyGrid() {
  ClearCanvas(BLACK);
  for (int y = GRID_TOP; y < GRID_TOP + GRID_HEIGHT; ++y) {
    for (int x = 0; x < GRID_WIDTH; ++x) {
      if (x % CELL == 0 || (y - GRID_TOP) % CELL == 0) Plot(x, y, GRID_LINES);
    }
  }
}

void ShowGridTitles(const char* title) {
  PutText(0, 0, title, TITLE, GRID_COLUMNS, TEXT_CELLS_ACROSS);
  PutText(1, 0, "0    5    10   15   20   25", GRID_LINES, GRID_COLUMNS + 1, TEXT_CELLS_ACROSS);
}

void RenderGrid(const Walk& w) {
  const Shape& s = w.shape;
  RenderEmptyGrid();
  for (int i = 0; i < s.n; ++i) {
    const Vertex& a = s.v[i];
    const Vertex& b = s.v[(i + 1) % s.n];
    Line(CellX(a.x) + CELL / 2, CellY(a.y) + CELL / 2, CellX(b.x) + CELL / 2, CellY(b.y) + CELL / 2, EDGE_LINES);
  }
  for (int y = 0; y < GRID_ROWS; ++y) {
    for (int x = 0; x < GRID_COLUMNS; ++x) {
      if (WalkedOver(x, y)) FillRect(CellX(x) + 1, CellY(y) + 1, CELL - 1, CELL - 1, s.shown);
    }
  }
  for (int y = std::max(s.top, 0); y <= std::min(s.bottom, GRID_ROWS - 1); ++y) {
    const int first = w.shown_table.EdgeFirst[y];
    const int second = w.shown_table.EdgeSecond[y];
    if (first != EDGE_UNSET && OnGrid(first, y)) Outline(CellX(first) + 2, CellY(y) + 2, 5, FIRST_MARK);
    if (second != EDGE_UNSET && OnGrid(second, y)) FillRect(CellX(second) + 3, CellY(y) + 3, 3, 3, SECOND_MARK);
  }
  for (int x : w.left_out) {
    if (x < 0 || !OnGrid(x, w.span.y)) continue;
    for (int i = 1; i < CELL; ++i) {
      Plot(CellX(x) + i, CellY(w.span.y) + i, LEFT_OUT_MARK);
      Plot(CellX(x) + CELL - i, CellY(w.span.y) + i, LEFT_OUT_MARK);
    }
  }
  for (int i = 0; i < s.n; ++i) {
    if (OnGrid(s.v[i].x, s.v[i].y)) Outline(CellX(s.v[i].x), CellY(s.v[i].y), CELL, CORNER_MARK);
  }
}

void ShowGrid() { ShowCanvasRows(GRID_TOP, GRID_HEIGHT, GRID_WIDTH); }

namespace {

// Where a row of the table starts: in the table's column, or for a row too
// wide for it, as far left as it needs, over the grid's or the code's right end.
int RowColumn(const Walk& w, const std::string& row) {
  return std::min(TableColumn(w.view), Across(w.view) - static_cast<int>(row.size()));
}

}  // namespace

void ShowTableRow(const Walk& w, int y) {
  const std::string text = Covers(w, y) ? TableRow(y) : "";
  const int column = RowColumn(w, text), across = Across(w.view);
  PutText(GRID_TOP / CELL + y, column, text.c_str(), TEXT, across - column, across);
  PutText(GRID_TOP / CELL + y, column - 1, y == w.span.y ? "<" : " ", LEFT_OUT_MARK, 1, across);
}

void ShowKeys(const Walk& w) {
  if (w.view == View::CODE) {
    ShowCodeKeys(w);
    return;
  }
  PutText(KEYS_ROW, 0, w.done ? "Spc,Ent:end N:new E:edit C:code F:fills" : "Spc:step Ent:all N:new E:edit C:code Esc",
          TITLE, TEXT_CELLS_ACROSS, TEXT_CELLS_ACROSS);
}

void ShowWhole(const Walk& w) {
  const int across = Across(w.view);
  if (w.view == View::GRID) {
    RenderGrid(w);
    ClearBuffer(VgaScreen, BLACK);
    ShowGrid();
    char title[GRID_COLUMNS + 1];
    std::snprintf(title, sizeof title, "%s, colour %d", w.shape.name, w.shape.colour);
    ShowGridTitles(title);
  } else {
    ShowCode(w);
  }
  PutText(0, TableColumn(w.view), " EdgeTable", TITLE, TABLE_CELLS, across);
  PutText(1, TableColumn(w.view), "  y| 1st  2nd", TEXT, TABLE_CELLS, across);
  for (int y = 0; y < GRID_ROWS; ++y) ShowTableRow(w, y);
  PutCaption(w.caption, across, TEXT);
  ShowKeys(w);
}

void ShowStep(const Walk& w) {
  if (w.view == View::GRID) {
    RenderGrid(w);
    ShowGrid();
  } else {
    ShowCode(w);
  }
  // Every row of the table, as a wide one stands over the grid or the code just drawn.
  for (int y = 0; y < GRID_ROWS; ++y) ShowTableRow(w, y);
  ShowKeys(w);
}

void Tell(const Walk& w) {
  const int across = Across(w.view);
  PrintCaption(w.caption, across);
  for (int y = 0; y < GRID_ROWS; ++y) {
    if (!Covers(w, y)) continue;
    const std::string text = TableRow(y);
    SetCursor(GRID_TOP / CELL + y, RowColumn(w, text));
    pc::Printf("%s", text.c_str());
  }
  // A caption that took rows of the table's is put back over them.
  const int top = CaptionTop(WrapCaption(w.caption, across), across);
  if (top < GRID_TOP / CELL + GRID_ROWS) PutCaption(w.caption, across, TEXT, top);
  // The line ends above the keys' row, where its newline cannot scroll the screen.
  SetCursor(KEYS_ROW - 1, 0);
  pc::Printf("\n");
}

}  // namespace steps
