#pragma once
// Where everything stands on the steps' screens, and in which colour. The
// grid's screen is counted in the BIOS's 8 x 8 text cells of mode 13h,
// 40 x 25: the title and the column numbers on rows 0 and 1, the grid below
// them with one cell of 8 x 8 pixels to a text cell, so that each grid row
// has EdgeTable's entries for it on the same text row, beside it; the
// caption on rows 22 and 23, the keys on row 24. The code's screen is text
// mode, 80 x 25, with EdgeTable on the same rows at its right, the caption
// on row 23 and the keys on row 24. A caption that needs more than its own
// rows takes the rows above them, over the grid or the code.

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
inline constexpr int CAPTION_ROW = 22;  // the first of the caption's own two rows on the grid's screen
inline constexpr int CAPTION_ROWS = 2;
inline constexpr int KEYS_ROW = 24;
static_assert(GRID_TOP / CELL + GRID_ROWS <= CAPTION_ROW);
static_assert(TABLE_CELLS == 13);

// The text-mode screen of the code: 80 cells across, EdgeTable in the last
// TABLE_CELLS of them, as far from the right edge as on the grid's screen.
inline constexpr int CODE_CELLS_ACROSS = 80;
inline constexpr int CODE_TABLE_COLUMN = CODE_CELLS_ACROSS - TABLE_CELLS;
inline constexpr int CODE_POINTER_COLUMN = CODE_TABLE_COLUMN - 1;

// The two views of a walk, which C switches between.
enum class View { GRID, CODE };

// Where a view has its text: how many cells across, and EdgeTable's column.
inline int Across(View view) { return view == View::GRID ? TEXT_CELLS_ACROSS : CODE_CELLS_ACROSS; }
inline int TableColumn(View view) { return view == View::GRID ? TABLE_COLUMN : CODE_TABLE_COLUMN; }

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
inline constexpr std::uint8_t CURSOR_MARK = 14;  // yellow, the keyboard's cursor while editing

// Text-mode attributes of the code's screen: colour | background << 4.
inline constexpr std::uint8_t CODE_TEXT = 0x07;    // light grey on black
inline constexpr std::uint8_t CODE_MARKED = 0x1F;  // white on blue: the line the step runs
inline constexpr std::uint8_t CODE_VALUES = 0x0E;  // yellow: the step's values beside the code
inline constexpr std::uint8_t CODE_TITLE = 0x0F;   // white

// The top left pixel of the grid's cell (x, y).
inline int CellX(int x) { return x * CELL; }
inline int CellY(int y) { return GRID_TOP + y * CELL; }

inline bool OnGrid(int x, int y) { return x >= 0 && x < GRID_COLUMNS && y >= 0 && y < GRID_ROWS; }

}  // namespace steps
