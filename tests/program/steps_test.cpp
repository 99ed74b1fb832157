// vgapoly-steps against the fills themselves, on polygons given as corners
// the way --corners gives them: after each edge the table its transcript
// holds is EdgeTable as ScanEdge leaves it, at the end the one
// FillPolygonFast leaves, every span is FillPolygonFast's, and every claim
// of every caption holds against what the routines did: ScanEdge's writes,
// read here from the routine itself, and FillPolygonFast's table and
// pixels. Each caption is shown whole on its screen, and the final grid has
// FillPolygonFast's pixels, cell for pixel.

#include "steps/steps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <map>
#include <ostream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "polygon/polygon.h"
#include "screen/mode13h.h"
#include "steps/text.h"
#include "tests/program/steps_run.h"
#include "testutil/machine_scope.h"

namespace {

using steps_test::Parse;
using steps_test::Told;

constexpr int CELL = 8;
constexpr int GRID_TOP = 16;

// What one ScanEdge call wrote, read from the routine: with every EdgeFirst
// taken, every row it reaches is written in EdgeSecond, which two fillings
// of different values show whatever the value written.
std::map<int, std::int16_t> WritesOf(const Vertex& a, const Vertex& b) {
  const EdgeColumns kept = EdgeTable;
  std::int16_t seen[2][SCREEN_HEIGHT];
  const std::int16_t fillings[2] = {0, 7};
  for (int f = 0; f < 2; ++f) {
    std::fill(std::begin(EdgeTable.EdgeFirst), std::end(EdgeTable.EdgeFirst), std::int16_t{1});
    std::fill(std::begin(EdgeTable.EdgeSecond), std::end(EdgeTable.EdgeSecond), fillings[f]);
    ScanEdge(a.x, a.y, b.x, b.y);
    std::copy(std::begin(EdgeTable.EdgeSecond), std::end(EdgeTable.EdgeSecond), seen[f]);
  }
  EdgeTable = kept;
  std::map<int, std::int16_t> writes;
  for (int y = 0; y < SCREEN_HEIGHT; ++y) {
    if (seen[0][y] != fillings[0] || seen[1][y] != fillings[1]) {
      writes[y] = seen[0][y] != fillings[0] ? seen[0][y] : seen[1][y];
    }
  }
  return writes;
}

void ClearTable() {
  std::fill(std::begin(EdgeTable.EdgeFirst), std::end(EdgeTable.EdgeFirst), EDGE_UNSET);
  std::fill(std::begin(EdgeTable.EdgeSecond), std::end(EdgeTable.EdgeSecond), EDGE_UNSET);
}

// Everything the routines did with a polygon: each edge's ends and writes,
// the table before and after each edge, and FillPolygonFast's table and frame.
struct Truth {
  std::vector<Vertex> v;
  std::vector<std::pair<Vertex, Vertex>> ends;
  std::vector<std::map<int, std::int16_t>> writes;
  std::vector<EdgeColumns> before, after;  // the table around each edge
  EdgeColumns filled;                      // as FillPolygonFast leaves it
  std::vector<std::uint8_t> frame;         // FillPolygonFast's pixels, colour COLOUR
  int top = 0;                             // the polygon's top row
};

Truth TruthOf(const Corners& c) {
  Truth t;
  t.v.assign(c.v, c.v + c.n);
  const int n = c.n;
  for (int e = 0; e < (n > 1 ? n : 1); ++e) t.ends.push_back({c.v[e], c.v[n > 1 ? (e + 1) % n : 0]});
  t.top = c.v[0].y;
  for (const Vertex& v : t.v) t.top = std::min<int>(t.top, v.y);
  testutil::MachineScope scope;
  ClearTable();
  for (const auto& [a, b] : t.ends) {
    t.writes.push_back(WritesOf(a, b));
    t.before.push_back(EdgeTable);
    ScanEdge(a.x, a.y, b.x, b.y);
    t.after.push_back(EdgeTable);
  }
  SetVideoMode(0x13);
  FillPolygonFast(c.v, c.n, steps_test::COLOUR);
  t.filled = EdgeTable;
  const pc::ScreenState screen = scope.Screen();
  t.frame.assign(screen.frame.begin(), screen.frame.end());
  return t;
}

int ToInt(const std::ssub_match& m) { return std::stoi(m.str()); }

// "row 3", "rows 3-5", "rows 1, 3-5 and 8" as the rows they name.
std::set<int> RowsNamed(std::string list) {
  std::set<int> rows;
  static const std::regex run(R"((\d+)(?:-(\d+))?)");
  for (auto it = std::sregex_iterator(list.begin(), list.end(), run); it != std::sregex_iterator(); ++it) {
    const int from = ToInt((*it)[1]);
    const int to = (*it)[2].matched ? ToInt((*it)[2]) : from;
    for (int y = from; y <= to; ++y) rows.insert(y);
  }
  return rows;
}

std::set<int> Numbers(const std::string& list) {
  std::set<int> numbers;
  static const std::regex number(R"(\d+)");
  for (auto it = std::sregex_iterator(list.begin(), list.end(), number); it != std::sregex_iterator(); ++it) {
    numbers.insert(std::stoi(it->str()));
  }
  return numbers;
}

// Every claim of an edge's caption against the edge's writes.
void CheckEdge(const Truth& t, int e, const std::string& caption) {
  static const std::regex edge(
      R"(edge (\d+): (?:(flat, it records nothing)|rows? (-?\d+)(?:-(\d+))?, off the screen: it records nothing|row (\d+), a (first|second) crossing|(first|second) crossings on rows (\d+)-(\d+)|rows (\d+)-(\d+): (\d+) first, (\d+) second)(?:; its -32000 on (rows? [-0-9, and]+) reads as EDGE_UNSET)?(?:; top row (-?\d+) is (?:(the top: none records it)|left to edges? ([0-9, and]+)))?)");
  std::smatch m;
  ASSERT_TRUE(std::regex_match(caption, m, edge)) << "a caption of claims unknown here: " << caption;
  EXPECT_EQ(ToInt(m[1]), e + 1) << caption;
  const auto& [a, b] = t.ends[e];
  const std::map<int, std::int16_t>& writes = t.writes[e];
  // The rows ScanEdge writes, by its contract, are what the routine wrote.
  const int top = std::min(a.y, b.y), bottom = std::max(a.y, b.y);
  std::set<int> covered;
  for (int y = std::max(top + 1, 0); a.y != b.y && y <= std::min(bottom, SCREEN_HEIGHT - 1); ++y) covered.insert(y);
  std::set<int> written;
  int firsts = 0;
  for (const auto& [y, column] : writes) {
    written.insert(y);
    firsts += t.before[e].EdgeFirst[y] == EDGE_UNSET;
  }
  ASSERT_EQ(written, covered) << caption;
  const int seconds = static_cast<int>(written.size()) - firsts;

  if (m[2].matched) {
    EXPECT_EQ(a.y, b.y) << caption;
  } else if (m[3].matched) {
    EXPECT_TRUE(written.empty()) << caption;
    EXPECT_EQ(ToInt(m[3]), top + 1) << caption;
    EXPECT_EQ(m[4].matched ? ToInt(m[4]) : ToInt(m[3]), bottom) << caption;
  } else if (m[5].matched) {
    EXPECT_EQ(written, std::set<int>{ToInt(m[5])}) << caption;
    EXPECT_EQ(m[6] == "first" ? firsts : seconds, 1) << caption;
  } else if (m[7].matched) {
    EXPECT_EQ(ToInt(m[8]), *written.begin()) << caption;
    EXPECT_EQ(ToInt(m[9]), *written.rbegin()) << caption;
    EXPECT_EQ(m[7] == "first" ? seconds : firsts, 0) << caption;
  } else {
    EXPECT_EQ(ToInt(m[10]), *written.begin()) << caption;
    EXPECT_EQ(ToInt(m[11]), *written.rbegin()) << caption;
    EXPECT_EQ(ToInt(m[12]), firsts) << caption;
    EXPECT_EQ(ToInt(m[13]), seconds) << caption;
  }
  std::set<int> unset;
  for (const auto& [y, column] : writes) {
    if (column == EDGE_UNSET) unset.insert(y);
  }
  EXPECT_EQ(m[14].matched ? RowsNamed(m[14]) : std::set<int>{}, unset) << caption;
  // The top row: said wherever it is on the screen, with the edges that record it.
  const bool top_on_screen = a.y != b.y && top >= 0 && top < SCREEN_HEIGHT;
  ASSERT_EQ(m[15].matched, top_on_screen) << caption;
  if (!top_on_screen) return;
  EXPECT_EQ(ToInt(m[15]), top) << caption;
  std::set<int> recording;
  for (int other = 0; other < static_cast<int>(t.writes.size()); ++other) {
    if (other != e && t.writes[other].contains(top)) recording.insert(other + 1);
  }
  if (m[16].matched) {
    EXPECT_TRUE(recording.empty()) << caption;
    EXPECT_EQ(top, t.top) << "none records only the polygon's top row: " << caption;
  } else {
    EXPECT_EQ(Numbers(m[17]), recording) << caption;
  }
}

void CheckTable(const Truth& t, const std::string& caption) {
  static const std::regex done(
      R"(EdgeTable done: (?:(no row has a crossing, so nothing is drawn)|row (\d+) alone has crossings|(\d+) rows with crossings, (\d+)-(\d+))(?:; row (-?\d+), the top, has none)?)");
  std::smatch m;
  ASSERT_TRUE(std::regex_match(caption, m, done)) << "a caption of claims unknown here: " << caption;
  std::vector<int> rows;
  for (int y = 0; y < SCREEN_HEIGHT; ++y) {
    if (t.filled.EdgeFirst[y] != EDGE_UNSET) rows.push_back(y);
  }
  if (m[1].matched) {
    EXPECT_TRUE(rows.empty()) << caption;
  } else if (m[2].matched) {
    EXPECT_EQ(rows, std::vector<int>{ToInt(m[2])}) << caption;
  } else {
    ASSERT_FALSE(rows.empty()) << caption;
    EXPECT_EQ(ToInt(m[3]), static_cast<int>(rows.size())) << caption;
    EXPECT_EQ(ToInt(m[4]), rows.front()) << caption;
    EXPECT_EQ(ToInt(m[5]), rows.back()) << caption;
  }
  const bool top_empty =
      !rows.empty() && t.top >= 0 && t.top < SCREEN_HEIGHT && t.filled.EdgeFirst[t.top] == EDGE_UNSET;
  EXPECT_EQ(m[6].matched, top_empty) << caption;
  if (m[6].matched) {
    EXPECT_EQ(ToInt(m[6]), t.top) << caption;
  }
}

// A span's caption against FillPolygonFast's table and pixels; returns its row.
int CheckRow(const Truth& t, const std::string& caption) {
  static const std::regex row(
      R"(row (\d+)(, off the grid)?: (?:one crossing in the table, (-?\d+)(?: \((?:another is|(\d+) others are) -32000\))?, taken as both ends|first (-?\d+), second (-?\d+))(, a span of length 0)?: FastSpan draws (?:nothing|(\d+)\.\.(\d+)((?:, leaves out the end at -?\d+)*)))");
  std::smatch m;
  EXPECT_TRUE(std::regex_match(caption, m, row)) << "a caption of claims unknown here: " << caption;
  if (m.empty()) return -1;
  const int y = ToInt(m[1]);
  EXPECT_EQ(m[2].matched, y >= GRID_ROWS) << caption;
  const EdgeColumns& scanned = t.after.back();  // before the fill's rows copy a lone crossing
  const bool one = scanned.EdgeSecond[y] == EDGE_UNSET;
  EXPECT_EQ(m[3].matched, one) << caption;
  const int first = t.filled.EdgeFirst[y], second = t.filled.EdgeSecond[y];
  if (one) {
    EXPECT_EQ(ToInt(m[3]), first) << caption;
    EXPECT_EQ(first, second) << caption;
    int unset = 0;
    for (const auto& writes : t.writes) unset += writes.contains(y) && writes.at(y) == EDGE_UNSET;
    int said = 0;
    if (caption.find("another is -32000") != std::string::npos) said = 1;
    if (m[4].matched) said = ToInt(m[4]);
    EXPECT_EQ(said, unset) << caption;
  } else {
    EXPECT_EQ(ToInt(m[5]), first) << caption;
    EXPECT_EQ(ToInt(m[6]), second) << caption;
  }
  std::vector<int> drawn;
  for (int x = 0; x < SCREEN_WIDTH; ++x) {
    if (t.frame[y * SCREEN_WIDTH + x] == steps_test::COLOUR) drawn.push_back(x);
  }
  EXPECT_EQ(m[7].matched, first == second && !one && drawn.empty()) << caption;
  if (!m[8].matched) {
    EXPECT_TRUE(drawn.empty()) << caption;
    return y;
  }
  EXPECT_FALSE(drawn.empty()) << caption;
  if (drawn.empty()) return y;
  EXPECT_EQ(ToInt(m[8]), drawn.front()) << caption;
  EXPECT_EQ(ToInt(m[9]), drawn.back()) << caption;
  EXPECT_EQ(drawn.back() - drawn.front() + 1, static_cast<int>(drawn.size())) << "one run: " << caption;
  std::set<int> left_out;
  for (int end : {first, second}) {
    if (end >= 0 && end < SCREEN_WIDTH && !std::binary_search(drawn.begin(), drawn.end(), end)) left_out.insert(end);
  }
  std::set<int> said;
  const std::string ends = m[10].str();
  static const std::regex at(R"(at (-?\d+))");
  for (auto it = std::sregex_iterator(ends.begin(), ends.end(), at); it != std::sregex_iterator(); ++it) {
    said.insert(std::stoi((*it)[1]));
  }
  EXPECT_EQ(said, left_out) << caption;
  return y;
}

void ExpectTable(const Told& told, const EdgeColumns& table, const std::vector<Vertex>& v, const std::string& step) {
  int top = v[0].y, bottom = v[0].y;
  for (const Vertex& c : v) {
    top = std::min<int>(top, c.y);
    bottom = std::max<int>(bottom, c.y);
  }
  top = std::max(top, 0);
  bottom = std::min(bottom, GRID_ROWS - 1);
  ASSERT_EQ(told.table.size(), static_cast<std::size_t>(std::max(bottom - top + 1, 0))) << step;
  for (const auto& [y, entries] : told.table) {
    ASSERT_GE(y, top) << step;
    ASSERT_LE(y, bottom) << step;
    EXPECT_EQ(entries.first, table.EdgeFirst[y]) << step << ", row " << y << ", EdgeFirst";
    EXPECT_EQ(entries.second, table.EdgeSecond[y]) << step << ", row " << y << ", EdgeSecond";
  }
}

struct Case {
  const char* name;
  const char* corners;  // as --corners takes them
  const char* quirk;    // what a caption must say where it happens
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name << ": " << c.corners; }

class StepsCornersTest : public ::testing::TestWithParam<Case> {};

// A key that is no key of the walk's at every wait: each step one wait, the
// walk to its end, then the closing text.
TEST_P(StepsCornersTest, EveryStepAndEveryClaimIsTheFillsOwn) {
  const Case& c = GetParam();
  Corners corners;
  ASSERT_EQ(ReadCorners(c.corners, corners), "");
  const Truth t = TruthOf(corners);
  const steps_test::Run run = steps_test::RunSteps(corners, {}, 'x');
  const std::vector<std::string> lines = steps_test::WalkLines(run.lines);
  const int edges = static_cast<int>(t.ends.size());
  ASSERT_GE(lines.size(), static_cast<std::size_t>(edges + 3));
  ASSERT_EQ(run.waits.size(), lines.size() + 1) << "the opening's wait, then one for each step";

  // The corners as given, then each edge with the table it leaves.
  std::string listed = "corners";
  for (const Vertex& v : t.v) listed += " (" + std::to_string(v.x) + "," + std::to_string(v.y) + ")";
  EXPECT_EQ(Parse(lines[0]).caption, listed + "; EdgeTable all EDGE_UNSET");
  for (int e = 0; e < edges; ++e) {
    const Told told = Parse(lines[1 + e]);
    CheckEdge(t, e, told.caption);
    ExpectTable(told, t.after[e], t.v, "edge " + std::to_string(e + 1));
  }
  CheckTable(t, Parse(lines[1 + edges]).caption);

  // Every span, in order, and nothing but FillPolygonFast's.
  std::vector<int> rows, spans;
  for (int y = 0; y < SCREEN_HEIGHT; ++y) {
    if (t.filled.EdgeFirst[y] != EDGE_UNSET) rows.push_back(y);
  }
  for (std::size_t i = 2 + edges; i + 1 < lines.size(); ++i) spans.push_back(CheckRow(t, Parse(lines[i]).caption));
  EXPECT_EQ(spans, rows);

  // The end: the table and the pixels FillPolygonFast leaves.
  const Told last = Parse(lines.back());
  int pixels = 0;
  for (std::uint8_t p : t.frame) pixels += p == steps_test::COLOUR;
  EXPECT_EQ(last.caption, "done: " + std::to_string(pixels) + " pixels in " + std::to_string(rows.size()) +
                              (rows.size() == 1 ? " span" : " spans") + ", just as FillPolygonFast draws them");
  ExpectTable(last, t.filled, t.v, "the end");
  const pc::ScreenState& end = run.waits.back();
  for (int y = 0; y < GRID_ROWS; ++y) {
    // A row of the table too wide for its cells stands over the grid's right end.
    int hidden = GRID_COLUMNS;
    for (const auto& [row, entries] : last.table) {
      const int width = static_cast<int>(steps::TableRow(row).size());
      if (row == y && width > 13) hidden = 40 - width - 1;
    }
    for (int x = 0; x < hidden; ++x) {
      const bool drawn = t.frame[y * SCREEN_WIDTH + x] == steps_test::COLOUR;
      const bool shown = end.frame[(GRID_TOP + y * CELL + 1) * SCREEN_WIDTH + x * CELL + 1] == YOUR_COLOUR;
      EXPECT_EQ(shown, drawn) << "cell (" << x << ", " << y << ")";
    }
  }

  // Each caption whole on the screen that holds it, and the quirk named.
  bool named = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string caption = Parse(lines[i]).caption;
    EXPECT_EQ(steps_test::CaptionShown(run.waits[i + 1], caption), caption) << "step " << i;
    named = named || lines[i].find(c.quirk) != std::string::npos;
  }
  EXPECT_TRUE(named) << "no caption says \"" << c.quirk << "\"";
}

