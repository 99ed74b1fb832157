// Both fill routines, and the benchmark's faster fills, against the plain
// model of their rules: every pixel of the frame and both columns of the edge
// table after each fill (of the fill's own table, where it keeps one), on the
// benchmark's stream and on polygons that reach far off the screen.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "bench/fills.h"
#include "polygon/polygon.h"
#include "screen/mode13h.h"
#include "testutil/frame_check.h"
#include "testutil/reference_fill.h"
#include "testutil/stream.h"

namespace {

using testutil::SameFrame;

struct Routine {
  const char* name;
  void (*fill)(const Vertex*, int, std::uint8_t);
  model::SpanRule rule;
  const EdgeColumns* (*table)();  // the table the fill leaves, or none
};

const EdgeColumns* ProgramTable() { return &EdgeTable; }
const EdgeColumns* EdgeRunsTable() { return &bench::EdgeRunsTable(); }
const EdgeColumns* NoTable() { return nullptr; }

const Routine ROUTINES[] = {
    {"FillPolygon", FillPolygon, model::SpanRule::BothEnds, ProgramTable},
    {"FillPolygonFast", FillPolygonFast, model::SpanRule::LeaveOutSecond, ProgramTable},
    {"FillEdgeRuns", bench::FillEdgeRuns, model::SpanRule::LeaveOutSecond, EdgeRunsTable},
    {"FillDirectSpans", bench::FillDirectSpans, model::SpanRule::LeaveOutSecond, NoTable},
};

::testing::AssertionResult SameTable(const EdgeColumns* actual, const EdgeColumns& expected) {
  if (actual == nullptr) return ::testing::AssertionSuccess();
  for (int y = 0; y < SCREEN_HEIGHT; ++y) {
    if (actual->EdgeFirst[y] != expected.EdgeFirst[y] || actual->EdgeSecond[y] != expected.EdgeSecond[y]) {
      return ::testing::AssertionFailure() << "row " << y << ": expected " << expected.EdgeFirst[y] << " -> "
                                           << expected.EdgeSecond[y] << ", got " << actual->EdgeFirst[y] << " -> "
                                           << actual->EdgeSecond[y];
    }
  }
  return ::testing::AssertionSuccess();
}

class ModelTest : public ::testing::TestWithParam<Routine> {
 protected:
  // Fills v with the routine and the model over the same frame; both must
  // leave the same pixels and the same table.
  void Check(const std::vector<Vertex>& v, std::uint8_t colour, const std::string& what) {
    const Routine& r = GetParam();
    std::vector<std::uint8_t> expected(VgaScreen, VgaScreen + sizeof(ScreenSurface));
    const int n = static_cast<int>(v.size());
    const EdgeColumns table = model::ReferenceFill(v.data(), n, colour, r.rule, expected.data());
    r.fill(v.data(), n, colour);
    EXPECT_TRUE(SameTable(r.table(), table)) << what;
    ASSERT_TRUE(SameFrame(expected.data(), VgaScreen)) << what;
  }

  testutil::GuardedMachine scope;
};

// A polygon that fills most rows, then one that fills a few: the table must
// not keep rows of the bigger fill that the smaller one leaves alone.
TEST_P(ModelTest, BenchmarkStream) {
  for (int i = 0; i < 3000 && !HasFatalFailure(); ++i) {
    const testutil::Triangle t = testutil::NextTriangle();
    Check(std::vector<Vertex>(std::begin(t.corner), std::end(t.corner)), t.colour, "triangle " + std::to_string(i));
  }
}

TEST_P(ModelTest, EdgeCases) {
  const std::vector<std::vector<Vertex>> cases = {
      {{0, 0}},  // n = 1: nothing, however large the last table was
      {{0, 0}, {319, 199}},
      {{0, 0}, {319, 0}, {319, 199}, {0, 199}},
      {{-32768, -32768}, {32767, 32767}, {-32768, 32767}},
      {{32767, -32768}, {-32768, 32767}, {32767, 32767}},
      {{-32768, 100}, {32767, 101}, {0, 50}},
      {{-32000, 0}, {-32000, 1}, {5, 1}, {5, 0}},
      {{5, 0}, {5, 1}, {-32000, 1}, {-32000, 0}},
      {{-32000, 10}, {-32000, 20}, {100, 20}},
      {{100, -50}, {400, 100}, {100, 250}, {-200, 100}},
      {{160, 199}, {170, 32767}, {150, 32767}},
      {{160, 0}, {170, -32768}, {150, -32768}},
      {{319, 5}, {320, 150}, {321, 5}},
      {{-1, 5}, {0, 150}, {-2, 5}},
      {{0, 0}, {6, 2}, {0, 4}, {3, 2}},
      {{0, 0}, {10, 4}, {20, 0}, {20, 8}, {0, 8}},
      {{50, 50}, {150, 150}, {150, 50}, {50, 150}},  // a bow tie crosses itself
      {{3, 7}, {3, 7}, {3, 7}},
      {{0, 0}, {-1, 3}},
      {{10, 10}, {20, 20}, {0, 20}},
  };
  // Each case once after a fill of the whole screen and once after another case.
  const std::vector<Vertex> whole = {{-10, -10}, {330, -10}, {330, 210}, {-10, 210}};
  for (std::size_t i = 0; i < cases.size(); ++i) {
    Check(whole, 1, "the whole screen");
    Check(cases[i], static_cast<std::uint8_t>(10 + i), "case " + std::to_string(i));
    Check(cases[(i + 1) % cases.size()], static_cast<std::uint8_t>(100 + i), "case " + std::to_string(i + 1));
  }
  // n = 0 reads vertex 0 and draws nothing.
  Check(whole, 1, "the whole screen");
  const Vertex lone{7, 7};
  const Routine& r = GetParam();
  std::vector<std::uint8_t> expected(VgaScreen, VgaScreen + sizeof(ScreenSurface));
  const EdgeColumns table = model::ReferenceFill(&lone, 0, 5, r.rule, expected.data());
  r.fill(&lone, 0, 5);
  EXPECT_TRUE(SameTable(r.table(), table)) << "n = 0";
  EXPECT_TRUE(SameFrame(expected.data(), VgaScreen)) << "n = 0";
}

INSTANTIATE_TEST_SUITE_P(Fills, ModelTest, ::testing::ValuesIn(ROUTINES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
