#include "frontend/console.h"

#include <unistd.h>

#include <cerrno>

#include "frontend/reports.h"
#include "pc/cp437.h"
#include "pc/exit_status.h"

namespace frontend {

void Transcript::Console(std::string_view cp437) {
  if (cp437.empty()) return;
  SharedLine line(fd_, at_line_start_);
  Write(pc::Cp437ToUtf8(cp437));
  at_line_start_ = cp437.back() == '\n';
}

void Transcript::ModeSet() {
  SharedLine line(fd_, at_line_start_);
  if (!at_line_start_) Write("\n");
  at_line_start_ = true;
}

void Transcript::Finish() {
  SharedLine line(fd_, at_line_start_);
  if (!at_line_start_ && isatty(fd_)) Write("\n");
  at_line_start_ = true;
}

void Transcript::Write(std::string_view utf8) {
  // Once the output has failed the program is ending; nothing more to say.
  if (failed_) return;
  while (!utf8.empty()) {
    const ssize_t n = write(fd_, utf8.data(), utf8.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      failed_ = true;
      if (machine_) machine_->Break(pc::EXIT_CONSOLE_LOST);
      return;
    }
    utf8.remove_prefix(static_cast<std::size_t>(n));
  }
}

}  // namespace frontend
