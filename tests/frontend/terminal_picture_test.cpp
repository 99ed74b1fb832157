// How the picture sits in the terminal: one in pixels never reaches the last
// row (which would scroll its top row away), and no image protocol is
// chosen inside tmux or screen, which let none through.

#include "frontend/terminal/terminal_picture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>

namespace frontend {
namespace {

// Fits a TerminalPicture to terminals of several sizes, draws a frame and measures the image from
// the escape sequence it wrote, rather than trusting canvas_rows alone. FitCase holds one image
// mode and terminal size, and the parameterized test runs once for each. The two plain tests at
// the end cover symbols, which may fill the terminal, and the detection of tmux and screen from
// three environment values.
struct FitCase {
  const char* name;
  ChafaPixelMode mode;
  TermSize size;
};

void PrintTo(const FitCase& c, std::ostream* os) {
  *os << c.name << ": " << (c.mode == CHAFA_PIXEL_MODE_SIXELS ? "sixels" : "kitty") << " in " << c.size.columns << " x "
      << c.size.rows << " cells of " << c.size.pixel_width << " x " << c.size.pixel_height << " pixels";
}

class PictureFitTest : public testing::TestWithParam<FitCase> {};

// The rows the picture's image covers, from its size in pixels: a sixel
// image declares it ("Pan;Pad;Ph;Pv), a kitty image is given its rows (r=).
int ImageRows(const std::string& out, const TermSize& size) {
  // Whole division, exact for the sizes below: 408 / 24 gives 17 pixels a row.
  const int cell_height = size.pixel_height / size.rows;
  if (const std::size_t at = out.find("\"1;1;"); at != std::string::npos) {
    const std::size_t height_at = out.find(';', at + 5) + 1;
    const int pixels = std::atoi(out.c_str() + height_at);
    // Rounded up, because a partly covered row still counts. With 17-pixel cells, 391 pixels are
    // 23 rows, but 392 are (392 + 16) / 17 = 24, one too many on a terminal of 24.
    return (pixels + cell_height - 1) / cell_height;
  }
  if (const std::size_t at = out.find(",r="); at != std::string::npos) return std::atoi(out.c_str() + at + 3);
  return -1;
}

TEST_P(PictureFitTest, AnImageLeavesTheLastRowFree) {
  const FitCase& c = GetParam();
  // Fixes the three variables that tell of a multiplexer, so the result is the same when the tests
  // themselves run inside tmux or screen. They are not put back afterwards.
  setenv("TERM", "xterm-256color", 1);
  unsetenv("TMUX");
  unsetenv("STY");
  TerminalPicture picture;
  // Set before Fit, since the rows a picture may take depend on the mode.
  picture.pixel_mode = c.mode;
  picture.Fit(c.size);
  pc::ScreenState screen;
  screen.mode = pc::MODE_13H;
  std::string out;
  picture.Picture(screen, out);
  EXPECT_LT(picture.canvas_rows, c.size.rows);
  const int rows = ImageRows(out, c.size);
  ASSERT_GT(rows, 0) << "no image size in what was drawn";
  EXPECT_LT(rows, c.size.rows) << "the image reaches the last row, and the terminal scrolls";
  // Without a lower bound a tiny picture would pass the checks above; on 24 rows it must keep at
  // least 12.
  EXPECT_GE(picture.canvas_rows, c.size.rows / 2) << "the picture shrank more than it needed";
}

INSTANTIATE_TEST_SUITE_P(Sizes, PictureFitTest,
                         testing::Values(FitCase{"Sixels80x24", CHAFA_PIXEL_MODE_SIXELS, {80, 24, 560, 408}},
                                         FitCase{"Sixels100x35", CHAFA_PIXEL_MODE_SIXELS, {100, 35, 700, 595}},
                                         FitCase{"Sixels120x40", CHAFA_PIXEL_MODE_SIXELS, {120, 40, 840, 680}},
                                         FitCase{"SixelsWithShortCells", CHAFA_PIXEL_MODE_SIXELS, {80, 24, 640, 240}},
                                         FitCase{"Kitty80x24", CHAFA_PIXEL_MODE_KITTY, {80, 24, 800, 600}},
                                         FitCase{"Kitty200x50", CHAFA_PIXEL_MODE_KITTY, {200, 50, 1800, 1000}}),
                         [](const testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

// The free row is a rule for images only. The pixel sizes are 0 here, so symbols must be fitted
// from columns and rows alone.
TEST(PictureFit, SymbolsMayTakeEveryRow) {
  TerminalPicture picture;
  picture.pixel_mode = CHAFA_PIXEL_MODE_SYMBOLS;
  picture.Fit({80, 24, 0, 0});
  EXPECT_EQ(picture.canvas_rows, 24);
}

TEST(UnderMultiplexer, TmuxAndScreenAreKnownByTheirVariablesOrTheirTerm) {
  struct Case {
    const char *term, *tmux, *sty;
    bool under;
  };
  // Either variable is enough whatever TERM says, and TERM is enough without them. An empty
  // variable counts as unset, and all three may be null.
  for (const Case& c : {Case{"xterm-kitty", "/tmp/tmux-0/default,123,0", nullptr, true},
                        Case{"foot", nullptr, "1234.pts-0.host", true}, Case{"screen-256color", nullptr, nullptr, true},
                        Case{"tmux-256color", nullptr, nullptr, true}, Case{"xterm-kitty", "", "", false},
                        Case{"mlterm", nullptr, nullptr, false}, Case{nullptr, nullptr, nullptr, false}}) {
    EXPECT_EQ(UnderMultiplexer(c.term, c.tmux, c.sty), c.under)
        << (c.term ? c.term : "(no TERM)") << " TMUX=" << (c.tmux ? c.tmux : "(unset)")
        << " STY=" << (c.sty ? c.sty : "(unset)");
  }
}

}  // namespace
}  // namespace frontend
