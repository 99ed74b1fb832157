#pragma once
// How much of a screen's text a terminal's block symbols let one read: the
// measurement behind the terminal's word that it is too small for the
// captions (frontend/terminal/terminal_picture.h, LEGIBLE_ROWS).
//
// The screen is drawn as the terminal front end draws it, in Unicode block
// symbols on a canvas of the given size, and the canvas is read back cell by
// cell: each cell's symbol, as the 8 x 8 shape chafa works it out in, in
// the cell's two colours. The picture so rebuilt is laid over the frame,
// and each 8 x 8 text cell of the frame that holds a glyph of the 8 x 8
// font (in two colours, as the BIOS writes text in mode 13h) is read again
// from it: brought down to 8 x 8, each pixel's nearness to the text's
// colour against its background's, and matched to the nearest glyph of the
// font. A cell is read when that glyph is its own.

#include <vector>

#include "frontend/terminal/terminal_query.h"
#include "pc/screen_state.h"

namespace frontend {

struct TextReadBack {
  int cells = 0;  // text cells on the screen (of a glyph that is not blank)
  int read = 0;   // of them, read back as their own glyph
};

// `screens` (of mode 13h) drawn in symbols on a terminal of `size`, read
// back, all counted together.
TextReadBack ReadBack(const std::vector<pc::ScreenState>& screens, const TermSize& size);

}  // namespace frontend
