#pragma once
// A polygon of your own, put together on the grid in mode 13h: a cursor
// that the arrows move (Home and End ten cells across, PgUp and PgDn ten
// down, as far as 16 bits go), Space to put a corner on its cell, Backspace
// to take the last one back, up to MOST_CORNERS; with a mouse, a click puts
// a corner where it is let go (a drag may take it past the grid's edge, or
// the picture's), the right button takes one back, and the cursor follows
// the mouse. Each change is told in a line of the console.

#include "steps/steps.h"

namespace steps {

// How the editing ended: walk the corners (Enter), go back to the polygon
// before (Escape, or Enter with no corner), or take the next triangle (N).
enum class EditEnd { WALK, BACK, NEW };

// Edits `corners` from none; `mouse` says whether there is one to read.
EditEnd Edit(Corners& corners, bool mouse);

}  // namespace steps
