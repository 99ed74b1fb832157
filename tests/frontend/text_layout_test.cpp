// How the terminal lays out the 80 x 25 text screen, and what it leaves
// behind at the end.

#include "frontend/terminal/text_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace frontend {
namespace {

// A text screen with `rows` written from the top, the cursor at (row, column).
pc::ScreenState TextScreen(const std::vector<std::string>& rows, int cursor_row, int cursor_column) {
  pc::ScreenState screen;
  screen.mode = pc::MODE_TEXT;
  for (auto& cell : screen.text) cell = ' ' | pc::TEXT_ATTRIBUTE << 8;
  for (std::size_t row = 0; row < rows.size(); ++row) {
    for (std::size_t column = 0; column < rows[row].size(); ++column) {
      screen.text[row * pc::TEXT_COLUMNS + column] = static_cast<std::uint8_t>(rows[row][column]) | pc::TEXT_ATTRIBUTE
                                                                                                        << 8;
    }
  }
  screen.cursor_row = cursor_row;
  screen.cursor_column = cursor_column;
  return screen;
}

TEST(TerminalText, FullWidthRowsStayWholeOnAWideTerminal) {
  const std::string full(80, 'x');
  const auto screen = TextScreen({"\xC4\xC4", "", full + "", "tail  "}, 4, 0);
  const TextLayout layout = LayOutText(screen, 120);
  EXPECT_EQ(layout.lines, (std::vector<std::string>{"\u2500\u2500", "", full, "tail", ""}));
  EXPECT_EQ(layout.cursor_line, 4);
  EXPECT_EQ(layout.cursor_column, 0);
}

TEST(TerminalText, NarrowTerminalWrapsEachRowIntoPieces) {
  const std::string full(80, 'x');
  const auto screen = TextScreen({full, "short", "abcdefghijklmnopqrstuvwxyz"}, 2, 26);
  const TextLayout layout = LayOutText(screen, 30);
  EXPECT_EQ(layout.lines, (std::vector<std::string>{std::string(30, 'x'), std::string(30, 'x'), std::string(20, 'x'),
                                                    "short", "abcdefghijklmnopqrstuvwxyz"}));
  EXPECT_EQ(layout.cursor_line, 4);
  EXPECT_EQ(layout.cursor_column, 26);
  // A cursor past the text on a narrow terminal gets the piece it stands in.
  const TextLayout past = LayOutText(TextScreen({"ab"}, 0, 45), 20);
  EXPECT_EQ(past.lines, (std::vector<std::string>{"ab", "", ""}));
  EXPECT_EQ(past.cursor_line, 2);
  EXPECT_EQ(past.cursor_column, 5);
}

TEST(TerminalText, FinalTextLeavesThePromptWhereTheCursorWas) {
  // The closing text ends in "\n\n": one blank row, then the cursor's.
  EXPECT_EQ(FinalText(TextScreen({"Until next time.....", ""}, 2, 0)), "Until next time.....\n\n");
  // Stopped mid-row (a break at a report): that row still ends its line.
  EXPECT_EQ(FinalText(TextScreen({"That's 5 polygons", "About 0 polys"}, 1, 13)), "That's 5 polygons\nAbout 0 polys\n");
  EXPECT_EQ(FinalText(TextScreen({}, 0, 0)), "");
  pc::ScreenState graphics = TextScreen({"left over"}, 0, 0);
  graphics.mode = pc::MODE_13H;
  EXPECT_EQ(FinalText(graphics), "");
}

}  // namespace
}  // namespace frontend
