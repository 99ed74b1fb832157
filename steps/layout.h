#pragma once
// Where everything stands on the steps' screen, and in which colour. The
// screen is counted in the BIOS's 8 x 8 text cells of mode 13h, 40 x 25: the
// title and the column numbers on rows 0 and 1, the grid below them with one
// cell of 8 x 8 pixels to a text cell, so that each grid row has EdgeTable's
// entries for it on the same text row, beside it; the caption on rows 22 and
// 23, the keys on row 24.

#include <cstdint>

#include "steps/steps.h"

namespace steps {

inline constexpr int CELL = 8;
inline constexpr int TEXT_CELLS_ACROSS = 40;  // the 320 pixels of a row
inline constexpr int GRID_TOP = 2 * CELL;
inline constexpr int GRID_WIDTH = GRID_COLUMNS * CELL;
inline constexpr int GRID_HEIGHT = GRID_ROWS * CELL;
inline constexpr int POINTER_COLUMN = GRID_COLUMNS;
inline constexpr int TABLE_COLUMN = GRID_COLUMNS + 1;
inline constexpr int TABLE_CELLS = TEXT_CELLS_ACROSS - TABLE_COLUMN;
inline constexpr int CAPTION_ROW = 22;
// Two rows, but for the last cell: a caption that filled it would leave the
// cursor on the keys' row, and its newline would scroll the screen.
inline constexpr int CAPTION_CELLS = 2 * TEXT_CELLS_ACROSS - 1;
inline constexpr int CAPTION_LAST_ROW_CELLS = TEXT_CELLS_ACROSS - 1;
inline constexpr int KEYS_ROW = 24;
static_assert(GRID_TOP / CELL + GRID_ROWS <= CAPTION_ROW);
static_assert(TABLE_CELLS == 13);

// Colours of the default palette; the BIOS writes its text in light grey.
inline constexpr std::uint8_t BLACK = 0;
inline constexpr std::uint8_t GRID_LINES = 8;  // dark grey
inline constexpr std::uint8_t EDGE_LINES = 7;  // light grey
inline constexpr std::uint8_t TEXT = 7;
inline constexpr std::uint8_t FIRST_MARK = 10;     // light green
inline constexpr std::uint8_t SECOND_MARK = 12;    // light red
inline constexpr std::uint8_t LEFT_OUT_MARK = 14;  // yellow
inline constexpr std::uint8_t CORNER_MARK = 15;    // white
inline constexpr std::uint8_t TITLE = 15;

// The top left pixel of the grid's cell (x, y).
inline int CellX(int x) { return x * CELL; }
inline int CellY(int y) { return GRID_TOP + y * CELL; }

inline bool OnGrid(int x, int y) { return x >= 0 && x < GRID_COLUMNS && y >= 0 && y < GRID_ROWS; }

}  // namespace steps
