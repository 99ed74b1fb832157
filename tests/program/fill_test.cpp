// Both fill routines, and the benchmark's faster fills beside them, over one
// table of polygons, the off-screen cases, and the benchmark's triangle
// stream pinned by a frame digest.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "bench/fills.h"
#include "pc/machine.h"
#include "polygon/polygon.h"
#include "screen/mode13h.h"
#include "testutil/digest.h"
#include "testutil/frame_check.h"
#include "testutil/stream.h"

namespace {

using testutil::SameFrame;

// The program's two fills, and the benchmark's faster ones, which draw
// FillPolygonFast's pixels.
enum class Variant { Line, Fast, EdgeRuns, DirectSpans };

const Variant ALL_VARIANTS[] = {Variant::Line, Variant::Fast, Variant::EdgeRuns, Variant::DirectSpans};

void Fill(Variant variant, const std::vector<Vertex>& v, std::uint8_t colour) {
  const int n = static_cast<int>(v.size());
  switch (variant) {
    case Variant::Line: return FillPolygon(v.data(), n, colour);
    case Variant::Fast: return FillPolygonFast(v.data(), n, colour);
    case Variant::EdgeRuns: return bench::FillEdgeRuns(v.data(), n, colour);
    case Variant::DirectSpans: return bench::FillDirectSpans(v.data(), n, colour);
  }
}

// The edge table the variant leaves its crossings in, if it keeps one.
const EdgeColumns* TableOf(Variant variant) {
  switch (variant) {
    case Variant::Line:
    case Variant::Fast: return &EdgeTable;
    case Variant::EdgeRuns: return &bench::EdgeRunsTable();
    case Variant::DirectSpans: return nullptr;
  }
  return nullptr;
}

std::string NameOf(Variant variant) {
  switch (variant) {
    case Variant::Line: return "Line";
    case Variant::Fast: return "Fast";
    case Variant::EdgeRuns: return "EdgeRuns";
    case Variant::DirectSpans: return "DirectSpans";
  }
  return "";
}

// A row's span as the edge table holds it: from the first edge's crossing to
// the last one's.
struct Span {
  int y, first, second;
};

// What each variant draws of a span: DrawLine both ends, FastSpan (and the
// faster fills) all but the second end. Either way only columns 0..319 of the
// span's own row.
void DrawExpected(Variant variant, const Span& s, std::uint8_t colour, std::uint8_t* frame) {
  int lo = std::min(s.first, s.second);
  int hi = std::max(s.first, s.second);
  if (variant != Variant::Line) {
    if (s.first == s.second) return;
    if (s.second > s.first)
      --hi;
    else
      ++lo;
  }
  for (int x = std::max(lo, 0); x <= std::min(hi, SCREEN_WIDTH - 1); ++x) frame[s.y * SCREEN_WIDTH + x] = colour;
}

std::vector<Span> Rows(int from, int to, std::function<Span(int)> row) {
  std::vector<Span> spans;
  for (int y = from; y <= to; ++y) spans.push_back(row(y));
  return spans;
}

// Expects the table to hold these spans' crossings and EDGE_UNSET on every
// other row.
void ExpectTable(const EdgeColumns& table, const std::vector<Span>& spans) {
  std::vector<std::int16_t> first(SCREEN_HEIGHT, EDGE_UNSET), second(SCREEN_HEIGHT, EDGE_UNSET);
  for (const Span& s : spans) {
    first[s.y] = static_cast<std::int16_t>(s.first);
    second[s.y] = static_cast<std::int16_t>(s.second);
  }
  EXPECT_EQ(std::vector<std::int16_t>(std::begin(table.EdgeFirst), std::end(table.EdgeFirst)), first);
  EXPECT_EQ(std::vector<std::int16_t>(std::begin(table.EdgeSecond), std::end(table.EdgeSecond)), second);
}

struct FillCase {
  std::string name;
  std::vector<Vertex> vertices;
  std::vector<Span> spans;  // every row with a crossing; all others stay EDGE_UNSET
};

const FillCase FILL_CASES[] = {
    // The top vertex's row is never drawn.
    {"SmallTriangle",
     {{10, 10}, {20, 20}, {0, 20}},
     Rows(11, 20,
          [](int y) {
            return Span{y, y, 20 - y};
          })},
    {"FlatTop",
     {{0, 0}, {10, 0}, {5, 10}},
     {{1, 9, 0}, {2, 9, 1}, {3, 8, 1}, {4, 8, 2}, {5, 7, 2}, {6, 7, 3}, {7, 6, 3}, {8, 6, 4}, {9, 5, 4}, {10, 5, 5}}},
    // Slope 85, not 85.33: the corner (1, 3) is never reached.
    {"TruncatedSlope", {{0, 0}, {1, 3}, {0, 3}}, {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}}},
    {"Diamond",
     {{5, 0}, {9, 4}, {5, 8}, {1, 4}},
     {{1, 6, 4}, {2, 7, 3}, {3, 8, 2}, {4, 9, 1}, {5, 8, 2}, {6, 7, 3}, {7, 6, 4}, {8, 5, 5}}},
    // Reversed, the lower half's spans run the other way, so FastSpan drops their other end.
    {"DiamondReversed",
     {{1, 4}, {5, 8}, {9, 4}, {5, 0}},
     {{1, 6, 4}, {2, 7, 3}, {3, 8, 2}, {4, 9, 1}, {5, 2, 8}, {6, 3, 7}, {7, 4, 6}, {8, 5, 5}}},
    {"Concave", {{0, 0}, {6, 2}, {0, 4}, {3, 2}}, {{1, 3, 1}, {2, 6, 3}, {3, 3, 1}, {4, 0, 0}}},
    // Four edges cross rows 1 to 4: the first and the last in edge order win,
    // so the notch between the two peaks is filled over.
    {"ManyCrossings",
     {{0, 0}, {10, 4}, {20, 0}, {20, 8}, {0, 8}},
     {{1, 2, 0}, {2, 5, 0}, {3, 7, 0}, {4, 10, 0}, {5, 20, 0}, {6, 20, 0}, {7, 20, 0}, {8, 20, 0}}},
    {"SingleVertex", {{5, 5}}, {}},
    {"AllOnOneRow", {{0, 5}, {10, 5}, {20, 5}, {3, 5}}, {}},
    {"TwoVertices", {{0, 0}, {4, 4}}, {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}}},
    // A crossing at -32000 reads as empty, leaving row 1 a single crossing.
    {"UnsetCollision", {{-32000, 0}, {-32000, 1}, {5, 1}, {5, 0}}, {{1, 5, 5}}},
    {"UnsetCollisionReversed", {{5, 0}, {5, 1}, {-32000, 1}, {-32000, 0}}, {{1, 5, 5}}},
    // Crossings are floored while slopes truncate toward zero.
    {"FlooredCrossing", {{0, 0}, {-1, 2}}, {{1, -1, -1}, {2, -1, -1}}},
    {"TruncatedNegativeSlope", {{0, 0}, {-1, 3}}, {{1, -1, -1}, {2, -1, -1}, {3, -1, -1}}},
    {"AboveTheTop",
     {{10, -10}, {30, 10}, {-10, 10}},
     Rows(0, 10,
          [](int y) {
            return Span{y, y + 20, -y};
          })},
    {"BelowTheBottom",
     {{10, 189}, {30, 209}, {-10, 209}},
     Rows(190, 199,
          [](int y) {
            return Span{y, y - 179, 199 - y};
          })},
    // Differences of 60,000 and more: the edges must be walked in 32 bits.
    {"FarCornersHalfScreen",
     {{-30000, -30000}, {30000, 30000}, {-30000, 30000}},
     Rows(0, 199,
          [](int y) {
            return Span{y, y, -30000};
          })},
    // Slope 1/256 over 60,000 rows: x has crept to 30000/256 by row 0.
    {"FarCornersShallowSlope",
     {{0, -30000}, {300, 30000}, {0, 30000}},
     Rows(0, 199,
          [](int y) {
            return Span{y, 117, 0};
          })},
    {"FarCornersWholeScreen",
     {{-31999, -32000}, {32000, -32000}, {32000, 32000}, {-31999, 32000}},
     Rows(0, 199,
          [](int y) {
            return Span{y, 32000, -31999};
          })},
    // Steep edges wholly above the screen: nothing to walk, and nothing to overflow on the way.
    {"FarAboveTheScreen", {{-32000, -32000}, {32000, -31999}, {-32000, -31999}}, {}},
};

