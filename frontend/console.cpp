/*
 * Writes the program's text to a descriptor as UTF-8 and remembers whether the last text ended its
 * line. The first failed write silences all later ones and breaks the machine, if there is one,
 * with a status chosen from the error.
 */
#include "frontend/console.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "frontend/file_write.h"
#include "frontend/reports.h"
#include "pc/cp437.h"
#include "pc/exit_status.h"

namespace frontend {

int ConsoleFailureStatus(int fd, int error) {
  struct stat info {};
  // EIO on a character device is taken as a terminal that has gone; on a regular file it counts as
  // failed output.
  const bool hung_up = error == EIO && fstat(fd, &info) == 0 && S_ISCHR(info.st_mode);
  return error == EPIPE || error == EBADF || hung_up ? pc::EXIT_CONSOLE_LOST : pc::EXIT_OUTPUT_FAILED;
}

void Transcript::Console(std::string_view cp437) {
  if (cp437.empty()) return;
  Write(pc::Cp437ToUtf8(cp437));
  at_line_start_ = cp437.back() == '\n';
}

void Transcript::ModeSet() {
  if (!at_line_start_) Write("\n");
  at_line_start_ = true;
}

void Transcript::Finish() {
  // The closing newline is for a terminal's prompt; output to a file or pipe gets no extra byte.
  if (!at_line_start_ && isatty(fd_)) Write("\n");
  at_line_start_ = true;
}

void Transcript::Write(std::string_view utf8) {
  // Once the output has failed the program is ending; nothing more to say.
  if (failed_) return;
  const int error = WriteAll(fd_, utf8);
  if (error == 0) return;
  failed_ = true;
  const int status = ConsoleFailureStatus(fd_, error);
  if (status != pc::EXIT_CONSOLE_LOST) Report(std::string("vgapoly: cannot write standard output: ") + std::strerror(error));
  if (machine_) machine_->Break(status);
}

}  // namespace frontend
