#pragma once
// Both fills of the walk's polygon side by side: FillPolygon's pixels, its
// spans drawn by DrawLine, beside FillPolygonFast's, by FastSpan.

#include "steps/walk.h"

namespace steps {

// What the comparison ends in: the walk's own end, or the walk again.
inline constexpr int BACK_TO_WALK = -1;

// Shows the two fills in mode 13h until a key: Escape gives WALK_QUIT, N
// WALK_NEW, and any other BACK_TO_WALK, for the caller to show the walk
// whole again. EdgeTable is left as the walk has it.
int Compare(const Walk& w);

}  // namespace steps
