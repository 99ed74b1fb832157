// The terminal front end: the emulated screen shown in the terminal the
// program was started from, on its alternate screen. Text mode is real text
// (code page 437 as Unicode) laid out as the 80 x 25 screen lays it out;
// mode 13h is a picture drawn with libchafa (sixel or kitty graphics where
// the terminal has them, else Unicode symbols in colour), fitted to the
// terminal in the 4:3 shape of a VGA monitor. A render thread of its own
// asks the machine for snapshots about 30 times a second and redraws only
// what changed; an input thread turns the terminal's bytes into keys. A
// notice (a screenshot saved) shows for a few seconds on the terminal's last
// line: over the screen's bottom row when the screen takes every row, which
// is drawn again once the notice has gone. Ctrl+Z suspends as full-screen
// programs do: the host's signal thread gives the terminal back to the shell
// (Suspend), stops the process, and on SIGCONT takes the terminal again and
// has the whole screen redrawn (Resume). How a screen becomes the terminal's
// bytes is in terminal_picture.h; what is asked of the terminal first, its
// size and its graphics, in terminal_query.h.

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "frontend/frontend.h"
#include "frontend/io/notices.h"
#include "frontend/terminal/terminal_front_end.h"
#include "frontend/terminal/terminal_query.h"
#include "frontend/terminal/text_layout.h"

namespace frontend {

namespace {

// How often the render thread asks for a snapshot: enough to watch the
// triangles being drawn, few enough that the drawing loop does not notice.
constexpr auto FRAME_INTERVAL = std::chrono::milliseconds(33);

}  // namespace

TerminalFrontEnd::TerminalFrontEnd(int in_fd, int out_fd, bool in_is_terminal, bool calm)
    : in_fd_(in_fd), out_fd_(out_fd), writer_(out_fd), in_is_terminal_(in_is_terminal), calm_(calm) {}

TerminalFrontEnd::~TerminalFrontEnd() { Stop(); }

bool TerminalFrontEnd::Stopping() {
  std::lock_guard lock(stop_mutex_);
  return stopping_;
}

void TerminalFrontEnd::RenderLoop() {
  pc::SnapshotHandle latest;
  pc::SnapshotHandle screen;  // the newest screen that differs from the one before
  bool have_screen = false;
  bool screen_drawn = false;  // `screen` is on the terminal
  bool have_shown = false;    // something is on the terminal, of this size and mode
  TermSize shown_size;
  std::uint8_t shown_mode = 0;
  int rows_taken = 0;  // by the screen shown
  std::string notice_shown;  // on the last line now
  bool notice_covers = false;  // and over the screen's bottom row
  std::uint64_t serial = 0;
  std::string out;
  auto next_frame = std::chrono::steady_clock::now();
  for (;;) {
    machine_->RequestSnapshot();
    machine_->WaitSnapshot(serial, static_cast<int>(FRAME_INTERVAL.count()));
    if (machine_->LatestSnapshot(latest, &serial) && (!have_screen || !pc::SameScreen(*latest, *screen))) {
      screen = std::move(latest);
      have_screen = true;
      screen_drawn = false;
    }
    const TermSize size = QueryTermSize(out_fd_);
    // The latest notice, on the last line while its time lasts.
    std::string notice;
    {
      std::lock_guard lock(stop_mutex_);
      notice_changed_ = false;
      if (std::chrono::steady_clock::now() < notice_until_) notice = notice_;
    }
    {
      std::lock_guard screen_lock(screen_mutex_);
      if (redraw_) {
        redraw_ = false;
        have_shown = false;
      }
      out.clear();
      // A notice that goes, or gives way to another, from over the
      // screen's bottom row gives the row back: the screen is drawn again.
      if (notice != notice_shown && notice_covers) screen_drawn = false;
      // A new mode or a new size leaves nothing of the old picture standing.
      const bool whole = !have_shown || size != shown_size || screen->mode != shown_mode;
      // Suspended, the shell has the terminal: nothing is written until Resume.
      // Calm, a pass's picture waits its turn unless the whole screen is due.
      const auto now = std::chrono::steady_clock::now();
      const bool draw = have_screen && !suspended_ &&
                        (whole || (!screen_drawn && calm_.Due(screen->mode, now)));
      if (draw) {
        if (whole) out += "\x1b[0m\x1b[2J";
        if (screen->mode == pc::MODE_13H) {
          picture_->Fit(size);
          out += "\x1b[?25l";
          picture_->Picture(*screen, out);
          rows_taken = picture_->canvas_rows;
        } else {
          rows_taken = TextFrame(*screen, size, out);
        }
        screen_drawn = true;
        calm_.Shown(screen->mode, now);
        shown_size = size;
        shown_mode = screen->mode;
      }
      // The notice goes on the last line, which a redraw may have cleared
      // or drawn over. Where it lay over the screen, the redraw above has
      // put the row back, and clearing the line would wipe it again.
      if ((draw || have_shown) && !suspended_ && (notice != notice_shown || (draw && !notice.empty()))) {
        if (!notice.empty() || !notice_covers) NoticeLine(notice, size.rows, size.columns, out);
        notice_shown = notice;
        notice_covers = !notice.empty() && rows_taken >= size.rows;
      }
      if (!out.empty()) {
        const bool sent = writer_.Send(out, [this] { return Stopping() || suspend_asked_; });
        if (!sent && (Stopping() || writer_.Failed())) return;
        // Cut short by a suspend, it is drawn whole once the terminal is back.
        if (draw) have_shown = sent;
      }
    }
    next_frame += FRAME_INTERVAL;
    const auto now = std::chrono::steady_clock::now();
    if (next_frame < now) next_frame = now;
    std::unique_lock lock(stop_mutex_);
    if (stop_changed_.wait_until(lock, next_frame, [this] { return stopping_ || notice_changed_; }) && stopping_) {
      return;
    }
  }
}

namespace {

std::unique_ptr<FrontEnd> Create(const Options& options, std::string& why_not) {
  const bool in_terminal = isatty(STDIN_FILENO);
  const bool out_terminal = isatty(STDOUT_FILENO);
  if (!out_terminal) {
    why_not = "standard output is not a terminal";
    return nullptr;
  }
  // Without a terminal type, or with the one that says the terminal can
  // only print line after line, nothing can be drawn in place.
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0' || std::strcmp(term, "dumb") == 0) {
    why_not = std::string(term == nullptr ? "TERM is not set" : *term == '\0' ? "TERM is empty" : "TERM is dumb") +
              ", so the terminal cannot be drawn in";
    return nullptr;
  }
  // Named, the terminal is wanted for keys too; under "auto" a file or pipe
  // on standard input still gives the keys, as with no display at all.
  if (options.display == "terminal" && !in_terminal) {
    why_not = "standard input is not a terminal";
    return nullptr;
  }
  return std::make_unique<TerminalFrontEnd>(STDIN_FILENO, STDOUT_FILENO, in_terminal, options.calm);
}

}  // namespace

extern const Driver TERMINAL_DRIVER = {
    "terminal",
    "the terminal: text as text, mode 13h as a picture",
    "the terminal if standard output is one with a TERM other than dumb",
    Create,
};

}  // namespace frontend
