// vgapoly-steps' keys and its mouse: the walk's keys, the whole command on
// ended input, and polygons of your own put together with the keyboard's
// cursor or with clicks fed to the machine's mouse, as a front end feeds it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "pc/machine.h"
#include "screen/mode13h.h"
#include "steps/steps.h"
#include "tests/program/steps_run.h"
#include "testutil/machine_scope.h"

namespace {

using steps_test::Bench;
using steps_test::RunSteps;
using steps_test::WalkLines;

struct Scripted {
  WalkEnd end;
  std::vector<std::string> lines;
  std::vector<pc::ScreenState> waits;
};

// A walk of the flat-bottomed triangle with the keys given, one at each
// wait, then ended input.
Scripted Walk(std::vector<int> keys) {
  static const Vertex v[] = {{10, 2}, {18, 12}, {1, 12}};
  Bench bench;
  bench.Script(std::move(keys));
  const WalkEnd end = WalkPolygon(v, 3, steps_test::COLOUR, "polygon");
  return {end, bench.recorder.Lines(), bench.recorder.waits};
}

// Space is one step, one line, one wait; any other key but the named ones
// is a step too; F shows both fills and comes back to the very screen it
// left; N, E and Escape end the walk as they say; at the end the next key
// ends the walk.
TEST(StepsKeysTest, EachKeyDoesWhatTheScreenSays) {
  const Scripted stepped = Walk({' ', ' ', 'x'});
  EXPECT_EQ(stepped.end, WALK_QUIT);
  ASSERT_GE(stepped.lines.size(), 4u);
  EXPECT_EQ(stepped.lines[1].rfind("edge 1:", 0), 0u) << stepped.lines[1];
  EXPECT_EQ(stepped.lines[2].rfind("edge 2:", 0), 0u) << stepped.lines[2];
  EXPECT_EQ(stepped.lines[3].rfind("edge 3:", 0), 0u) << stepped.lines[3];

  // Enter: the rest in one go, the same lines as step by step.
  const Scripted entered = Walk({'\r'});
  const Scripted alone = Walk(std::vector<int>(16, ' '));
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

  struct Ending {
    std::vector<int> keys;
    WalkEnd end;
  };
  const Ending endings[] = {
      {{' ', 'n'}, WALK_NEW}, {{' ', 'N'}, WALK_NEW}, {{' ', 'f', 'n'}, WALK_NEW},   {{' ', 'e'}, WALK_EDIT},
      {{'E'}, WALK_EDIT},     {{' ', 27}, WALK_QUIT}, {{'\r', 'c', 'x'}, WALK_QUIT},
  };
  for (const Ending& e : endings) {
    const Scripted walk = Walk(e.keys);
    EXPECT_EQ(walk.end, e.end) << "key " << e.keys.back();
    if (e.end != WALK_QUIT) {
      EXPECT_EQ(walk.lines.size(), e.keys.size()) << "it takes no step";
    }
  }
}

// While an edge's rows appear one by one, a key shows them all at once and
// is the next step's: the walk does not wait out the frames.
TEST(StepsKeysTest, AKeyCutsAnEdgeShort) {
  static const Vertex v[] = {{10, 2}, {18, 12}, {1, 12}};
  const Scripted slow = Walk({' ', ' '});
  Bench bench;
  double waited_at = -1;
  // Typed ahead at the first wait: the first Space starts edge 1, the second
  // cuts its rows short and takes edge 2 (a flat one), Escape quits.
  bench.recorder.on_wait = [&] {
    if (waited_at >= 0) return;
    waited_at = bench.line;
    for (int key : {int{' '}, int{' '}, 27}) bench.Push(key);
  };
  EXPECT_EQ(WalkPolygon(v, 3, steps_test::COLOUR, "polygon"), WALK_QUIT);
  ASSERT_EQ(bench.recorder.waits.size(), 3u) << "each key is read at a wait of its own";
  // Edge 1's ten rows at three frames each, had they not been cut short.
  EXPECT_LT(bench.line - waited_at, 449);
  const std::vector<std::string> lines = bench.recorder.Lines();
  ASSERT_EQ(lines.size(), 3u);
  ASSERT_GE(slow.lines.size(), 3u);
  EXPECT_EQ(lines[1], slow.lines[1]);
  EXPECT_EQ(lines[2], slow.lines[2]);
  ASSERT_GE(slow.waits.size(), 3u);
  EXPECT_EQ(bench.scope.Screen().frame, slow.waits[2].frame);
}

int Count(const std::vector<std::string>& lines, const std::string& start) {
  return static_cast<int>(
      std::count_if(lines.begin(), lines.end(), [&](const std::string& line) { return line.starts_with(start); }));
}

// The command: its opening text, the demo's first triangle walked to its
// end, the closing text, all on ended input; and with corners given, they
// come first, and N goes on to the demo's first triangle.
TEST(StepsMainTest, EndedInputWalksTheFirstPolygon) {
  const steps_test::Run plain = RunSteps(Corners{}, {});
  ASSERT_GE(plain.lines.size(), 10u);
  EXPECT_EQ(plain.lines[0].rfind("vgapoly-steps: ", 0), 0u);
  ASSERT_EQ(plain.waits.size(), 3u) << "the opening, the walk's start, its end";
  EXPECT_EQ(plain.waits[0].mode, pc::MODE_TEXT);
  EXPECT_EQ(plain.waits[1].mode, pc::MODE_13H);
  EXPECT_EQ(Count(plain.lines, "done: "), 1);
  EXPECT_EQ(plain.lines.back(), "The demo itself is vgapoly.");
  EXPECT_EQ(Count(plain.lines, "That was the fill, step by step, for 1 polygon:"), 1);
  const std::vector<std::string> walk = WalkLines(plain.lines);
  ASSERT_FALSE(walk.empty());
  EXPECT_EQ(walk[0].rfind("corners (3,15) (21,3) (2,0);", 0), 0u) << walk[0];

  Corners yours;
  ASSERT_EQ(ReadCorners("0,0 10,0 5,10", yours), "");
  const steps_test::Run given = RunSteps(yours, {'x', 'n'});
  const std::vector<std::string> lines = WalkLines(given.lines);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0].rfind("corners (0,0) (10,0) (5,10);", 0), 0u) << lines[0];
  const auto next = std::find_if(lines.begin() + 1, lines.end(),
                                 [](const std::string& line) { return line.starts_with("corners "); });
  ASSERT_NE(next, lines.end());
  EXPECT_EQ(*next, walk[0]) << "N: the demo's first triangle, as a plain run has it";
  EXPECT_EQ(Count(given.lines, "That was the fill, step by step, for 2 polygons:"), 1);
}

