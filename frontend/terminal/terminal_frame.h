#pragma once
// What the terminal shows now, as the render thread last left it, and the
// bytes that bring it up to date with the newest screen and notice. Only
// what changed is drawn: the whole screen after a new mode, a new size or a
// resume; else the screen when it changed (and, calm, when its turn has
// come), and the notice line when the notice did. A notice over the
// screen's bottom row gives the row back when it goes.

#include <cstdint>
#include <string>

#include "frontend/io/calm_pace.h"
#include "frontend/terminal/terminal_picture.h"
#include "frontend/terminal/terminal_query.h"
#include "pc/screen_state.h"

namespace frontend {

class TerminalFrame {
 public:
  explicit TerminalFrame(bool calm) : calm_(calm) {}

  // A screen other than the one before has come, to be drawn.
  void NewScreen() { screen_drawn_ = false; }
  // The shell has drawn on the terminal: the next frame draws it all anew.
  void Redraw() { have_shown_ = false; }
  // Appends to `out` the bytes that show `screen` (null before the first)
  // and `notice` on a terminal of `size`, drawing mode 13h with `picture`.
  // `suspended`, the shell has the terminal and nothing is written. True
  // when the bytes draw the screen; say then whether they were all sent.
  bool Compose(const pc::ScreenState* screen, const TermSize& size, const std::string& notice, bool suspended,
               TerminalPicture& picture, std::string& out);
  // The frame that drew the screen was sent whole, or was cut short (and
  // is drawn whole next time).
  void Sent(bool whole) { have_shown_ = whole; }

 private:
  CalmPace calm_;
  bool screen_drawn_ = false;  // the newest screen is on the terminal
  bool have_shown_ = false;    // something is on the terminal, of this size and mode
  TermSize shown_size_;
  std::uint8_t shown_mode_ = 0;
  int rows_taken_ = 0;          // by the screen shown
  std::string notice_shown_;    // on the last line now
  bool notice_covers_ = false;  // and over the screen's bottom row
};

}  // namespace frontend
