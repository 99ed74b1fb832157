// vgapoly-steps' code beside the walk: ScanEdge and FastSpan as the tree's
// own files have them, found by name, the line each step runs marked with
// the step's values beside it, the same walk told in either view.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "polygon/polygon.h"
#include "steps/sources.h"
#include "steps/steps.h"
#include "tests/program/steps_run.h"

namespace {

using steps_test::Bench;
using steps_test::Parse;

std::string FileOfTheTree(const std::string& path) {
  std::ifstream in(std::string(VGAPOLY_SOURCE_DIR) + "/" + path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string WithoutSpaces(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c != ' ' && c != '\n') out += c;
  }
  return out;
}

// The files the build embedded are the tree's, byte for byte, and the two
// routines are found in them where they are.
TEST(StepsSourcesTest, TheEmbeddedSourcesAreTheTreesOwn) {
  bool polygon = false, mode13h = false;
  for (const steps::SourceFile& file : steps::ProgramSources()) {
    EXPECT_EQ(file.text, FileOfTheTree(std::string(file.path))) << file.path;
    polygon = polygon || file.path == "polygon/polygon.cpp";
    mode13h = mode13h || file.path == "screen/mode13h.h";
  }
  EXPECT_TRUE(polygon && mode13h);
  struct Routine {
    const char* name;
    const char* path;
    const char* head;
  };
  for (const Routine& r :
       {Routine{"ScanEdge", "polygon/polygon.cpp", "void ScanEdge(int x1, int y1, int x2, int y2) {"},
        Routine{"FastSpan", "screen/mode13h.h", "void FastSpan(int x1, int x2, int y,"}}) {
    const steps::Definition found = steps::FindDefinition(steps::ProgramSources(), r.name);
    EXPECT_EQ(found.path, r.path);
    ASSERT_GE(found.lines.size(), 3u) << r.name;
    EXPECT_NE(found.lines.front().find(r.head), std::string_view::npos) << found.lines.front();
    EXPECT_EQ(found.lines.back(), "}");
  }
}

// A routine is found by its name wherever its file has it, whatever comes
// before; its declaration, its calls and the routines whose names start
// with its own are passed over.
TEST(FindDefinitionTest, FindsARoutineByItsName) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> lines;  // empty: not found
  };
  const Case cases[] = {
      {"Scan", "void Scan(int a);\nint x;\nvoid Scan(int a) {\n  a++;\n}\n", {"void Scan(int a) {", "  a++;", "}"}},
      {"Scan",
       "static void Scans(int a) {\n}\nvoid MyScan(int a) {\n}\nvoid Scan(int b) {\n  Scans(b);\n}\n",
       {"void Scan(int b) {", "  Scans(b);", "}"}},
      {"Scan",
       "  Scan(1);\n// void Scan() {\nvoid Scan(int a,\n          int b) {\n  if (a) {\n  }\n}\n",
       {"void Scan(int a,", "          int b) {", "  if (a) {", "  }", "}"}},
      {"Scan",
       "inline __attribute__((always_inline)) void Scan(int a) {  \n  return;\n}  \n",
       {"inline __attribute__((always_inline)) void Scan(int a) {", "  return;", "}"}},
      {"Scan", "void Scan(int a);\n", {}},
      {"Scan", "void Scan(int a) {\n  a++;\n", {}},
  };
  for (const Case& c : cases) {
    const steps::SourceFile files[] = {{"a.h", "int y;\n"}, {"b.cpp", c.text}};
    const steps::Definition found = steps::FindDefinition(files, c.name);
    EXPECT_EQ(std::vector<std::string>(found.lines.begin(), found.lines.end()), c.lines) << c.text;
    EXPECT_EQ(found.path, c.lines.empty() ? "" : "b.cpp") << c.text;
  }
}

struct CodeRun {
  WalkEnd end;
  std::vector<std::string> lines;
  std::vector<pc::ScreenState> waits;
};

// A walk of `v` with the keys given, one at each wait, then ended input.
CodeRun Walk(const std::vector<Vertex>& v, std::vector<int> keys) {
  Bench bench;
  bench.Script(std::move(keys));
  const WalkEnd end = WalkPolygon(v.data(), static_cast<int>(v.size()), steps_test::COLOUR, "polygon");
  return {end, bench.recorder.Lines(), bench.recorder.waits};
}

