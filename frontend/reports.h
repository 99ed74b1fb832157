#pragma once
// The lines a front end has for the user while the program runs ("vgapoly:
// screenshot saved to ..."), on standard error. A front end whose screen
// covers the terminal that standard error writes to holds them meanwhile, and
// prints them once the terminal is the shell's again.

#include <string>

namespace frontend {

// One line for the user, printed on standard error at once, or kept while
// reports are held. Safe from any thread.
void Report(const std::string& line);

// From now on, reports are kept rather than printed.
void HoldReports();

// Ends the holding and hands over what was kept, each line with its newline,
// for the front end to print once the terminal is its own again.
std::string TakeHeldReports();

}  // namespace frontend
