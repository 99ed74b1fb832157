#pragma once
// How the terminal front end draws the screen in the terminal's own bytes:
// mode 13h as a picture made by libchafa (sixel or kitty graphics where the
// terminal has them, else Unicode block symbols in colour) in the 4:3 shape
// of a VGA monitor, the text screen as lines of text, and a report on the
// terminal's last line.

#include <chafa.h>

#include <cstdint>
#include <string>
#include <vector>

#include "frontend/terminal/terminal_query.h"
#include "pc/screen_state.h"

namespace frontend {

// Kitty keeps every image it was sent until told to drop them.
inline constexpr char KITTY_DROP_IMAGES[] = "\x1b_Ga=d,q=2\x1b\\";

// The smallest picture in Unicode symbols, in cells, in which the 8 x 8 text
// of mode 13h can be read: a measurement. tests/frontend/legibility.h draws
// vgapoly-steps' screens in symbols at each size and reads their text back
// glyph by glyph, each on its own, against the 8 x 8 font. From 55 rows up,
// three glyphs in four or more read back as themselves, which with the words
// around them reads; at 54 rows fewer do, and in the 64 x 24 picture of an
// 80 x 24 terminal one in eight. The 4:3 box is 146 cells wide at 55 rows,
// and a terminal needs 147 columns to give it that: LEGIBLE_COLUMNS x
// LEGIBLE_ROWS is the smallest terminal that shows the legible picture.
// legibility_test.cpp holds both ends of it; the figures follow the steps'
// screens, and move when their text does.
inline constexpr int LEGIBLE_COLUMNS = 147;
inline constexpr int LEGIBLE_ROWS = 55;

// Whether the program runs inside tmux or screen, from TERM and the
// variables they set (TMUX, STY): they pass no image protocol through.
bool UnderMultiplexer(const char* term, const char* tmux, const char* sty);

// The chafa side: what the terminal can show, and a canvas kept for the
// current size.
struct TerminalPicture {
  ChafaTermInfo* term_info = nullptr;
  ChafaPixelMode pixel_mode = CHAFA_PIXEL_MODE_SYMBOLS;
  ChafaCanvasMode canvas_mode = CHAFA_CANVAS_MODE_TRUECOLOR;
  ChafaCanvas* canvas = nullptr;
  TermSize canvas_size;
  int canvas_columns = 0;
  int canvas_rows = 0;
  // The program's screens carry text to read (Options::text_to_read); when
  // the picture in symbols is smaller than LEGIBLE_COLUMNS x LEGIBLE_ROWS,
  // it is `too_small`, and leaves the last row free for the line that says
  // so (SizeNote).
  bool text_to_read = false;
  bool too_small = false;
  std::vector<std::uint8_t> rgba = std::vector<std::uint8_t>(pc::FRAME_BYTES * 4);

  // What the terminal can show, from the environment (TERM, COLORTERM and
  // the variables terminals set of their own) through chafa's database.
  TerminalPicture();
  ~TerminalPicture();
  TerminalPicture(const TerminalPicture&) = delete;
  TerminalPicture& operator=(const TerminalPicture&) = delete;

  // Makes the canvas for `size` unless it is already there.
  void Fit(const TermSize& size);
  // The line for a picture too small for its text, naming the size that fits.
  static std::string SizeNote();
  // The picture in the terminal's own bytes, drawn from the top left.
  void Picture(const pc::ScreenState& screen, std::string& out);
};

// The text screen in the terminal's bytes: each line written whole from the
// top, the rest of the terminal cleared, the cursor put where DOS has it.
// Returns how many of the terminal's lines it takes.
int TextFrame(const pc::ScreenState& screen, const TermSize& size, std::string& out);

// `line` on the terminal's last line `row`, cut to fit `columns` and with any
// control character shown as '?', the cursor and attributes kept as they
// were; an empty `line` clears it.
void NoticeLine(const std::string& line, int row, int columns, std::string& out);

}  // namespace frontend
