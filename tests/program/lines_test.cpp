// DrawLine and FastSpan pixel by pixel, on and across the screen's edges.

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "screen/mode13h.h"
#include "testutil/frame_check.h"
#include "testutil/machine_scope.h"

namespace {

using Pixels = std::vector<std::pair<int, int>>;  // (x, y)

// Every pixel of a frame that is not colour 0, in row order.
Pixels Drawn(const std::uint8_t* frame) {
  Pixels drawn;
  for (int i = 0; i < SCREEN_WIDTH * SCREEN_HEIGHT; ++i) {
    // The frame index is split into (x, y) by remainder and quotient: on the 320-wide screen,
    // index 1603 is (3, 5). Colour 0 counts as undrawn, so the tests must draw in another colour,
    // here 7, on a zeroed frame.
    if (frame[i] != 0) drawn.emplace_back(i % SCREEN_WIDTH, i / SCREEN_WIDTH);
  }
  return drawn;
}

Pixels Sorted(Pixels p) {
  // Expected pixels may be listed in the order the line is walked, while Drawn reports them by
  // row. Sorting by y and then x turns ShallowBackward's list into (0, 0), (1, 1), (2, 1), (3, 1).
  std::sort(p.begin(), p.end(),
            [](auto a, auto b) { return std::pair(a.second, a.first) < std::pair(b.second, b.first); });
  return p;
}

// Both ends are included, and from > to gives no pixels.
Pixels Row(int y, int from, int to) {
  Pixels p;
  for (int x = from; x <= to; ++x) p.emplace_back(x, y);
  return p;
}

Pixels Diagonal(int count) {
  Pixels p;
  for (int i = 0; i < count; ++i) p.emplace_back(i, i);
  return p;
}

struct LineCase {
  std::string name;
  int x1, y1, x2, y2;
  Pixels expected;
};

// The shorter axis has moved floor(i * minor / major) pixels after i steps from the first end. For
// TwoRuns, 4 across and 2 down, steps 0 to 4 give rows 0, 0, 1, 1, 2. Since the count starts at
// the first end, swapping the ends can change the pixels: compare ShallowForward with
// ShallowBackward.
const LineCase LINE_CASES[] = {
    {"Point", 5, 5, 5, 5, {{5, 5}}},
    {"ShallowForward", 0, 0, 3, 1, {{0, 0}, {1, 0}, {2, 0}, {3, 1}}},
    {"ShallowUpward", 0, 1, 3, 0, {{0, 1}, {1, 1}, {2, 1}, {3, 0}}},
    {"ShallowBackward", 3, 1, 0, 0, {{3, 1}, {2, 1}, {1, 1}, {0, 0}}},
    {"TwoRuns", 0, 0, 4, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
    {"Diagonal", 0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
    {"SteepForward", 0, 0, 1, 3, {{0, 0}, {0, 1}, {0, 2}, {1, 3}}},
    {"SteepBackward", 1, 3, 0, 0, {{1, 3}, {1, 2}, {1, 1}, {0, 0}}},
    {"RightToLeft", 10, 7, 5, 7, Row(7, 5, 10)},
    // Off the right edge the walk would carry on into row 102; it is cut instead.
    {"OffRightEdge", 315, 100, 325, 102, Row(100, 315, 319)},
    {"OffLeftEdge", -3, 5, 2, 5, Row(5, 0, 2)},
    {"OffLeftEdgeBackward", 2, 5, -3, 6, {{2, 5}, {1, 5}, {0, 5}}},
    {"ThroughTopEdge", 4, -2, 4, 2, {{4, 0}, {4, 1}, {4, 2}}},
    {"ThroughBottomEdge", 4, 198, 4, 202, {{4, 198}, {4, 199}}},
    {"OffScreenEntirely", -10, -10, -1, 300, {}},
    {"FarEndsAcrossTheScreen", -32000, -32000, 32000, 32000, Diagonal(200)},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LineCase.
void PrintTo(const LineCase& c, std::ostream* os) {
  *os << c.name << ": (" << c.x1 << ", " << c.y1 << ") to (" << c.x2 << ", " << c.y2 << ")";
}

class LineTest : public ::testing::TestWithParam<LineCase> {};

// Drawn into a buffer of exactly one surface, so a stray write lands outside it.
TEST_P(LineTest, Pixels) {
  const LineCase& c = GetParam();
  std::vector<std::uint8_t> surface(sizeof(ScreenSurface), 0);
  DrawLine(c.x1, c.y1, c.x2, c.y2, 7, surface.data());
  EXPECT_EQ(Drawn(surface.data()), Sorted(c.expected));
}

// The name becomes part of the test's name, so each must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(DrawLine, LineTest, ::testing::ValuesIn(LINE_CASES),
                         [](const auto& info) { return info.param.name; });

struct SpanCase {
  std::string name;
  int x1, x2, y;
  Pixels expected;
};

// The pixel at x1 is drawn and the one at x2 is left out, in either direction: 5 to 10 covers
// 5..9, but 10 to 5 covers 6..10. An x2 off the screen leaves out no visible pixel, so 3 to -5
// still reaches column 0.
const SpanCase SPAN_CASES[] = {
    {"Forward", 5, 10, 3, Row(3, 5, 9)},
    {"Backward", 10, 5, 3, Row(3, 6, 10)},
    {"Empty", 7, 7, 3, {}},
    {"OneLong", 7, 8, 3, {{7, 3}}},
    {"OffLeftEdge", -5, 3, 0, Row(0, 0, 2)},
    {"OffLeftEdgeBackward", 3, -5, 0, Row(0, 0, 3)},
    {"OffRightEdge", 316, 330, 199, Row(199, 316, 319)},
    {"OffRightEdgeBackward", 330, 316, 199, Row(199, 317, 319)},
    {"FarBothSides", -32000, 32000, 100, Row(100, 0, 319)},
    {"FarBothSidesBackward", 32000, -32000, 100, Row(100, 0, 319)},
    {"WhollyLeft", -10, -1, 50, {}},
    {"WhollyRight", 400, 320, 50, {}},
    {"RowAbove", 0, 100, -1, {}},
    {"RowBelow", 0, 100, 200, {}},
    {"RowFarBelow", -32000, 32000, 32000, {}},
};

void PrintTo(const SpanCase& c, std::ostream* os) {
  *os << c.name << ": row " << c.y << " from x " << c.x1 << " to " << c.x2;
}

class SpanTest : public ::testing::TestWithParam<SpanCase> {
 protected:
  // FastSpan is given no surface and the result is read from VgaScreen, so the machine has to
  // outlive the test body.
  testutil::GuardedMachine scope;
};

TEST_P(SpanTest, Pixels) {
  const SpanCase& c = GetParam();
  FastSpan(c.x1, c.x2, c.y, 7);
  EXPECT_EQ(Drawn(VgaScreen), Sorted(c.expected));
}

INSTANTIATE_TEST_SUITE_P(FastSpan, SpanTest, ::testing::ValuesIn(SPAN_CASES),
                         [](const auto& info) { return info.param.name; });

TEST(VideoModeTest, SetsTheModeAndVgaScreenIsTheFrame) {
  testutil::MachineScope scope;
  EXPECT_EQ(VgaScreen, VgaFrameSegment());
  // Non-zero pixels everywhere make the later check for an empty frame prove that setting the mode
  // cleared it.
  std::memset(VgaScreen, 9, sizeof(ScreenSurface));
  SetVideoMode(0x13);
  EXPECT_EQ(scope.Screen().mode, 0x13);
  EXPECT_EQ(Drawn(VgaScreen), Pixels{});
  SetVideoMode(0x03);
  EXPECT_EQ(scope.Screen().mode, 0x03);
}

}  // namespace
