#pragma once
// The emulated 80 x 25 text screen as lines of a terminal: code page 437 as
// UTF-8, laid out as the emulated screen lays it out, so a row wraps at
// column 80 whatever the terminal's width (and, on a narrower terminal, at
// its width too, as the row would wrap there).

#include <string>
#include <vector>

#include "pc/screen_state.h"

namespace frontend {

// The emulated text screen as lines of a terminal `width` columns wide.
struct TextLayout {
  std::vector<std::string> lines;  // UTF-8, trailing blanks trimmed
  int cursor_line = 0;
  int cursor_column = 0;
};

// Rows 0 to the last one in use (the last non-blank one, or the cursor's),
// each cut into pieces of `width` cells when the terminal is narrower than
// 80 columns, as a line of the emulated screen would wrap on it.
TextLayout LayOutText(const pc::ScreenState& screen, int width);

// What stays in the terminal after the end when the machine is in text
// mode: each row in use with a newline, so the shell's prompt comes where
// the emulated cursor was. Empty in mode 13h.
std::string FinalText(const pc::ScreenState& screen);

}  // namespace frontend
