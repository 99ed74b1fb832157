// vgapoly-steps against the fills themselves: on a table of small polygons,
// the table its transcript holds after each edge is EdgeTable as ScanEdge
// leaves it, the table at the end is the one FillPolygonFast leaves, and its
// final grid has FillPolygonFast's pixels, cell for pixel. Then its keys.

#include "steps/steps.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <ostream>
#include <regex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pc/machine.h"
#include "pc/status_port.h"
#include "polygon/polygon.h"
#include "screen/mode13h.h"
#include "testutil/machine_scope.h"

namespace {

constexpr std::uint8_t COLOUR = 40;  // bright in the default palette, and no colour of the view's own
constexpr int CELL = 8;
constexpr int GRID_TOP = 16;

// Lines of the console, and the screen at each key wait; each wait may push
// the next key.
class Recorder : public pc::Host {
 public:
  void Console(std::string_view cp437) override { text += cp437; }
  void KeyWait(const pc::ScreenState& screen) override {
    waits.push_back(screen);
    if (on_wait) on_wait();
  }
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
      lines.push_back(text.substr(start, end - start));
    }
    return lines;
  }
  std::string text;
  std::vector<pc::ScreenState> waits;
  std::function<void()> on_wait;
};

// A step's line: its caption, then " y|first second" for each row the polygon covers.
struct Told {
  std::string caption;
  std::map<int, std::pair<std::int16_t, std::int16_t>> table;
};

std::int16_t EntryValue(const std::string& s) {
  return s == "-" ? EDGE_UNSET : static_cast<std::int16_t>(std::stoi(s));
}

Told Parse(const std::string& line) {
  static const std::regex row(R"( *(\d+)\| *(\S+) +(\S+))");
  Told told;
  auto begin = std::sregex_iterator(line.begin(), line.end(), row);
  told.caption = begin == std::sregex_iterator() ? line : line.substr(0, begin->position());
  for (auto it = begin; it != std::sregex_iterator(); ++it) {
    told.table[std::stoi((*it)[1])] = {EntryValue((*it)[2]), EntryValue((*it)[3])};
  }
  return told;
}

struct Polygon {
  const char* name;
  std::vector<Vertex> v;
  const char* quirk;  // what a caption must say where it happens
};

void PrintTo(const Polygon& p, std::ostream* os) {
  *os << p.name << ":";
  for (const Vertex& v : p.v) *os << " (" << v.x << ", " << v.y << ")";
}

class StepsTest : public ::testing::TestWithParam<Polygon> {};

// The rows a polygon covers on the grid, from its top corner to its bottom one.
std::pair<int, int> Covered(const std::vector<Vertex>& v) {
  int top = v[0].y, bottom = v[0].y;
  for (const Vertex& c : v) {
    top = std::min<int>(top, c.y);
    bottom = std::max<int>(bottom, c.y);
  }
  return {std::max(top, 0), std::min(bottom, GRID_ROWS - 1)};
}

void ExpectTable(const Told& told, const EdgeColumns& table, const std::vector<Vertex>& v, const std::string& step) {
  const auto [top, bottom] = Covered(v);
  ASSERT_EQ(told.table.size(), static_cast<std::size_t>(bottom - top + 1)) << step;
  for (const auto& [y, entries] : told.table) {
    ASSERT_GE(y, top) << step;
    ASSERT_LE(y, bottom) << step;
    EXPECT_EQ(entries.first, table.EdgeFirst[y]) << step << ", row " << y << ", EdgeFirst";
    EXPECT_EQ(entries.second, table.EdgeSecond[y]) << step << ", row " << y << ", EdgeSecond";
  }
}