void PrintTo(const FillCase& c, std::ostream* os) {
  *os << c.name << ":";
  for (const Vertex& v : c.vertices) *os << " (" << v.x << ", " << v.y << ")";
}
void PrintTo(Variant v, std::ostream* os) { *os << NameOf(v); }

class FillTest : public ::testing::TestWithParam<std::tuple<Variant, FillCase>> {
 protected:
  testutil::GuardedMachine scope;
};

TEST_P(FillTest, Rows) {
  const auto& [variant, c] = GetParam();
  constexpr std::uint8_t COLOUR = 42;
  Fill(variant, c.vertices, COLOUR);

  std::vector<std::uint8_t> expected(sizeof(ScreenSurface), 0);
  for (const Span& s : c.spans) DrawExpected(variant, s, COLOUR, expected.data());
  if (const EdgeColumns* table = TableOf(variant)) ExpectTable(*table, c.spans);
  EXPECT_TRUE(SameFrame(expected.data(), VgaScreen));
}

INSTANTIATE_TEST_SUITE_P(Polygons, FillTest,
                         ::testing::Combine(::testing::ValuesIn(ALL_VARIANTS), ::testing::ValuesIn(FILL_CASES)),
                         [](const auto& info) {
                           return NameOf(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
                         });

// Every fill starts from a table of EDGE_UNSET, so entries written by
// anyone else are gone after it, on the rows it does not reach as well.
class CallerTableTest : public ::testing::TestWithParam<Variant> {};

TEST_P(CallerTableTest, OnlyTheFillsRowsRemain) {
  for (const FillCase& c : FILL_CASES) {
    pc::TheMachine().Reset();
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
      EdgeTable.EdgeFirst[y] = static_cast<std::int16_t>(y);
      EdgeTable.EdgeSecond[y] = static_cast<std::int16_t>(300 - y);
    }
    Fill(GetParam(), c.vertices, 42);
    SCOPED_TRACE(c.name);
    ExpectTable(EdgeTable, c.spans);
  }
}