// The code's screen: the code area's rows, the one marked, and its values.
struct CodeScreen {
  std::vector<std::string> rows;  // columns 1..64 of rows 0..22
  std::string marked;             // the marked rows, put together
  std::string keys;               // row 24
};
CodeScreen ReadCode(const pc::ScreenState& screen) {
  CodeScreen code;
  EXPECT_EQ(screen.mode, pc::MODE_TEXT);
  for (int row = 0; row < 23; ++row) {
    const std::string text = steps_test::ScreenRow(screen, row);
    code.rows.push_back(text.substr(1, 64));
    if ((screen.text[row * pc::TEXT_COLUMNS + 1] >> 8) == 0x1F) code.marked += text.substr(0, 65);
  }
  code.keys = steps_test::ScreenRow(screen, 24);
  return code;
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

const std::vector<Vertex> TRIANGLE = {{10, 2}, {18, 12}, {1, 12}};

// C shows ScanEdge as its file has it, nothing marked before the first edge;
// Space steps on in the code: each row the edge writes marks the store it
// takes, with the edge's ends, its 8.8 slope and position, the row and the
// column beside the lines; a flat edge marks its return; the spans mark
// FastSpan's stores with the columns they drew. C again: the grid, as it is
// at that step without the code ever shown; and the walk is told the same.
TEST(StepsCodeTest, TheCodeShowsEachStepOnItsLine) {
  const CodeRun run = Walk(TRIANGLE, {'c', ' ', ' ', ' ', ' ', ' ', 'c', 'x'});
  const CodeRun grid = Walk(TRIANGLE, {' ', ' ', ' ', ' ', ' ', 'x'});
  ASSERT_GE(run.waits.size(), 8u);

  const CodeScreen start = ReadCode(run.waits[1]);
  std::string scan_edge;
  for (std::string_view line : steps::FindDefinition(steps::ProgramSources(), "ScanEdge").lines) scan_edge += line;
  std::string shown;
  for (const std::string& row : start.rows) shown += row;
  EXPECT_EQ(WithoutSpaces(shown), WithoutSpaces(scan_edge)) << "ScanEdge whole, and nothing else";
  EXPECT_EQ(start.marked, "");
  EXPECT_TRUE(Has(start.keys, "ScanEdge (polygon/polygon.cpp)")) << start.keys;

  // Edge 1, (10,2) to (18,12): slope 8 * 256 / 10, truncated; its last row 12.
  const CodeScreen edge = ReadCode(run.waits[2]);
  const steps_test::Told told = Parse(run.lines[1]);
  std::int16_t column = 0;
  for (const auto& [y, entries] : told.table) {
    if (y == 12) column = entries.first;
  }
  EXPECT_TRUE(Has(edge.marked, "EdgeTable.EdgeFirst[y] = column;")) << edge.marked;
  EXPECT_TRUE(Has(edge.marked, "EdgeFirst[12] = " + std::to_string(column))) << edge.marked;
  std::string all;
  for (const std::string& row : edge.rows) all += row + "\n";
  EXPECT_TRUE(Has(all, "(10,2)-(18,12)")) << all;
  EXPECT_TRUE(Has(all, "slope = 204 (0.797)")) << all;
  std::smatch x;
  ASSERT_TRUE(std::regex_search(all, x, std::regex(R"(y 12, x (\d+) \()"))) << all;
  EXPECT_EQ(std::stoi(x[1]) >> 8, column) << "the position shown floors to the column written";

  const CodeScreen flat = ReadCode(run.waits[3]);
  EXPECT_TRUE(Has(flat.marked, "if (y1 == y2) return;")) << flat.marked;
  EXPECT_TRUE(Has(flat.marked, "true: flat")) << flat.marked;

  const CodeScreen table = ReadCode(run.waits[5]);
  EXPECT_TRUE(Has(table.keys, "FastSpan (screen/mode13h.h)")) << table.keys;
  EXPECT_EQ(table.marked, "");
  const CodeScreen span = ReadCode(run.waits[6]);
  std::smatch drawn;
  ASSERT_TRUE(std::regex_search(run.lines[5], drawn, std::regex(R"(FastSpan draws (\d+\.\.\d+))"))) << run.lines[5];
  EXPECT_TRUE(Has(span.marked, "StoreSpan(")) << span.marked;
  EXPECT_TRUE(Has(span.marked, "columns " + drawn[1].str())) << span.marked;

  EXPECT_EQ(run.waits[7].mode, pc::MODE_13H);
  EXPECT_EQ(run.waits[7].frame, grid.waits[5].frame) << "C back: the grid as it stands at the step";
  EXPECT_EQ(run.lines, grid.lines) << "C tells nothing; the walk is told alike in both views";
  EXPECT_EQ(run.end, WALK_QUIT);
}

// The branches that leave early: an edge wholly off the screen marks its
// return, a span that leaves the screen marks FastSpanCut; and F from the
// code shows the fills, and comes back to the code.
TEST(StepsCodeTest, EarlyWaysOutAreMarked) {
  const std::vector<Vertex> v = {{-10, 250}, {30, 260}, {-5, 5}};
  std::vector<int> keys = {'c'};
  keys.insert(keys.end(), 6, 'x');
  keys.insert(keys.end(), {'f', 'x', 'x'});
  const CodeRun run = Walk(v, keys);
  ASSERT_GE(run.waits.size(), 11u);
  const CodeScreen off = ReadCode(run.waits[2]);
  EXPECT_TRUE(Has(off.marked, "if (top > bottom) return;")) << off.marked;
  EXPECT_TRUE(Has(off.marked, "true: no row on the screen")) << off.marked;
  // Row 6's span runs from a column left of the screen.
  const CodeScreen cut = ReadCode(run.waits[6]);
  EXPECT_TRUE(Has(run.lines[5], "row 6")) << run.lines[5];
  EXPECT_TRUE(Has(cut.marked, "return FastSpanCut(x1, x2, y, colour);")) << cut.marked;
  EXPECT_EQ(run.waits[7].mode, pc::MODE_TEXT);
  EXPECT_EQ(run.waits[8].mode, pc::MODE_13H) << "F: the fills";
  EXPECT_EQ(run.waits[9].mode, pc::MODE_TEXT) << "back to the code";
  EXPECT_EQ(run.waits[9].text, run.waits[7].text);
}

}  // namespace
