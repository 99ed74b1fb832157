#pragma once
// Screenshots: the screen as it shows now, written as a PNG. F12 in any front
// end saves one to vgapoly-NNNN.png in the working directory, never overwriting
// a file; --capture DIR saves one at every key wait as 01.png, 02.png, ...

#include <string>

#include "pc/screen_state.h"

namespace frontend {

// Writes `screen` to the first free vgapoly-NNNN.png in the working directory
// and reports the path (or the failure) on standard error. Never throws; the
// program goes on either way.
void SaveScreenshot(const pc::ScreenState& screen);

}  // namespace frontend
