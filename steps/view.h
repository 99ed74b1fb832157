#pragma once
// The walk on the screen, in either view: the grid with its marks, or the
// code (steps/code_view.h); EdgeTable beside it with the pointer at the
// latest span's row, the caption and the keys; and each step told in one
// line of the console, the same in both views.

#include "steps/walk.h"

namespace steps {

// The canvas blank but for the grid's lines.
void RenderEmptyGrid();

// The title over the grid, and the columns' numbers under it.
void ShowGridTitles(const char* title);

// The grid onto the canvas as the walk has it: the cells the spans drew in
// the polygon's colour over the edges' lines, each recorded crossing marked
// in its cell (first: a green square, second: a red dot), the latest span's
// left-out ends crossed in yellow, and the corners framed in white.
void RenderGrid(const Walk& w);

// The grid's pixels from the canvas onto the frame, row by row in one go.
void ShowGrid();

// The table's row y beside the grid or the code, with the pointer at the latest span's row.
void ShowTableRow(const Walk& w, int y);

// The keys' row, for a walk under way or at its end.
void ShowKeys(const Walk& w);

// Everything on the screen afresh: the grid or the code, the texts, the caption.
void ShowWhole(const Walk& w);

// What a step changed, or an edge's latest row: the grid or the code, the
// table beside it and the keys.
void ShowStep(const Walk& w);

// A step is told in one line of the console: its caption, printed where the
// captions go, then the table's rows that the polygon covers, each printed
// in its place beside the grid or the code.
void Tell(const Walk& w);

}  // namespace steps