// Ended input: the walk goes to its end at the first key and ends at the second.
TEST_P(StepsTest, TheWalkAgreesWithTheFill) {
  const Polygon& p = GetParam();
  const int n = static_cast<int>(p.v.size());
  const int edges = n > 1 ? n : 1;
  Recorder recorder;
  testutil::MachineScope scope(&recorder);
  scope.machine.EndInput();
  SetVideoMode(0x13);
  EXPECT_EQ(WalkPolygon(p.v.data(), n, COLOUR, "polygon"), WALK_QUIT);

  const std::vector<std::string> lines = recorder.Lines();
  // The corners, each edge, the table done, each row with a crossing, the end.
  ASSERT_GE(lines.size(), static_cast<std::size_t>(edges + 3));
  ASSERT_EQ(recorder.waits.size(), 2u) << "a wait at the start and one at the end";
  EXPECT_NE(Parse(lines[0]).caption.find("EDGE_UNSET"), std::string::npos) << lines[0];

  // After each edge: the table ScanEdge makes of the edges so far.
  std::fill(std::begin(EdgeTable.EdgeFirst), std::end(EdgeTable.EdgeFirst), EDGE_UNSET);
  std::fill(std::begin(EdgeTable.EdgeSecond), std::end(EdgeTable.EdgeSecond), EDGE_UNSET);
  for (int e = 0; e < edges; ++e) {
    const Vertex& a = p.v[e];
    const Vertex& b = p.v[n > 1 ? (e + 1) % n : 0];
    ScanEdge(a.x, a.y, b.x, b.y);
    const Told told = Parse(lines[1 + e]);
    EXPECT_EQ(told.caption.rfind("edge " + std::to_string(e + 1) + ":", 0), 0u) << lines[1 + e];
    ExpectTable(told, EdgeTable, p.v, "edge " + std::to_string(e + 1));
  }

  // At the end: the table, and the pixels, FillPolygonFast leaves.
  SetVideoMode(0x13);
  FillPolygonFast(p.v.data(), n, COLOUR);
  const pc::ScreenState fill = scope.Screen();
  const Told last = Parse(lines.back());
  EXPECT_EQ(last.caption.rfind("done: ", 0), 0u) << lines.back();
  EXPECT_NE(last.caption.find("just as FillPolygonFast draws them"), std::string::npos) << lines.back();
  ExpectTable(last, EdgeTable, p.v, "the end");
  const pc::ScreenState& end = recorder.waits.back();
  for (int y = 0; y < GRID_ROWS; ++y) {
    for (int x = 0; x < GRID_COLUMNS; ++x) {
      const bool drawn = fill.frame[y * SCREEN_WIDTH + x] == COLOUR;
      const bool shown = end.frame[(GRID_TOP + y * CELL + 1) * SCREEN_WIDTH + x * CELL + 1] == COLOUR;
      EXPECT_EQ(shown, drawn) << "cell (" << x << ", " << y << ")";
    }
  }

  // Every caption reads whole on its two rows, broken between words (the
  // last cell of the second is left free); the quirk is named.
  bool named = false;
  for (const std::string& line : lines) {
    const Told told = Parse(line);
    const std::string caption = told.caption.substr(0, told.caption.find_last_not_of(' ') + 1);
    const std::size_t space = caption.size() <= 40 ? caption.size() : caption.rfind(' ', 39);
    ASSERT_NE(space, std::string::npos) << line;
    EXPECT_LE(caption.size() - std::min(space + 1, caption.size()), 39u) << "no room on the second row: " << line;
    named = named || told.caption.find(p.quirk) != std::string::npos;
  }
  EXPECT_TRUE(named) << "no caption says \"" << p.quirk << "\":\n" << recorder.text;
}

const Polygon POLYGONS[] = {
    {"FlatTop", {{0, 0}, {10, 0}, {5, 10}}, "row 0, the top, has none"},
    {"FlatBottom", {{10, 2}, {18, 12}, {1, 12}}, "top row 2 is left to its neighbours"},
    {"LeftOutEnd",
     {{10, 10}, {19, 19}, {0, 19}},
     "row 19: first 19, second 0: FastSpan draws 1..19, leaves out the end at 0"},
    {"SingleRow", {{2, 5}, {12, 6}, {4, 6}}, "row 6 alone has crossings"},
    {"ZeroLengthSpans", {{0, 0}, {1, 3}, {0, 3}}, "a span of length 0: FastSpan draws nothing"},
    {"Concave", {{0, 0}, {6, 2}, {0, 4}, {3, 2}}, "row 2: first 6, second 3"},
    {"EdgeUnsetColumn", {{-32000, 0}, {-32000, 1}, {5, 1}, {5, 0}}, "row 1: one crossing only, 5"},
    {"EdgeUnsetColumnReversed", {{5, 0}, {5, 1}, {-32000, 1}, {-32000, 0}}, "row 1: one crossing only, 5"},
    {"PartlyOffTheGrid", {{-4, -3}, {30, 8}, {-6, 24}}, "row 24, off the grid: first -6, second -6"},
    {"OneCorner", {{7, 7}}, "EdgeTable done: no row has a crossing"},
};
INSTANTIATE_TEST_SUITE_P(Polygons, StepsTest, ::testing::ValuesIn(POLYGONS),
                         [](const auto& info) { return std::string(info.param.name); });

// Runs a walk of the flat-bottomed triangle with the keys given, one at each
// wait, then ended input; the clock moves on one scan line at every read of
// the status port, so the edges' rows appear in the frames they take.
constexpr double FRAME_LINES = 449;

struct ScriptedWalk {
  ScriptedWalk() {
    clock.monotonic = [this] { return ++line / FRAME_LINES / pc::REFRESH_HZ; };
    SetVideoMode(0x13);
  }
  WalkEnd Run() {
    static const Vertex v[] = {{10, 2}, {18, 12}, {1, 12}};
    return WalkPolygon(v, 3, COLOUR, "polygon");
  }
  Recorder recorder;
  testutil::ScriptedClock clock;
  double line = 0;  // scan lines so far
  testutil::MachineScope scope{&recorder, &clock};
};

struct Scripted {
  WalkEnd end;
  std::vector<std::string> lines;
  std::vector<pc::ScreenState> waits;
};
Scripted Walk(std::vector<std::uint8_t> keys) {
  ScriptedWalk walk;
  std::size_t next = 0;
  walk.recorder.on_wait = [&] {
    if (next < keys.size()) {
      walk.scope.machine.PushKey(keys[next++]);
    } else {
      walk.scope.machine.EndInput();
    }
  };
  const WalkEnd end = walk.Run();
  return {end, walk.recorder.Lines(), walk.recorder.waits};
}

