#pragma once
// Screenshots: the screen as it shows now, written as a PNG. F12 in any front
// end saves one to vgapoly-NNNN.png in the working directory, never overwriting
// a file; --capture DIR saves one at every key wait as 01.png, 02.png, ...

#include <string>

#include "pc/screen_state.h"

namespace frontend {

// Writes `screen` to the first free vgapoly-NNNN.png in the working directory
// and reports the path (or the failure) through Report. Never throws; the
// program goes on either way.
void SaveScreenshot(const pc::ScreenState& screen);

// One line for the user about a screenshot or a capture ("vgapoly: ..."),
// printed on standard error at once, or kept while reports are held.
// Safe from any thread.
void Report(const std::string& line);

// From now on, reports are kept rather than printed: for a front end whose
// screen covers the terminal that standard error writes to.
void HoldReports();

// Ends the holding and hands over what was kept, each line with its newline,
// for the front end to print once the terminal is its own again.
std::string TakeHeldReports();

}  // namespace frontend
