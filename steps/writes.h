#pragma once
// What one ScanEdge call writes, read from the writes themselves: the rows
// it reaches and the column it writes on each, whatever the table held
// there before, a write of the very value that was there included, and a
// column of -32000, which reads as EDGE_UNSET, too. The walk's captions say
// what the edges wrote from these, never from what changed in the table.

#include <cstdint>

#include "polygon/polygon.h"

namespace steps {

struct EdgeWrites {
  bool wrote[SCREEN_HEIGHT] = {};
  std::int16_t column[SCREEN_HEIGHT] = {};
  int from = SCREEN_HEIGHT, to = -1;  // the first and the last row written; to < from for none
  bool Wrote(int y) const { return y >= 0 && y < SCREEN_HEIGHT && wrote[y]; }
};

// The writes of ScanEdge(x1, y1, x2, y2), found by calling the routine itself
// on a table of the walk's own filling. EdgeTable is given back as it was.
EdgeWrites WritesOf(int x1, int y1, int x2, int y2);

}  // namespace steps
