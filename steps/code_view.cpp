#include "steps/code_view.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "steps/sources.h"
#include "steps/text.h"

namespace steps {

namespace {

// The code's rows: the mark in column 0, the code from column 1 to just
// before the table's pointer, one cell between.
constexpr int CODE_LEFT = 1;
constexpr int CODE_WIDTH = CODE_POINTER_COLUMN - 1 - CODE_LEFT;
constexpr int CODE_ROWS = KEYS_ROW - 1;  // a caption of more than its one row takes the last
constexpr std::uint8_t CODE_MARKED_VALUES = (CODE_MARKED & 0xF0) | (CODE_VALUES & 0x0F);
static_assert(CODE_WIDTH == 64);

std::string N(long long value) { return std::to_string(value); }

// An 8.8 fixed-point value, and what it stands for.
std::string Fixed(long long value) {
  char text[48];
  std::snprintf(text, sizeof text, "%lld (%.3f)", value, static_cast<double>(value) / 256);
  return text;
}

std::string Corner(const Vertex& v) {
  char text[24];
  std::snprintf(text, sizeof text, "(%d,%d)", v.x, v.y);
  return text;
}

const Definition& Defined(const char* routine) {
  static const Definition scan_edge = FindDefinition(ProgramSources(), "ScanEdge");
  static const Definition fast_span = FindDefinition(ProgramSources(), "FastSpan");
  return std::string_view(routine) == "ScanEdge" ? scan_edge : fast_span;
}

// The routine's lines, marked and given values where a line holds a marker:
// the first line that holds it, in the order the markers are given.
class Lines {
 public:
  explicit Lines(CodeShown& shown) : shown_(shown) {}
  void Values(std::string_view marker, const std::string& values) {
    if (CodeLine* line = Find(marker)) line->values = values;
  }
  void Mark(std::string_view marker) {
    if (CodeLine* line = Find(marker)) line->marked = true;
  }

