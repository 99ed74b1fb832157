#include "steps/writes.h"

#include <algorithm>
#include <iterator>

#include "polygon/polygon.h"

namespace steps {

// ScanEdge writes EdgeFirst where it reads EDGE_UNSET and EdgeSecond
// everywhere else, so on a table whose every EdgeFirst is taken it writes
// each row it reaches into EdgeSecond. Filled once with 0 and once with 1
// there, a row it wrote shows in one filling or the other, whatever value it
// wrote; which column of the real table a row's write lands in is then the
// real call's own choice, by what EdgeFirst held.
EdgeWrites WritesOf(int x1, int y1, int x2, int y2) {
  const EdgeColumns kept = EdgeTable;
  std::int16_t seen[2][SCREEN_HEIGHT];
  for (int filling = 0; filling < 2; ++filling) {
    std::fill(std::begin(EdgeTable.EdgeFirst), std::end(EdgeTable.EdgeFirst), std::int16_t{0});
    std::fill(std::begin(EdgeTable.EdgeSecond), std::end(EdgeTable.EdgeSecond), static_cast<std::int16_t>(filling));
    ScanEdge(x1, y1, x2, y2);
    std::copy(std::begin(EdgeTable.EdgeSecond), std::end(EdgeTable.EdgeSecond), seen[filling]);
  }
  EdgeTable = kept;
  static_assert(EDGE_UNSET != 0, "a taken EdgeFirst must not read as EDGE_UNSET");

  EdgeWrites writes;
  for (int y = 0; y < SCREEN_HEIGHT; ++y) {
    if (seen[0][y] == 0 && seen[1][y] == 1) continue;
    writes.wrote[y] = true;
    writes.column[y] = seen[0][y] != 0 ? seen[0][y] : seen[1][y];
    writes.from = std::min(writes.from, y);
    writes.to = y;
  }
  return writes;
}

}  // namespace steps
