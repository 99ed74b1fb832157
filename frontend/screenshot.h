#pragma once
// F12 in any front end: the screen as it shows now, saved as a PNG to the
// first free NAME-NNNN.png in the working directory, NAME the command's
// (vgapoly-0001.png, vgapoly-toolkit-0001.png), never overwriting a file.
// (--capture DIR, which saves every screen, is capture.h.)

#include "pc/screen_state.h"

namespace frontend {

// Writes `screen` to the first free NAME-NNNN.png in the working directory
// and reports the path (or the failure) through Report. Never throws; the
// program goes on either way.
void SaveScreenshot(const pc::ScreenState& screen);

}  // namespace frontend
