#pragma once
// F12 in any front end: the screen as it shows now, saved as a PNG to the
// first free NAME-NNNN.png in the working directory, NAME the command's
// (vgapoly-0001.png, vgapoly-toolkit-0001.png), never overwriting a file.
// (--capture DIR, which saves every screen, is captures.h; F12 on a thread
// of its own, screenshot_queue.h.)

#include "pc/machine.h"
#include "pc/screen_state.h"

namespace frontend {

// How long F12 waits for the program's thread to hand over the screen; it
// answers within a call into the machine, and a key wait answers at once.
inline constexpr int SCREENSHOT_WAIT_MS = 200;

// The freshest screen the machine can give within `timeout_ms`, held in
// `out`: asks for a snapshot and waits for it; falls back to the latest one
// there is (the program may sit in a key wait). False if the machine has
// never made one.
bool FreshScreen(pc::Machine& machine, pc::SnapshotHandle& out, int timeout_ms);

// Writes `screen` to the first free NAME-NNNN.png in the working directory
// and reports the path (or the failure) through Report. Never throws; the
// program goes on either way. The names taken are looked at once, by the
// first screenshot in a directory; the next ones go on from there.
void SaveScreenshot(const pc::ScreenState& screen);

}  // namespace frontend
