// Both fill routines, and the benchmark's faster fills, against the plain
// model of their rules: every pixel of the frame and both columns of the edge
// table after each fill (of the fill's own table, where it keeps one), on the
// benchmark's stream, on spans of every length and on polygons that reach far
// off the screen. The routines made in a copy per processor level are checked
// in every copy this processor runs, not only the one the loader picks.

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "bench/copies.h"
#include "bench/fills.h"
#include "polygon/polygon.h"
#include "screen/mode13h.h"
#include "screen/span_stores.h"
#include "testutil/frame_check.h"
#include "testutil/reference_fill.h"
#include "testutil/stream.h"

namespace {

using testutil::SameFrame;

using FillFunction = void(const Vertex*, int, std::uint8_t);

struct Routine {
  std::string name;
  FillFunction* fill;
  model::SpanRule rule;
  const EdgeColumns* (*table)();  // the table the fill leaves, or none
};

void PrintTo(const Routine& r, std::ostream* os) { *os << r.name; }

const EdgeColumns* ProgramTable() { return &EdgeTable; }
const EdgeColumns* EdgeRunsTable() { return &bench::EdgeRunsTable(); }
const EdgeColumns* NoTable() { return nullptr; }

// Each routine once for each of its copies: "FillPolygonFast_AVX2".
std::vector<Routine> Routines() {
  struct Named {
    const char* routine;
    FillFunction* fill;
    model::SpanRule rule;
    const EdgeColumns* (*table)();
  };
  const Named named[] = {
      {"FillPolygon", FillPolygon, model::SpanRule::BothEnds, ProgramTable},
      {"FillPolygonFast", FillPolygonFast, model::SpanRule::LeaveOutSecond, ProgramTable},
      {"bench::FillEdgeRuns", bench::FillEdgeRuns, model::SpanRule::LeaveOutSecond, EdgeRunsTable},
      {"bench::FillDirectSpans", bench::FillDirectSpans, model::SpanRule::LeaveOutSecond, NoTable},
  };
  std::vector<Routine> routines;
  for (const Named& n : named) {
    std::string name = n.routine;
    if (name.rfind("bench::", 0) == 0) name.erase(0, 7);
    for (const auto& [level, fill] : bench::TypedCopies(n.routine, n.fill)) {
      std::string suffix;
      if (level != "one copy") {
        suffix = "_" + level;
        for (char& c : suffix) {
          if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        }
      }
      routines.push_back({name + suffix, fill, n.rule, n.table});
    }
  }
  return routines;
}

::testing::AssertionResult SameTable(const EdgeColumns* actual, const EdgeColumns& expected) {
  if (actual == nullptr) return ::testing::AssertionSuccess();
  for (int y = 0; y < SCREEN_HEIGHT; ++y) {
    if (actual->EdgeFirst[y] != expected.EdgeFirst[y] || actual->EdgeSecond[y] != expected.EdgeSecond[y]) {
      return ::testing::AssertionFailure()
             << "row " << y << ": expected " << expected.EdgeFirst[y] << " -> " << expected.EdgeSecond[y] << ", got "
             << actual->EdgeFirst[y] << " -> " << actual->EdgeSecond[y];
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

// Rectangles two rows high of every width from 0 to 320 at a few columns,
// so that every length class of the stores, and both ends of the row, are
// drawn; the bytes around each span must stay as they were.
TEST_P(ModelTest, EveryWidth) {
  for (const int left : {0, 1, 7, 33, 63}) {
    for (int width = 0; left + width <= SCREEN_WIDTH && !HasFatalFailure(); ++width) {
      const auto x1 = static_cast<std::int16_t>(left), x2 = static_cast<std::int16_t>(left + width);
      const auto y = static_cast<std::int16_t>(width % 197);
      const auto y2 = static_cast<std::int16_t>(y + 2);
      // The left edge first, so each row's span runs from x1 for `width` pixels.
      Check({{x1, y}, {x1, y2}, {x2, y2}, {x2, y}}, static_cast<std::uint8_t>(width),
            "width " + std::to_string(width) + " from " + std::to_string(left));
    }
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

// The copies above are found by their names in the symbol table; were that
// to fail, the tests would quietly check the loader's copy alone.
TEST(FillCopiesTest, EveryLevelThisProcessorRuns) {
  const auto copies = bench::CopiesOf("FillPolygonFast", reinterpret_cast<const void*>(FillPolygonFast));
  std::vector<std::string> levels;
  for (const bench::Copy& c : copies) levels.push_back(c.level);
#if VGAPOLY_LEVELS
  std::vector<std::string> expected;
  if (SPAN_STORES_RUNS_X86_64_V4) expected.push_back("AVX-512");
  if (SPAN_STORES_RUNS_X86_64_V3) expected.push_back("AVX2");
  expected.push_back("x86-64");
  EXPECT_EQ(levels, expected);
  EXPECT_EQ(bench::PickedLevel("FillPolygonFast", reinterpret_cast<const void*>(FillPolygonFast)), expected.front())
      << "the loader picks the widest";
  for (std::size_t i = 1; i < copies.size(); ++i) EXPECT_NE(copies[i].address, copies[i - 1].address);
#else
  EXPECT_EQ(levels, std::vector<std::string>{"one copy"});
  EXPECT_EQ(copies.front().address, reinterpret_cast<const void*>(FillPolygonFast));
#endif
}

INSTANTIATE_TEST_SUITE_P(Fills, ModelTest, ::testing::ValuesIn(Routines()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