// The grid's cell (x, y) on a screen of the editing: its frame white for a
// corner, yellow for the cursor.
std::uint8_t CellFrame(const pc::ScreenState& screen, int x, int y) {
  return screen.frame[(16 + y * 8) * SCREEN_WIDTH + x * 8];
}
std::uint8_t CursorMark(const pc::ScreenState& screen, int x, int y) {
  return screen.frame[(16 + y * 8 + 4) * SCREEN_WIDTH + x * 8 + 4];
}

// E on the keyboard: the grid cleared, the arrows move the cursor, Space
// puts a corner, Backspace takes the last back, Enter walks them; each
// change a line, and the screen showing it.
TEST(StepsEditTest, TheKeysPutAPolygonTogether) {
  using namespace steps_test;
  // Into the walk, E; one right and a corner; two down and a corner taken
  // back and put again; three left and a corner; a key of no use; Enter.
  std::vector<int> keys = {'x', 'e', RIGHT, ' '};
  keys.insert(keys.end(), {DOWN, DOWN, ' ', BACKSPACE, ' '});
  keys.insert(keys.end(), {LEFT, LEFT, LEFT, ' ', '?', ENTER});
  const steps_test::Run run = RunSteps(Corners{}, keys);
  const std::vector<std::string> lines = WalkLines(run.lines);
  const auto edit = std::find_if(lines.begin(), lines.end(),
                                 [](const std::string& line) { return line.starts_with("your polygon: "); });
  ASSERT_NE(edit, lines.end());
  const std::vector<std::string> told(edit + 1, lines.end());
  const std::vector<std::string> expected = {
      "cursor at (14,10)",
      "corner 1 at (14,10); up to 7 more",
      "cursor at (14,11)",
      "cursor at (14,12)",
      "corner 2 at (14,12); up to 6 more",
      "corner 2 at (14,12) taken back",
      "corner 2 at (14,12); up to 6 more",
      "cursor at (13,12)",
      "cursor at (12,12)",
      "cursor at (11,12)",
      "corner 3 at (11,12); up to 5 more",
  };
  ASSERT_GT(told.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(told.begin(), told.begin() + expected.size()), expected)
      << "a key of no use to the editing ('?') changes nothing and tells nothing";
  EXPECT_EQ(told[expected.size()].rfind("corners (14,10) (14,12) (11,12); EdgeTable all EDGE_UNSET", 0), 0u)
      << told[expected.size()];

  // The screen at the wait before Enter: the corners framed in white, the
  // cursor in yellow. (An extended key is read in two calls, its 0 and its
  // scan code, each a wait of its own.)
  const auto enter = std::find(keys.begin(), keys.end(), ENTER);
  const std::size_t before_enter =
      (enter - keys.begin()) + std::count_if(keys.begin(), enter, [](int key) { return key >= 0x100; });
  const pc::ScreenState& screen = run.waits[before_enter];
  EXPECT_EQ(CellFrame(screen, 14, 10), 15);
  EXPECT_EQ(CellFrame(screen, 14, 12), 15);
  EXPECT_EQ(CellFrame(screen, 11, 12), 15);
  EXPECT_EQ(CursorMark(screen, 11, 12), 14);
  EXPECT_NE(CellFrame(screen, 13, 10), 15) << "no corner where none was put";
  EXPECT_EQ(steps_test::CaptionShown(screen, expected.back()), expected.back());
  EXPECT_EQ(Count(run.lines, "That was the fill, step by step, for 2 polygons:"), 1);
}