 private:
  CodeLine* Find(std::string_view marker) {
    for (CodeLine& line : shown_.lines) {
      if (line.code.find(marker) != std::string_view::npos) return &line;
    }
    return nullptr;
  }
  CodeShown& shown_;
};

// Whether edge `edge`'s write on row y went to EdgeFirst: it does where no
// edge before it wrote there, but for a crossing of -32000, which reads as
// EDGE_UNSET, so the next one writes EdgeFirst again.
bool WentFirst(const Walk& w, int edge, int y) {
  for (int e = 0; e < edge; ++e) {
    if (w.writes[e].Wrote(y) && w.writes[e].column[y] != EDGE_UNSET) return false;
  }
  return true;
}

// ScanEdge for the edge just scanned, at the row shown so far.
void ScanEdgeValues(const Walk& w, Lines& lines) {
  const int edge = w.edges_done - 1;
  Vertex a, b;
  EdgeEnds(w.shape, edge, a, b);
  lines.Values("ScanEdge(", Corner(a) + "-" + Corner(b));
  if (a.y == b.y) {
    lines.Values("if (y1 == y2)", "true: flat");
    lines.Mark("if (y1 == y2)");
    return;
  }
  lines.Values("if (y1 == y2)", "false");
  lines.Values("if (y2 < y1)", b.y < a.y ? "true: swapped" : "false");
  const Vertex upper = b.y < a.y ? b : a, lower = b.y < a.y ? a : b;
  // As ScanEdge works them out, in the same 32-bit arithmetic.
  const std::int32_t slope = ((lower.x - upper.x) * 256) / (lower.y - upper.y);
  const int top = std::max(upper.y + 1, 0);
  const int bottom = std::min<int>(lower.y, SCREEN_HEIGHT - 1);
  const auto x_at = [&](int y) { return upper.x * 256LL + static_cast<long long>(y - upper.y) * slope; };
  lines.Values("slope =", "slope = " + Fixed(slope));
  lines.Values("top =", "= " + N(top));
  lines.Values("bottom =", "= " + N(bottom));
  if (top > bottom) {
    lines.Values("if (top > bottom)", "true: no row on the screen");
    lines.Mark("if (top > bottom)");
    return;
  }
  lines.Values("if (top > bottom)", "false");
  const int y = w.edge_row;
  if (y < 0) return;
  lines.Values("for (int y", "y " + N(y) + ", x " + Fixed(x_at(y)));
  const bool first = WentFirst(w, edge, y);
  const char* store = first ? "EdgeFirst[y] = column" : "EdgeSecond[y] = column";
  lines.Values(store, std::string(first ? "EdgeFirst[" : "EdgeSecond[") + N(y) + "] = " + N(w.writes[edge].column[y]));
  lines.Mark(store);
}

// FastSpan for the latest span.
void FastSpanValues(const Walk& w, Lines& lines) {
  const Span& s = w.span;
  lines.Values("FastSpan(", "x1 = " + N(s.first) + ", x2 = " + N(s.second) + ", y = " + N(s.y));
  lines.Values("(y) >= SCREEN_HEIGHT", "false");
  const std::string drawn = s.to < s.from ? "nothing" : "columns " + N(s.from) + ".." + N(s.to);
  // The test FastSpan makes of whether the span lies on the screen.
  const bool cut =
      static_cast<unsigned>(s.first) >= SCREEN_WIDTH || static_cast<unsigned>(s.second) + 1u > SCREEN_WIDTH + 1u;
  if (cut) {
    lines.Values("static_cast<unsigned>(x1) >=", "true: it leaves the screen");
    lines.Values("return FastSpanCut(", drawn);
    lines.Mark("return FastSpanCut(");
    return;
  }
  lines.Values("static_cast<unsigned>(x1) >=", "false");
  const int start = std::min(s.first, s.second + 1), n = std::abs(s.second - s.first);
  lines.Values("int start =", "= " + N(start));
  lines.Values("int n =", "= " + N(n));
  lines.Values("StoreSpan(", n == 0 ? "nothing: n is 0" : drawn);
  lines.Mark("StoreSpan(");
}

// One row of the screen: a piece of a line, and the values at its end.
struct Row {
  std::string code;
  std::string values;
  int values_column = 0;
  bool marked = false;
};

// A line in rows of the code's width, broken after a space where one lets
// the row hold its words, the rows after the first indented past the line's
// own indentation; its values after it where they fit, else on a row of
// their own under it.
void AddRows(const CodeLine& line, std::vector<Row>& rows) {
  std::string_view rest = line.code;
  const std::size_t indent = std::min<std::size_t>(rest.find_first_not_of(' '), CODE_WIDTH / 2) + 4;
  bool first = true;
  do {
    const std::size_t room = first ? CODE_WIDTH : CODE_WIDTH - indent;
    std::size_t take = rest.size();
    if (take > room) {
      // A space inside the line's own indentation is no place to break it.
      const std::size_t space = rest.rfind(' ', room - 1);
      const std::size_t lead = rest.find_first_not_of(' ');
      take = space != std::string_view::npos && space > lead ? space + 1 : room;
    }
    rows.push_back({std::string(first ? 0 : indent, ' ') + std::string(rest.substr(0, take)), "", 0, line.marked});
    rest.remove_prefix(take);
    first = false;
  } while (!rest.empty());
  if (line.values.empty()) return;
  Row& last = rows.back();
  const int after = static_cast<int>(last.code.size()) + 2;
  if (after + static_cast<int>(line.values.size()) <= CODE_WIDTH) {
    last.values = line.values;
    last.values_column = after;
  } else {
    const int column = std::max(0, CODE_WIDTH - static_cast<int>(line.values.size()));
    rows.push_back({"", line.values, column, line.marked});
  }
}

const char* Routine(const Walk& w) { return w.step == Step::CORNERS || w.step == Step::EDGE ? "ScanEdge" : "FastSpan"; }

}  // namespace

CodeShown CodeOf(const Walk& w) {
  CodeShown shown{Routine(w), {}, {}};
  const Definition& definition = Defined(shown.routine);
  shown.path = definition.path;
  for (std::string_view line : definition.lines) shown.lines.push_back({line, false, ""});
  Lines lines(shown);
  if (w.step == Step::EDGE) ScanEdgeValues(w, lines);
  if (w.step == Step::ROW) FastSpanValues(w, lines);
  return shown;
}

void ShowCode(const Walk& w) {
  const CodeShown shown = CodeOf(w);
  std::vector<Row> rows;
  for (const CodeLine& line : shown.lines) AddRows(line, rows);
  if (shown.lines.empty()) {
    rows.push_back({std::string(shown.routine) + ": not found in the program's sources as built", "", 0, false});
  }
  // A routine longer than the screen shows the rows about the marked line.
  int first = 0;
  if (static_cast<int>(rows.size()) > CODE_ROWS) {
    const auto marked = std::find_if(rows.begin(), rows.end(), [](const Row& row) { return row.marked; });
    const int at = marked == rows.end() ? 0 : static_cast<int>(marked - rows.begin());
    first = std::clamp(at - CODE_ROWS / 2, 0, static_cast<int>(rows.size()) - CODE_ROWS);
  }
  for (int r = 0; r < CODE_ROWS; ++r) {
    const int i = first + r;
    const Row row = i < static_cast<int>(rows.size()) ? rows[i] : Row{};
    const std::uint8_t colour = row.marked ? CODE_MARKED : CODE_TEXT;
    PutText(r, 0, row.marked && (i == 0 || !rows[i - 1].marked) ? ">" : "", colour, CODE_LEFT, CODE_CELLS_ACROSS);
    PutText(r, CODE_LEFT, row.code.c_str(), colour, CODE_WIDTH, CODE_CELLS_ACROSS);
    if (!row.values.empty()) {
      PutText(r, CODE_LEFT + row.values_column, row.values.c_str(), row.marked ? CODE_MARKED_VALUES : CODE_VALUES,
              static_cast<int>(row.values.size()), CODE_CELLS_ACROSS);
    }
  }
}

void ShowCodeKeys(const Walk& w) {
  const CodeShown shown = CodeOf(w);
  std::string title = shown.routine;
  if (!shown.path.empty()) title += " (" + std::string(shown.path) + ")";
  title += "  ";
  PutText(KEYS_ROW, 0, title.c_str(), CODE_TITLE, static_cast<int>(title.size()), CODE_CELLS_ACROSS);
  const char* keys =
      w.done ? "Spc,Ent:end N:new E:edit C:grid F:fills" : "Spc:step Ent:all N:new E:edit C:grid F:fills";
  const int column = static_cast<int>(title.size());
  PutText(KEYS_ROW, column, keys, CODE_TEXT, CODE_CELLS_ACROSS - column, CODE_CELLS_ACROSS);
}

}  // namespace steps
