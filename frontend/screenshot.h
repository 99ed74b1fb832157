#pragma once
// F12 in any front end: the screen as it shows now, saved as a PNG to the
// first free vgapoly-NNNN.png in the working directory, never overwriting a
// file. (--capture DIR, which saves one at every key wait, is capture.h.)

#include "pc/screen_state.h"

namespace frontend {

// Writes `screen` to the first free vgapoly-NNNN.png in the working directory
// and reports the path (or the failure) through Report. Never throws; the
// program goes on either way.
void SaveScreenshot(const pc::ScreenState& screen);

}  // namespace frontend
