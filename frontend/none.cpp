#include "frontend/none.h"

#include <unistd.h>

#include <cerrno>

#include "pc/cp437.h"

namespace frontend {

NoneFrontEnd::NoneFrontEnd(int in_fd, int out_fd, bool raw_terminal)
    : in_fd_(in_fd), out_fd_(out_fd), raw_terminal_(raw_terminal) {}

void NoneFrontEnd::Start(pc::Machine& machine) {
  machine_ = &machine;
  const bool terminal = raw_terminal_ && tty_.EnterRaw(in_fd_);
  keys_.Start(machine, in_fd_, terminal, out_fd_, BROKEN_PIPE_STATUS);
}

void NoneFrontEnd::Stop() {
  keys_.Stop();
  tty_.Restore();
  // A break can end the program mid-line; on a terminal the shell's prompt
  // then starts a line of its own. A file or a pipe gets the bytes as printed.
  if (!at_line_start_ && isatty(out_fd_)) Write("\n");
  at_line_start_ = true;
}

void NoneFrontEnd::Console(std::string_view cp437) {
  if (cp437.empty()) return;
  Write(pc::Cp437ToUtf8(cp437));
  at_line_start_ = cp437.back() == '\n';
}

void NoneFrontEnd::ModeSet(std::uint8_t) {
  if (!at_line_start_) Write("\n");
  at_line_start_ = true;
}

void NoneFrontEnd::Write(std::string_view utf8) {
  // Once the output has failed the program is ending; nothing more to say.
  if (failed_) return;
  while (!utf8.empty()) {
    const ssize_t n = write(out_fd_, utf8.data(), utf8.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A reader gone (EPIPE), a closed descriptor, a full disk: the
      // transcript cannot be delivered, so the program ends, quietly.
      failed_ = true;
      if (machine_) machine_->Break(BROKEN_PIPE_STATUS);
      return;
    }
    utf8.remove_prefix(static_cast<std::size_t>(n));
  }
}

std::unique_ptr<FrontEnd> CreateNone(const Options& options, std::string&) {
  // Raw mode only when asked for by name: "auto" ends up here only when
  // standard output is no terminal, and then the keys are whatever comes in.
  const bool raw = options.display == "none";
  return std::make_unique<NoneFrontEnd>(STDIN_FILENO, STDOUT_FILENO, raw);
}

}  // namespace frontend