INSTANTIATE_TEST_SUITE_P(Fills, CallerTableTest, ::testing::Values(Variant::Line, Variant::Fast),
                         [](const auto& info) { return NameOf(info.param); });

// A whole number of columns or rows moves every crossing by exactly that
// much, so a polygon hanging over an edge must draw what it draws on the
// screen, moved and cut at the edge: nothing folds into a neighbouring row.
struct Shift {
  std::string name;
  int dx, dy;
};

void PrintTo(const Shift& s, std::ostream* os) { *os << s.name << ": moved by (" << s.dx << ", " << s.dy << ")"; }

const Shift SHIFTS[] = {
    {"Left", -60, 0}, {"Right", 250, 0},    {"Up", 0, -70},
    {"Down", 0, 120}, {"UpLeft", -45, -50}, {"DownRight", 230, 100},
};

class OffScreenTest : public ::testing::TestWithParam<std::tuple<Variant, Shift>> {
 protected:
  testutil::GuardedMachine scope;
};

TEST_P(OffScreenTest, CutAtTheEdge) {
  const auto& [variant, shift] = GetParam();
  const std::vector<Vertex> shape = {{40, 20}, {120, 60}, {70, 90}, {100, 150}, {10, 110}};

  Fill(variant, shape, 42);
  std::vector<std::uint8_t> on_screen(VgaScreen, VgaScreen + sizeof(ScreenSurface));
  std::vector<std::uint8_t> expected(sizeof(ScreenSurface), 0);
  for (int y = 0; y < SCREEN_HEIGHT; ++y) {
    for (int x = 0; x < SCREEN_WIDTH; ++x) {
      const int to_x = x + shift.dx, to_y = y + shift.dy;
      if (to_x >= 0 && to_x < SCREEN_WIDTH && to_y >= 0 && to_y < SCREEN_HEIGHT) {
        expected[to_y * SCREEN_WIDTH + to_x] = on_screen[y * SCREEN_WIDTH + x];
      }
    }
  }

  std::vector<Vertex> moved = shape;
  for (Vertex& v : moved) {
    v.x = static_cast<std::int16_t>(v.x + shift.dx);
    v.y = static_cast<std::int16_t>(v.y + shift.dy);
  }
  std::memset(VgaScreen, 0, sizeof(ScreenSurface));
  Fill(variant, moved, 42);
  EXPECT_TRUE(SameFrame(expected.data(), VgaScreen));
}

INSTANTIATE_TEST_SUITE_P(Polygons, OffScreenTest,
                         ::testing::Combine(::testing::ValuesIn(ALL_VARIANTS), ::testing::ValuesIn(SHIFTS)),
                         [](const auto& info) {
                           return NameOf(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
                         });

// The frame after the benchmark's first 1000 triangles, pinned once the
// table above had the routines right; the faster fills draw FillPolygonFast's.
TEST(TriangleStreamTest, ThousandTrianglesDigest) {
  for (Variant variant : ALL_VARIANTS) {
    pc::TheMachine().Reset();
    for (int i = 0; i < 1000; ++i) {
      const testutil::Triangle t = testutil::NextTriangle();
      Fill(variant, std::vector<Vertex>(std::begin(t.corner), std::end(t.corner)), t.colour);
    }
    const std::uint64_t digest = testutil::FrameDigest(VgaScreen);
    if (variant == Variant::Line) {
      EXPECT_EQ(digest, 3870335917906376021u) << "FillPolygon";
    } else {
      EXPECT_EQ(digest, 6335623601437737481u) << NameOf(variant);
    }
  }
}

}  // namespace
