// The terminal's word that its picture is too small for vgapoly-steps' text
// rests on a measurement (frontend/terminal/terminal_picture.h): drawn in
// symbols, the steps' screens read back three glyphs in four or more from
// LEGIBLE_ROWS up to the largest picture the terminal draws, and fewer one
// row below; and a terminal of LEGIBLE_COLUMNS x LEGIBLE_ROWS is the narrowest
// that gives the picture those rows. A change to the steps' text moves the
// figures: measure them again (the shares by rows are in the failures).

#include "tests/frontend/legibility.h"

#include <gtest/gtest.h>

#include <vector>

#include "frontend/terminal/terminal_picture.h"
#include "pc/machine.h"
#include "steps/steps.h"
#include "testutil/machine_scope.h"

namespace frontend {
namespace {

// Of the glyphs read back one by one, the share that makes text legible
// with the words around them.
constexpr double LEGIBLE_SHARE = 0.75;

// The walk of the demo's first triangle, a step a key: each screen of mode
// 13h it shows at a key wait (the grid, EdgeTable's entries, the captions).
class StepsScreens : public pc::Host {
 public:
  StepsScreens() {
    testutil::MachineScope scope(this);
    StepsMain();
  }
  void KeyWait(const pc::ScreenState& screen) override {
    if (screen.mode == pc::MODE_13H) screens.push_back(screen);
    pc::TheMachine().PushKey(' ');
  }
  std::vector<pc::ScreenState> screens;
};

// A terminal of `rows`, wide enough that the rows set the picture's size.
TermSize Rows(int rows) { return {4 * rows, rows}; }

double ShareRead(const std::vector<pc::ScreenState>& screens, int rows) {
  const TextReadBack all = ReadBack(screens, Rows(rows));
  return double(all.read) / all.cells;
}

TEST(Legibility, TheStepsTextReadsFromTheLegibleSizeUp) {
  const std::vector<pc::ScreenState> screens = StepsScreens().screens;
  ASSERT_GT(screens.size(), 10u);
  TerminalPicture picture;
  picture.pixel_mode = CHAFA_PIXEL_MODE_SYMBOLS;
  picture.Fit({LEGIBLE_COLUMNS, LEGIBLE_ROWS});
  EXPECT_EQ(picture.canvas_rows, LEGIBLE_ROWS) << "the terminal the note names";
  picture.Fit({LEGIBLE_COLUMNS - 1, LEGIBLE_ROWS});
  EXPECT_LT(picture.canvas_rows, LEGIBLE_ROWS) << "one column fewer";
  picture.Fit(Rows(LEGIBLE_ROWS));
  // Up to the height at which the picture stops growing.
  for (int rows = LEGIBLE_ROWS, last = 0; picture.canvas_rows > last; picture.Fit(Rows(++rows))) {
    last = picture.canvas_rows;
    EXPECT_GE(ShareRead(screens, rows), LEGIBLE_SHARE) << rows << " rows";
  }
  EXPECT_LT(ShareRead(screens, LEGIBLE_ROWS - 1), LEGIBLE_SHARE) << "one row fewer";
  EXPECT_LT(ShareRead(screens, 24), LEGIBLE_SHARE / 4) << "an 80 x 24 terminal";
}

// Too small, the picture leaves the last row to the line that says so, and
// only for a program whose text is to be read; pixels show the font as it is.
TEST(Legibility, APictureTooSmallForItsTextLeavesTheLastRow) {
  struct Case {
    const char* name;
    bool text_to_read;
    ChafaPixelMode mode;
    TermSize size;
    bool too_small;
    int rows;  // of the picture
  };
  const Case cases[] = {
      {"steps at 80 x 24", true, CHAFA_PIXEL_MODE_SYMBOLS, {80, 24}, true, 23},
      {"steps at the legible size",
       true,
       CHAFA_PIXEL_MODE_SYMBOLS,
       {LEGIBLE_COLUMNS, LEGIBLE_ROWS},
       false,
       LEGIBLE_ROWS},
      {"steps too narrow", true, CHAFA_PIXEL_MODE_SYMBOLS, {LEGIBLE_COLUMNS - 1, 100}, true, LEGIBLE_ROWS - 1},
      {"the demo at 80 x 24", false, CHAFA_PIXEL_MODE_SYMBOLS, {80, 24}, false, 24},
      {"steps in sixels at 80 x 24", true, CHAFA_PIXEL_MODE_SIXELS, {80, 24, 640, 384}, false, 23},
  };
  for (const Case& c : cases) {
    TerminalPicture picture;
    picture.pixel_mode = c.mode;
    picture.text_to_read = c.text_to_read;
    picture.Fit(c.size);
    EXPECT_EQ(picture.too_small, c.too_small) << c.name;
    EXPECT_EQ(picture.canvas_rows, c.rows) << c.name;
  }
}

}  // namespace
}  // namespace frontend
