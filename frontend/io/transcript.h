#pragma once
// The console's transcript: what the program prints, written to a descriptor
// as UTF-8, byte for byte (code page 437 translated), with a new line at a
// mode switch when the text before it did not end one, so each screen of the
// transcript begins on a line of its own. The none front end is this and its
// keys; the window writes the same transcript to the terminal that started it.
//
// When the descriptor is standard error's file too (a terminal, `>log 2>&1`),
// the notices (notices.h) take their own lines between the transcript's.
//
// When the descriptor can no longer be written the transcript cannot be
// delivered, so the program ends: quietly with pc::EXIT_CONSOLE_LOST when its
// reader has gone, else (a full disk, /dev/full, a file size limit) with
// pc::EXIT_OUTPUT_FAILED, after one line on standard error saying why.

#include <cstdint>
#include <string>
#include <string_view>

#include "pc/machine.h"

namespace frontend {

// The exit status for a write of the console to `fd` that failed with
// `error`: pc::EXIT_CONSOLE_LOST when there is no one left to read it (a
// pipe closed at the far end, a closed descriptor, a terminal hung up),
// which needs no word; else pc::EXIT_OUTPUT_FAILED, which the caller says.
int ConsoleFailureStatus(int fd, int error);

// The line that says why standard output could not be written, `error`
// the write's errno: "cannot write standard output: ...".
std::string OutputFailure(int error);

// Whether `fd` cannot be written at all: closed, or open for reading only,
// as a standard descriptor the shell left closed is held (app/descriptors.h).
bool Closed(int fd);

class Transcript {
 public:
  explicit Transcript(int fd) : fd_(fd) {}

  // The machine to end when the writes fail; until then a failure only stops them.
  void Attach(pc::Machine& machine) { machine_ = &machine; }

  // Bytes the program printed (code page 437).
  void Console(std::string_view cp437);
  // The BIOS has switched modes: the next screen starts a line of its own.
  void ModeSet();
  // The program has ended. A break can end it mid-line; on a terminal the
  // shell's prompt then starts a line of its own. A file or a pipe gets the
  // bytes as printed, unless `end_the_line`: the user quit in a way that is
  // no failure (the window closed), and the text is left a whole last line.
  void Finish(bool end_the_line = false);

 private:
  // Under a SharedLine: a failure ends the machine, and is said by Say once
  // the line is the notices' again.
  void Write(std::string_view utf8);
  void Say();

  int fd_;
  pc::Machine* machine_ = nullptr;
  bool at_line_start_ = true;  // nothing written yet counts as a line start
  bool failed_ = false;
  int unsaid_error_ = 0;  // the errno of a failure still to be said
};

}  // namespace frontend