// Ways out of the editing: Escape, or Enter with no corner, walk the polygon
// before again from its start; N the demo's next triangle. A ninth corner is
// refused, and the cursor stops at the 16 bits a corner has.
TEST(StepsEditTest, TheEditingEndsAndHoldsToItsBounds) {
  using namespace steps_test;
  for (int leave : {ESCAPE, ENTER}) {
    const std::vector<std::string> lines = WalkLines(RunSteps(Corners{}, {'x', 'e', leave}).lines);
    ASSERT_GE(Count(lines, "corners (3,15) (21,3) (2,0);"), 2) << "walked again, key " << leave;
  }
  const std::vector<std::string> next = WalkLines(RunSteps(Corners{}, {'x', 'e', 'n'}).lines);
  EXPECT_EQ(Count(next, "corners (3,15) (21,3) (2,0);"), 1);
  EXPECT_EQ(Count(next, "corners "), 2) << "N: the next triangle";

  std::vector<int> keys = {'x', 'e'};
  for (int i = 0; i < 9; ++i) keys.insert(keys.end(), {' ', RIGHT});
  const std::vector<std::string> full = WalkLines(RunSteps(Corners{}, keys).lines);
  EXPECT_EQ(Count(full, "corner 8 at (20,10), the last there can be; Enter walks them"), 1);
  EXPECT_EQ(Count(full, "8 corners is the most: Enter walks them, Backspace takes one back"), 1);
  EXPECT_EQ(Count(full, "corner 9"), 0);

  // Ten cells a key with Home, End, PgUp and PgDn, to the 16 bits' ends and no further.
  keys = {'x', 'e'};
  keys.insert(keys.end(), 3279, PAGE_UP);
  keys.insert(keys.end(), {END, ' ', ENTER});
  const std::vector<std::string> far = WalkLines(RunSteps(Corners{}, keys).lines);
  EXPECT_EQ(Count(far, "cursor at (13,-32768), off the grid"), 2) << "the last PgUp moves it no further";
  EXPECT_EQ(Count(far, "cursor at (23,-32768), off the grid"), 1);
  EXPECT_EQ(Count(far, "corners (23,-32768); EdgeTable all EDGE_UNSET"), 1);
}

