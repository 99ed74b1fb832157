#pragma once
// The code beside the walk, in text mode: ScanEdge while the edges are
// scanned, FastSpan from the table on, as the program's own sources have
// them (steps/sources.h), the line that the step runs marked and the step's
// values beside the lines they belong to; EdgeTable at the right, as beside
// the grid. The values come from what the routines did (ScanEdge's writes,
// FastSpan's pixels), and what they work out on the way (the slope, the
// position) is worked out here as they do it.

#include <string>
#include <string_view>
#include <vector>

#include "steps/walk.h"

namespace steps {

// The code's screen for the walk's latest step: every row above the caption,
// left of the table.
void ShowCode(const Walk& w);

// The keys' row of the code's screen: which routine, from which file, and the keys.
void ShowCodeKeys(const Walk& w);

// What the code's screen shows for the walk's latest step, line by line.
struct CodeLine {
  std::string_view code;  // a line of the routine, as its source has it
  bool marked = false;    // the line the step runs
  std::string values;     // the step's values there, or empty
};
struct CodeShown {
  const char* routine;    // "ScanEdge" or "FastSpan"
  std::string_view path;  // the file it is in; empty when the sources have no such routine
  std::vector<CodeLine> lines;
};
CodeShown CodeOf(const Walk& w);

}  // namespace steps
