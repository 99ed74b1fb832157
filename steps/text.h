#pragma once
// The steps' words on the screen: text that the BIOS puts straight there in
// colours of its own, which the console's transcript never sees, and the
// caption and the table's rows, which are printed through the console.

#include <cstddef>
#include <cstdint>

namespace steps {

// The BIOS's cursor (function 02h) to a text cell.
void SetCursor(int row, int column);

// Text written straight to the screen by the BIOS (function 09h), in a
// colour of its own: `cells` cells from (row, column) on, spaces after the
// text's end, none past the row's; none of it reaches the console's transcript.
void PutText(int row, int column, const char* text, std::uint8_t colour, int cells);

// One row of EdgeTable as the table beside the grid shows it: " 7|  12    4",
// "-" for EDGE_UNSET, exactly TABLE_CELLS wide while the columns have at most
// four characters (the grid's own always do).
void TableRow(char* out, std::size_t size, int y);

// A caption on its two rows, broken after the last space that lets the
// first row hold it; one too long for that is broken at the row's end.
struct CaptionLines {
  int first;   // characters on the first row, its breaking space included
  int second;  // on the second, which leaves its last cell free
};
CaptionLines Split(const char* caption);

// The caption printed on its two rows. Each row's rest is blanked from the
// cursor on, straight to the screen, so the old caption's tail goes and the
// transcript gets no padding.
void PrintCaption(const char* caption);

}  // namespace steps
