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
// report and names the screenshots. Set once, before the front end starts.
void SetCommandName(const std::string& name);
std::string CommandName();

// `message` for the user, as the line "NAME: message", printed on standard
// error at once, or kept while reports are held. Safe from any thread.
void Report(const std::string& message);

// The same line reported again straight after itself is not repeated: held,
// its one line ends "(N times)"; printed, the repeats are said in one line,
// "(N more times)", before the next other report or at FlushReports.

// Says what is still to be said of the reports: the run has ended.
void FlushReports();

// From now on, reports are kept rather than printed.
void HoldReports();

// Ends the holding and hands over what was kept, each line with its newline,
// for the front end to print once the terminal is its own again.
std::string TakeHeldReports();

// From now on each report's line is also handed to `show`, on the thread
// that reports it, which must only take note and return; an empty function
// stops it. One front end at a time.
void ShowReportsWith(std::function<void(const std::string& line)> show);

// Standard output and standard error can be one file: a terminal, or
// `>log 2>&1`. The transcript (console.h) writes its text under a
// SharedLine, which keeps the reports out of the middle of it. A report that
// comes after text which did not end its line starts a line of its own, and
// the transcript then leaves out the line break it would have given that
// text (at a mode switch, at the end), which the report has given already.
class SharedLine {
 public:
  // For a write to `fd`. `at_line_start` is the transcript's account of its
  // line, set when a report on the same file has ended the line since.
  SharedLine(int fd, bool& at_line_start);
  // Leaves the account, as the write has left it, for the reports to come.
  ~SharedLine();
  SharedLine(const SharedLine&) = delete;
  SharedLine& operator=(const SharedLine&) = delete;

 private:
  bool shared_;  // `fd` is standard error's file
  bool& at_line_start_;
};

}  // namespace frontend