// With a mouse, as a front end feeds it: each click puts a corner on the
// cell it is let go over, a drag past the picture's edge puts one off the
// grid, the right button takes one back, and the cursor follows the mouse.
TEST(StepsEditTest, ClicksPutCorners) {
  Bench bench(true);
  pc::Machine& m = bench.scope.machine;
  // The middle of the grid's cell (x, y), as a fraction of the picture.
  const auto over = [&](double x, double y) { m.MoveMouse((x * 8 + 4) / 320, (16 + y * 8 + 4) / 200); };
  const auto click = [&](double x, double y) {
    over(x, y);
    m.MouseButtons(pc::MOUSE_LEFT);
    m.MouseButtons(0);
  };
  // Each line the editing tells feeds the next of the mouse's moves, as a
  // person would click once they see the last one taken.
  int fed = 0;
  bench.recorder.on_line = [&](const std::string& line) {
    if (!line.starts_with("your polygon: ") && !line.starts_with("corner ") && !line.starts_with("cursor ")) return;
    switch (fed++) {
      case 0: click(3, 4); break;
      case 1: click(12, 15); break;
      case 2: over(20, 2); break;  // moved, not clicked: the cursor follows
      case 3:
        // A drag from (20, 2) to left of the picture.
        m.MouseButtons(pc::MOUSE_LEFT);
        m.MoveMouse(-0.1, (16 + 6 * 8 + 4) / 200.0);
        m.MouseButtons(0);
        break;
      case 4:
        m.MouseButtons(pc::MOUSE_RIGHT);
        m.MouseButtons(0);
        break;
      case 5: click(20, 2); break;
      case 6: bench.Push(steps_test::ENTER); break;
      default: break;
    }
  };
  int waits = 0;
  bench.recorder.on_wait = [&] {
    if (++waits == 1) bench.Push('x');
    if (waits == 2) bench.Push('e');
    if (waits > 2) m.EndInput();
  };
  StepsMain();
  const std::vector<std::string> lines = WalkLines(bench.recorder.Lines());
  const std::vector<std::string> expected = {
      "your polygon: Space or a click puts a corner, up to 8; the arrows move the cursor",
      "corner 1 at (3,4); up to 7 more",
      "corner 2 at (12,15); up to 6 more",
      "cursor at (20,2)",
      "corner 3 at (-4,6); up to 5 more",
      "corner 3 at (-4,6) taken back",
      "corner 3 at (20,2); up to 5 more",
  };
  const auto edit = std::find(lines.begin(), lines.end(), expected[0]);
  ASSERT_NE(edit, lines.end());
  ASSERT_GT(lines.end() - edit, static_cast<long>(expected.size()));
  EXPECT_EQ(std::vector<std::string>(edit, edit + expected.size()), expected);
  EXPECT_EQ(edit[expected.size()].rfind("corners (3,4) (12,15) (20,2); EdgeTable all EDGE_UNSET", 0), 0u)
      << edit[expected.size()];
  // The mouse's cursor shown while editing, and hidden for the walk.
  EXPECT_FALSE(bench.recorder.waits.back().mouse.shown);
}

}  // namespace
