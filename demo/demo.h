#pragma once
// The demonstration itself: an opening text, two timed passes of random filled
// triangles in mode 13h (spans by the general line, then by the tuned span),
// each with its report, and a closing text. Keys move it on; a break ends it.

#include <cstdint>

// Polygons drawn so far in the current pass; 64-bit, as millions fit in ten seconds.
extern std::uint64_t PolygonCount;

// Text mode, the opening text, then a key.
void ShowIntro();

// Both timed passes, each with its title, held picture and report.
void RunBenchmark();

// Text mode and the closing text; no key wait.
void ShowClosing();

// The whole program, from the opening text to the closing one. A break at a
// key wait leaves through pc::Terminated, the screen as it was.
void DemoMain();
