#pragma once
// What one of the program's routines draws, seen on its own: it draws on the
// visible frame blanked in a colour of another, the frame it leaves is kept
// here, and the frame is put back as it was. Nothing here calls into the
// machine, so no picture of the frame is taken between the blanking and the
// putting back.

#include <cstdint>

#include "polygon/polygon.h"

namespace steps {

// The two frames kept here, for two fills side by side; a span goes to the
// first. Each is 64,000 bytes, laid out as the screen is.
enum DrawnFrame { DRAWN, DRAWN_TOO };

// The frame FastSpan leaves, drawing row y from x1 toward x2 in `colour`.
const std::uint8_t* DrawnBySpan(int x1, int x2, int y, std::uint8_t colour);

// The frame that `fill` (FillPolygon or FillPolygonFast) leaves, filling
// v[0..n-1] in `colour`. EdgeTable is given back as it was before the fill.
const std::uint8_t* DrawnByFill(void (*fill)(const Vertex*, int, std::uint8_t), const Vertex* v, int n,
                                std::uint8_t colour, DrawnFrame frame);

}  // namespace steps