const Case CASES[] = {
    {"FlatTop", "0,0 10,0 5,10", "row 0, the top, has none"},
    {"FlatBottom", "10,2 18,12 1,12", "edge 1: first crossings on rows 3-12; top row 2 is the top: none records it"},
    {"OneRow", "2,5 12,6 4,6", "EdgeTable done: row 6 alone has crossings"},
    {"BowTie", "0,0 10,10 10,0 0,10", "edge 4: second crossings on rows 1-10"},
    {"Concave", "0,0 6,2 0,4 3,2", "row 2: first 6, second 3"},
    {"OffTheGrid", "-4,-3 30,8 -6,24", "row 24, off the grid: first -6, second -6"},
    {"EdgeUnsetColumn", "-32000,0 -32000,1 5,1 5,0", "row 1: one crossing in the table, 5 (another is -32000)"},
    {"EdgeUnsetColumnReversed", "5,0 5,1 -32000,1 -32000,0", "one crossing in the table, 5 (another is -32000)"},
    {"EdgeUnsetCrossing", "3,2 -32000,8 10,8", "edge 1: first crossings on rows 3-8; its -32000 on row 8 reads"},
    {"EightCorners", "8,0 17,0 25,6 25,13 17,19 8,19 0,13 0,6",
     "corners (8,0) (17,0) (25,6) (25,13) (17,19) (8,19) (0,13) (0,6); EdgeTable all EDGE_UNSET"},
    {"EightFarCorners", "-32768,-32768 32767,-32768 32767,32767 -32768,32767 -32000,5 10,-32000 0,0 300,300",
     "edge 4: second crossings on rows 6-199; top row 5 is left to edges 2, 5, 7 and 8"},
    {"TopCorner", "3,15 21,3 2,0", "edge 2: first crossings on rows 1-3; top row 0 is the top: none records it"},
    {"LongNumbers", "0,0 319,10 340,19",
     "row 6: first 191, second 107: FastSpan draws 108..191, leaves out the end at 107"},
    {"LongCaption", "0,120 20,199 10,100", "top row 120 is left to edges 2 and 3"},
    {"LeftOutEnd", "10,10 19,19 0,19", "row 19: first 19, second 0: FastSpan draws 1..19, leaves out the end at 0"},
    {"ZeroLengthSpans", "0,0 1,3 0,3", "a span of length 0: FastSpan draws nothing"},
    {"OneCorner", "7,7", "EdgeTable done: no row has a crossing"},
};
INSTANTIATE_TEST_SUITE_P(Corners, StepsCornersTest, ::testing::ValuesIn(CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// --corners' words: what is read, and what is refused with its reason.
TEST(ReadCornersTest, ReadsCornersAndSaysWhatIsWrong) {
  struct Good {
    const char* text;
    std::vector<Vertex> corners;
  };
  const Good good[] = {
      {"7,7", {{7, 7}}},
      {"  0,0\t10,-3   +5,10 ", {{0, 0}, {10, -3}, {5, 10}}},
      {"-32768,32767 32767,-32768", {{-32768, 32767}, {32767, -32768}}},
      {"1,1 2,2 3,3 4,4 5,5 6,6 7,7 8,8", {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}}},
  };
  for (const Good& g : good) {
    Corners c;
    EXPECT_EQ(ReadCorners(g.text, c), "") << g.text;
    ASSERT_EQ(c.n, static_cast<int>(g.corners.size())) << g.text;
    for (int i = 0; i < c.n; ++i) {
      EXPECT_EQ(c.v[i].x, g.corners[i].x) << g.text;
      EXPECT_EQ(c.v[i].y, g.corners[i].y) << g.text;
    }
  }
  struct Bad {
    const char* text;
    const char* says;
  };
  const Bad bad[] = {
      {"", "no corners"},
      {"   ", "no corners"},
      {"1,2 3", "'3' is no corner"},
      {"1,2,3", "'1,2,3' is no corner"},
      {"1, 2", "'1,' is no corner"},
      {"x,1", "'x,1' is no corner"},
      {"1.5,2", "'1.5,2' is no corner"},
      {"+-1,2", "'+-1,2' is no corner"},
      {"-,2", "'-,2' is no corner"},
      {"32768,0", "'32768,0' lies outside the corners' range, -32768 to 32767"},
      {"0,-99999999999999999999", "lies outside the corners' range"},
      {"1,1 2,2 3,3 4,4 5,5 6,6 7,7 8,8 9,9", "9 corners, and a polygon has at most 8"},
  };
  for (const Bad& b : bad) {
    Corners c;
    const std::string said = ReadCorners(b.text, c);
    EXPECT_NE(said.find(b.says), std::string::npos) << "'" << b.text << "' gave: " << said;
    EXPECT_EQ(c.n, 0) << b.text;
  }
}

// A caption in rows: broken after spaces, never cut, each row within its width.
TEST(WrapCaptionTest, RowsHoldTheWholeCaption) {
  struct Case {
    std::string caption;
    int across;
    std::vector<std::string> rows;
  };
  const std::string forty(40, 'a');
  const Case cases[] = {
      {"", 40, {""}},
      {"short", 40, {"short"}},
      {forty, 40, {forty}},
      {"row 6: first 191, second 107: FastSpan draws 108..191, leaves out the end at 107",
       40,
       {"row 6: first 191, second 107: FastSpan ", "draws 108..191, leaves out the end at ", "107"}},
      {forty + "b c", 40, {forty, "b c"}},
      {"a " + forty, 40, {"a ", forty}},
      {std::string(90, 'x'), 40, {std::string(40, 'x'), std::string(40, 'x'), std::string(10, 'x')}},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> rows = steps::WrapCaption(c.caption, c.across);
    EXPECT_EQ(rows, c.rows) << c.caption;
    std::string whole;
    for (const std::string& row : rows) {
      EXPECT_LE(row.size(), static_cast<std::size_t>(c.across)) << c.caption;
      whole += row;
    }
    EXPECT_EQ(whole, c.caption);
  }
}

}  // namespace
