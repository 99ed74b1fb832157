#include "frontend/terminal/terminal_frame.h"

#include <chrono>

namespace frontend {

bool TerminalFrame::Compose(const pc::ScreenState* screen, const TermSize& size, const std::string& notice,
                            bool suspended, TerminalPicture& picture, std::string& out) {
  // A notice that goes, or gives way to another, from over the screen's
  // bottom row gives the row back: the screen is drawn again.
  if (notice != notice_shown_ && notice_covers_) screen_drawn_ = false;
  // Suspended, the shell has the terminal: nothing is written until Resume.
  bool draw = false;
  bool whole = false;
  if (screen != nullptr && !suspended) {
    // A new mode or a new size leaves nothing of the old picture standing.
    whole = !have_shown_ || size != shown_size_ || screen->mode != shown_mode_;
    // Calm, a pass's picture waits its turn unless the whole screen is due.
    const auto now = std::chrono::steady_clock::now();
    draw = whole || (!screen_drawn_ && calm_.Due(screen->mode, now));
    if (draw) {
      if (whole) out += "\x1b[0m\x1b[2J";
      if (screen->mode == pc::MODE_13H) {
        picture.Fit(size);
        out += "\x1b[?25l";
        picture.Picture(*screen, out);
        rows_taken_ = picture.canvas_rows;
      } else {
        rows_taken_ = TextFrame(*screen, size, out);
      }
      screen_drawn_ = true;
      calm_.Shown(screen->mode, now);
      shown_size_ = size;
      shown_mode_ = screen->mode;
    }
  }
  // The notice goes on the last line, which a redraw may have cleared or
  // drawn over. Where it lay over the screen, the redraw above has put the
  // row back, and clearing the line would wipe it again. A picture too small
  // for the program's text to be read by keeps the line saying so, below
  // it, whenever no notice has the line.
  const std::string line =
      !notice.empty() || shown_mode_ != pc::MODE_13H || !picture.too_small ? notice : TerminalPicture::SizeNote();
  if ((draw || have_shown_) && !suspended && (line != notice_shown_ || (draw && !line.empty()))) {
    // A whole screen drawn anew has cleared the line already, and may use it.
    if (!line.empty() || !(notice_covers_ || (draw && whole))) NoticeLine(line, size.rows, size.columns, out);
    notice_shown_ = line;
    notice_covers_ = !line.empty() && rows_taken_ >= size.rows;
  }
  return draw;
}

}  // namespace frontend
