#pragma once
// The lines a front end has for the user while the program runs ("vgapoly:
// screenshot saved to ..."), on standard error, each on a line of its own. A
// front end whose screen covers the terminal that standard error writes to
// holds them meanwhile, and prints them once the terminal is the shell's
// again; one with a place to show them at once (the window's title bar, a
// free line of the terminal) is handed each one as it comes.

#include <functional>
#include <string>

#include "frontend/printable.h"

namespace frontend {

// The command's name ("vgapoly", "vgapoly-toolkit"), which begins every
// notice and names the screenshots. Set once, before the front end starts.
void SetCommandName(const std::string& name);
std::string CommandName();

// `message` for the user, as the line "NAME: message", printed on standard
// error at once, or kept while notices are held. Safe from any thread.
void Notice(const std::string& message);

// The same line given again straight after itself is not repeated: held,
// its one line ends "(N times)"; printed, the repeats are said in one line,
// "(N more times)", before the next other notice or at FlushNotices.

// Says what is still to be said of the notices: the run has ended.
void FlushNotices();

// From now on, notices are kept rather than printed.
void HoldNotices();

// Ends the holding and hands over what was kept, each line with its newline,
// for the front end to print once the terminal is its own again.
std::string TakeHeldNotices();

// From now on each notice's line is also handed to `show`, on the thread
// that gives it, which must only take note and return; an empty function
// stops it. One front end at a time.
void ShowNoticesWith(std::function<void(const std::string& line)> show);

// Standard output and standard error can be one file: a terminal, or
// `>log 2>&1`. The transcript (transcript.h) writes its text under a
// SharedLine, which keeps the notices out of the middle of it. A notice that
// comes after text which did not end its line starts a line of its own, and
// the transcript then leaves out the line break it would have given that
// text (at a mode switch, at the end), which the notice has given already.
class SharedLine {
 public:
  // For a write to `fd`. `at_line_start` is the transcript's account of its
  // line, set when a notice on the same file has ended the line since.
  SharedLine(int fd, bool& at_line_start);
  // Leaves the account, as the write has left it, for the notices to come.
  ~SharedLine();
  SharedLine(const SharedLine&) = delete;
  SharedLine& operator=(const SharedLine&) = delete;

 private:
  bool shared_;  // `fd` is standard error's file
  bool& at_line_start_;
};

}  // namespace frontend
