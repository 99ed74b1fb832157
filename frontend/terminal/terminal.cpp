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
// has the whole screen redrawn (Resume). The render thread is
// terminal_renderer.h; how a screen becomes the terminal's bytes is in
// terminal_picture.h; what is asked of the terminal first, its size and its
// graphics, in terminal_query.h.

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "frontend/frontend.h"
#include "frontend/io/transcript.h"
#include "frontend/terminal/terminal_front_end.h"

namespace frontend {

TerminalFrontEnd::TerminalFrontEnd(int in_fd, int out_fd, bool in_is_terminal, bool calm, bool text_to_read)
    : in_fd_(in_fd),
      out_fd_(out_fd),
      in_is_terminal_(in_is_terminal),
      text_to_read_(text_to_read),
      writer_(out_fd),
      renderer_(writer_, hold_, out_fd, calm) {}

TerminalFrontEnd::~TerminalFrontEnd() { Stop(); }

namespace {

std::unique_ptr<FrontEnd> Create(const Options& options, std::string& why_not) {
  const bool in_terminal = isatty(STDIN_FILENO);
  const bool out_terminal = isatty(STDOUT_FILENO);
  if (!out_terminal) {
    why_not = Closed(STDOUT_FILENO) ? "standard output is closed" : "standard output is not a terminal";
    return nullptr;
  }
  // Without a terminal type, or with the one that says the terminal can
  // only print line after line, nothing can be drawn in place.
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0' || std::strcmp(term, "dumb") == 0) {
    why_not = std::string(term == nullptr ? "TERM is not set"
                          : *term == '\0' ? "TERM is empty"
                                          : "TERM is dumb") +
              ", so the terminal cannot be drawn in";
    return nullptr;
  }
  // Named, the terminal is wanted for keys too; under "auto" a file or pipe
  // on standard input still gives the keys, as with no display at all.
  if (options.display == "terminal" && !in_terminal) {
    why_not = "standard input is not a terminal";
    return nullptr;
  }
  return std::make_unique<TerminalFrontEnd>(STDIN_FILENO, STDOUT_FILENO, in_terminal, options.calm,
                                            options.text_to_read);
}

}  // namespace

extern const Driver TERMINAL_DRIVER = {
    "terminal",
    "the terminal: text as text, mode 13h as a picture",
    "the terminal if standard output is one with a TERM other than dumb",
    Create,
};

}  // namespace frontend
