// What the render thread writes of a frame: the whole screen only when it
// must be, nothing while the shell has the terminal, and a notice over the
// screen's bottom row that gives the row back when it goes.

#include "frontend/terminal/terminal_frame.h"

#include <gtest/gtest.h>

#include <string>

namespace frontend {
namespace {

constexpr char CLEAR[] = "\x1b[0m\x1b[2J";
constexpr char NOTICE_LINE[] =
    "\x1b"
    "7";  // the notice line saves the cursor first

// A text screen with `rows` rows of text, the cursor after the last.
pc::ScreenState TextScreen(int rows, char letter) {
  pc::ScreenState screen;
  screen.mode = pc::MODE_TEXT;
  for (auto& cell : screen.text) cell = ' ' | pc::TEXT_ATTRIBUTE << 8;
  for (int row = 0; row < rows; ++row) screen.text[row * pc::TEXT_COLUMNS] = letter | pc::TEXT_ATTRIBUTE << 8;
  screen.cursor_row = rows - 1;
  screen.cursor_column = 1;
  return screen;
}

bool Has(const std::string& out, const char* part) { return out.find(part) != std::string::npos; }

class TerminalFrameTest : public testing::Test {
 protected:
  // One frame, sent whole; returns its bytes.
  std::string Frame(const pc::ScreenState* screen, const TermSize& size, const std::string& notice = "",
                    bool suspended = false) {
    std::string out;
    if (frame.Compose(screen, size, notice, suspended, picture, out)) frame.Sent(true);
    return out;
  }

  TerminalPicture picture;
  TerminalFrame frame{false};
};

TEST_F(TerminalFrameTest, TheWholeScreenOnlyAtFirstAndOnANewSizeElseWhatChanged) {
  const pc::ScreenState a = TextScreen(3, 'a');
  const pc::ScreenState b = TextScreen(3, 'b');
  EXPECT_EQ(Frame(nullptr, {80, 24}), "") << "nothing to draw before the first snapshot";
  frame.NewScreen();
  EXPECT_TRUE(Has(Frame(&a, {80, 24}), CLEAR));
  EXPECT_EQ(Frame(&a, {80, 24}), "") << "the same screen drawn twice";
  frame.NewScreen();
  const std::string changed = Frame(&b, {80, 24});
  EXPECT_TRUE(Has(changed, "b"));
  EXPECT_FALSE(Has(changed, CLEAR));
  EXPECT_TRUE(Has(Frame(&b, {100, 30}), CLEAR));
}

TEST_F(TerminalFrameTest, SuspendedNothingIsWrittenAndAfterTheShellAllIsDrawnAnew) {
  const pc::ScreenState a = TextScreen(3, 'a');
  frame.NewScreen();
  Frame(&a, {80, 24});
  frame.NewScreen();
  EXPECT_EQ(Frame(&a, {80, 24}, "vgapoly: screenshot saved to vgapoly-0001.png", true), "");
  frame.Redraw();
  const std::string back = Frame(&a, {80, 24}, "vgapoly: screenshot saved to vgapoly-0001.png");
  EXPECT_TRUE(Has(back, CLEAR));
  EXPECT_TRUE(Has(back, "vgapoly-0001.png"));
}

// On a terminal of 3 rows a screen of 5 takes every row, so the notice lies
// over its bottom row; when it goes, the row is drawn again and not cleared.
// On a tall terminal the notice has a free line, which is cleared.
TEST_F(TerminalFrameTest, ANoticeOverTheBottomRowGivesTheRowBackWhenItGoes) {
  const pc::ScreenState tall = TextScreen(5, 'a');
  frame.NewScreen();
  EXPECT_TRUE(Has(Frame(&tall, {80, 3}, "vgapoly: hello"), "hello"));
  EXPECT_EQ(Frame(&tall, {80, 3}, "vgapoly: hello"), "");
  const std::string gone = Frame(&tall, {80, 3});
  EXPECT_TRUE(Has(gone, "\x1b[3;1H\x1b[2Ka")) << "the bottom row is not drawn again";
  EXPECT_FALSE(Has(gone, NOTICE_LINE)) << "the row given back is cleared again";

  const pc::ScreenState short_screen = TextScreen(2, 'a');
  frame.NewScreen();
  Frame(&short_screen, {80, 24}, "vgapoly: hello");
  const std::string cleared = Frame(&short_screen, {80, 24});
  EXPECT_EQ(cleared, std::string(NOTICE_LINE) +
                         "\x1b[24;1H\x1b[0m\x1b[2K\x1b"
                         "8");
}

}  // namespace
}  // namespace frontend