// Space is one step, one line, one wait; any other key but the named ones
// is a step too; F shows both fills and comes back to the very screen it
// left; at the end the next key ends the walk.
TEST(StepsKeysTest, EachKeyDoesWhatTheScreenSays) {
  const Scripted stepped = Walk({' ', ' ', 'x'});
  EXPECT_EQ(stepped.end, WALK_QUIT);
  ASSERT_GE(stepped.lines.size(), 4u);
  EXPECT_EQ(stepped.lines[1].rfind("edge 1:", 0), 0u) << stepped.lines[1];
  EXPECT_EQ(stepped.lines[2].rfind("edge 2:", 0), 0u) << stepped.lines[2];
  EXPECT_EQ(stepped.lines[3].rfind("edge 3:", 0), 0u) << stepped.lines[3];

  // Enter: the rest in one go, the same lines as step by step.
  const Scripted entered = Walk({'\r'});
  const Scripted alone = Walk({' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '});
  EXPECT_EQ(entered.lines, alone.lines);
  EXPECT_EQ(entered.waits.size(), 2u);
  EXPECT_EQ(entered.waits.back().frame, alone.waits.back().frame);

  // F, then back: one line more, the screen as it was before.
  const Scripted compared = Walk({' ', 'f', ' '});
  ASSERT_GE(compared.waits.size(), 4u);
  EXPECT_EQ(compared.lines[2].rfind("FillPolygon: ", 0), 0u) << compared.lines[2];
  EXPECT_NE(compared.waits[2].frame, compared.waits[1].frame) << "F shows the fills";
  EXPECT_EQ(compared.waits[3].frame, compared.waits[1].frame) << "a key comes back to the walk";
  EXPECT_EQ(compared.lines[3].rfind("edge 2:", 0), 0u) << compared.lines[3];

  EXPECT_EQ(Walk({' ', 'n'}).end, WALK_NEW);
  EXPECT_EQ(Walk({' ', 'N'}).end, WALK_NEW);
  EXPECT_EQ(Walk({' ', 'f', 'n'}).end, WALK_NEW);
  const Scripted escaped = Walk({' ', 27});
  EXPECT_EQ(escaped.end, WALK_QUIT);
  EXPECT_EQ(escaped.lines.size(), 2u) << "Escape takes no step";
}

// While an edge's rows appear one by one, a key shows them all at once and
// is the next step's: the walk does not wait out the frames.
TEST(StepsKeysTest, AKeyCutsAnEdgeShort) {
  const Scripted slow = Walk({' ', ' '});
  ScriptedWalk walk;
  double waited_at = -1;
  // Typed ahead at the first wait: the first Space starts edge 1, the second
  // cuts its rows short and takes edge 2 (a flat one), Escape quits.
  walk.recorder.on_wait = [&] {
    if (waited_at >= 0) return;
    waited_at = walk.line;
    for (std::uint8_t key : {' ', ' ', '\x1b'}) walk.scope.machine.PushKey(key);
  };
  EXPECT_EQ(walk.Run(), WALK_QUIT);
  ASSERT_EQ(walk.recorder.waits.size(), 3u) << "each key is read at a wait of its own";
  // Edge 1's ten rows at three frames each, had they not been cut short.
  EXPECT_LT(walk.line - waited_at, FRAME_LINES);
  const std::vector<std::string> lines = walk.recorder.Lines();
  ASSERT_EQ(lines.size(), 3u);
  ASSERT_GE(slow.lines.size(), 3u);
  EXPECT_EQ(lines[1], slow.lines[1]);
  EXPECT_EQ(lines[2], slow.lines[2]);
  ASSERT_GE(slow.waits.size(), 3u);
  EXPECT_EQ(walk.scope.Screen().frame, slow.waits[2].frame);
}

// The command: its opening text, the demo's first triangle walked to its
// end, the closing text, all on ended input.
TEST(StepsMainTest, EndedInputWalksTheFirstTriangle) {
  Recorder recorder;
  testutil::MachineScope scope(&recorder);
  scope.machine.EndInput();
  StepsMain();
  const std::vector<std::string> lines = recorder.Lines();
  ASSERT_GE(lines.size(), 10u);
  EXPECT_EQ(lines[0].rfind("vgapoly-steps: ", 0), 0u);
  EXPECT_EQ(recorder.waits.size(), 3u) << "the opening, the walk's start, its end";
  EXPECT_EQ(recorder.waits[0].mode, pc::MODE_TEXT);
  EXPECT_EQ(recorder.waits[1].mode, pc::MODE_13H);
  int done = 0;
  for (const std::string& line : lines) done += line.rfind("done: ", 0) == 0;
  EXPECT_EQ(done, 1);
  EXPECT_EQ(lines.back(), "The demo itself is vgapoly.");
  EXPECT_NE(recorder.text.find("for 1 polygon:"), std::string::npos);
  EXPECT_EQ(scope.Screen().mode, pc::MODE_TEXT);
}

}  // namespace
