#include "frontend/io/transcript.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "frontend/io/file_write.h"
#include "frontend/io/notices.h"
#include "pc/cp437.h"
#include "pc/exit_status.h"

namespace frontend {

int ConsoleFailureStatus(int fd, int error) {
  struct stat info {};
  const bool hung_up = error == EIO && fstat(fd, &info) == 0 && S_ISCHR(info.st_mode);
  return error == EPIPE || error == EBADF || hung_up ? pc::EXIT_CONSOLE_LOST : pc::EXIT_OUTPUT_FAILED;
}

bool Closed(int fd) {
  const int flags = fcntl(fd, F_GETFL);
  return flags == -1 || (flags & O_ACCMODE) == O_RDONLY;
}

std::string OutputFailure(int error) {
  if (error == EBADF) return "cannot write standard output: it is closed, so the program's text has nowhere to go";
  return std::string("cannot write standard output: ") + std::strerror(error);
}

void Transcript::Console(std::string_view cp437) {
  if (cp437.empty()) return;
  {
    SharedLine line(fd_, at_line_start_);
    Write(pc::Cp437ToUtf8(cp437));
    at_line_start_ = cp437.back() == '\n';
  }
  Say();
}

void Transcript::ModeSet() {
  {
    SharedLine line(fd_, at_line_start_);
    if (!at_line_start_) Write("\n");
    at_line_start_ = true;
  }
  Say();
}

void Transcript::Finish(bool end_the_line) {
  {
    SharedLine line(fd_, at_line_start_);
    if (!at_line_start_ && (end_the_line || isatty(fd_))) Write("\n");
    at_line_start_ = true;
  }
  Say();
}

void Transcript::Write(std::string_view utf8) {
  // Once the output has failed the program is ending; nothing more to say.
  if (failed_) return;
  const int error = WriteAll(fd_, utf8);
  if (error == 0) return;
  failed_ = true;
  const int status = ConsoleFailureStatus(fd_, error);
  // A reader gone needs no word, but a descriptor closed from the start
  // (`>&-`) is a mistake in the command line, and is said.
  if (status != pc::EXIT_CONSOLE_LOST || error == EBADF) unsaid_error_ = error;
  if (machine_) machine_->Break(status);
}

void Transcript::Say() {
  if (unsaid_error_ == 0) return;
  Notice(OutputFailure(unsaid_error_));
  unsaid_error_ = 0;
}

}  // namespace frontend
