#pragma once
// The steps' words on the screen: text that the BIOS puts straight there in
// colours of its own, which the console's transcript never sees, and the
// caption and the table's rows, which are printed through the console.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace steps {

// The BIOS's cursor (function 02h) to a text cell.
void SetCursor(int row, int column);

// Text written straight to the screen by the BIOS (function 09h), in a
// colour of its own (in text mode, an attribute): `cells` cells from (row,
// column) on, spaces after the text's end, none past the row's end, which is
// cell `across` (the screen's width); none of it reaches the console's transcript.
void PutText(int row, int column, const char* text, std::uint8_t colour, int cells, int across);

// One row of EdgeTable as the table beside the grid shows it: " 7|  12    4",
// "-" for EDGE_UNSET, exactly TABLE_CELLS wide while the columns have at most
// four characters (the grid's own always do), wider for columns off the grid
// such as -32000.
std::string TableRow(int y);

// A caption in rows of at most `across` cells, each broken after the last
// space that lets it hold its words (the space stays at the row's end); a
// word longer than a row goes on over the next. Nothing is ever cut: the
// rows put together are the caption. One row at least.
std::vector<std::string> WrapCaption(const std::string& caption, int across);

// The first text row of the caption, `across` cells wide: its own rows end
// just above the keys' row, two of them on the grid's screen and one on the
// code's, twice as wide; one that needs more takes as many above them.
int CaptionTop(const std::vector<std::string>& rows, int across);

// The caption printed on its rows, `across` cells wide. Each row's rest is
// blanked from the cursor on, straight to the screen, so the old caption's
// tail goes and the transcript gets no padding.
void PrintCaption(const std::string& caption, int across);

// The caption put straight on the screen, as PrintCaption shows it, without
// printing it again; from text row `from` on (the rows of it above that are left alone).
void PutCaption(const std::string& caption, int across, std::uint8_t colour, int from = 0);

}  // namespace steps
