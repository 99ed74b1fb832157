// The BIOS video service on its own, over a frame and a DAC of its own: the
// two mode switches, the cursor and characters written in place, and the
// teletype in text mode and in mode 13h.

#include "pc/bios_video.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "pc/font.h"
#include "screen/vga.h"
#include "testutil/digest.h"

namespace {

class BiosVideoTest : public ::testing::Test {
 protected:
  // Row `row` of the text screen as characters, trailing spaces dropped.
  std::string TextRow(int row) const {
    std::string line;
    for (int column = 0; column < pc::TEXT_COLUMNS; ++column) line += static_cast<char>(Cell(row, column) & 0xFF);
    return line.substr(0, line.find_last_not_of(' ') + 1);
  }
  std::uint16_t Cell(int row, int column) const { return bios.text()[row * pc::TEXT_COLUMNS + column]; }

  pc::VideoMemory memory{};
  pc::Dac dac;
  pc::BiosVideo bios{memory, dac};
};

// ---- Mode switches ----

TEST_F(BiosVideoTest, Mode13hClearsTheWholeSegmentAndLoadsTheDefaultColours) {
  memory.fill(0xAB);
  dac.Out(DAC_WRITE_INDEX, 0);
  for (int i = 0; i < pc::DAC_BYTES; ++i) dac.Out(DAC_DATA, 33);
  bios.Teletype("title");

  EXPECT_TRUE(bios.Interrupt(0x0013));

  EXPECT_EQ(std::count(memory.begin(), memory.end(), 0), 65536);
  EXPECT_EQ(testutil::Sha256(dac.colours().data(), pc::DAC_BYTES),
            "58d253e8f2d9b14a7dc486f5f4f04295d4c66ad04e00f3e16ce7580dfc50e6a4");
  EXPECT_EQ(bios.mode(), pc::MODE_13H);
  EXPECT_EQ(bios.cursor_row(), 0);
  EXPECT_EQ(bios.cursor_column(), 0);
}

TEST_F(BiosVideoTest, TextModeBlanksTheScreenAndKeepsTheColours) {
  EXPECT_TRUE(bios.Interrupt(0x0013));
  dac.Out(DAC_WRITE_INDEX, 1);
  dac.Out(DAC_DATA, 5);
  EXPECT_TRUE(bios.Interrupt(0x0003));
  bios.Teletype("Hello\nthere");
  const pc::Dac::Colours colours = dac.colours();

  EXPECT_TRUE(bios.Interrupt(0x0003));

  for (int row = 0; row < pc::TEXT_ROWS; ++row) {
    for (int column = 0; column < pc::TEXT_COLUMNS; ++column) {
      ASSERT_EQ(Cell(row, column), 0x0720) << row << "," << column;
    }
  }
  EXPECT_EQ(bios.cursor_row(), 0);
  EXPECT_EQ(bios.cursor_column(), 0);
  EXPECT_EQ(dac.colours(), colours);
}

TEST_F(BiosVideoTest, OtherFunctionsAndModesChangeNothing) {
  bios.Teletype("keep");
  memory[0] = 9;
  for (std::uint16_t ax : {0x0113, 0x0E41, 0x0012, 0x0093, 0x0000}) EXPECT_FALSE(bios.Interrupt(ax)) << ax;
  EXPECT_EQ(bios.mode(), pc::MODE_TEXT);
  EXPECT_EQ(TextRow(0), "keep");
  EXPECT_EQ(bios.cursor_column(), 4);
  EXPECT_EQ(memory[0], 9);
}

// ---- Teletype in text mode ----

TEST_F(BiosVideoTest, TextLinesAndControlCodes) {
  const struct {
    const char* name;
    std::vector<std::string> prints;
    std::vector<std::string> rows;
    int cursor_row, cursor_column;
  } cases[] = {
      {"newline is CR LF", {"ab\n", "cd"}, {"ab", "cd"}, 1, 2},
      {"carriage return", {"abc\rX"}, {"Xbc"}, 0, 1},
      {"backspace", {"ab\bX\r\b"}, {"aX"}, 0, 0},
      {"tab to multiples of 8", {"a\tb\t\tc"}, {"a       b               c"}, 0, 25},
      {"bell shows nothing", {"a\ab"}, {"ab"}, 0, 2},
      {"80 characters fill the row", {std::string(80, 'x'), "next"}, {std::string(80, 'x'), "next"}, 1, 4},
      {"79 and a newline end the row", {std::string(79, 'y') + "\n", "z"}, {std::string(79, 'y'), "z"}, 1, 1},
      {"80 and a newline leave a blank row", {std::string(80, 'w') + "\n", "v"}, {std::string(80, 'w'), "", "v"}, 2, 1},
      {"tab past the last column", {std::string(78, '-') + "\tq"}, {std::string(78, '-'), "q"}, 1, 1},
  };
  for (const auto& c : cases) {
    bios.Interrupt(0x0003);
    for (const auto& text : c.prints) bios.Teletype(text);
    for (std::size_t row = 0; row < c.rows.size(); ++row) {
      EXPECT_EQ(TextRow(static_cast<int>(row)), c.rows[row]) << c.name << ", row " << row;
    }
    EXPECT_EQ(TextRow(static_cast<int>(c.rows.size())), "") << c.name;
    EXPECT_EQ(bios.cursor_row(), c.cursor_row) << c.name;
    EXPECT_EQ(bios.cursor_column(), c.cursor_column) << c.name;
  }
}

TEST_F(BiosVideoTest, TextKeepsCodePage437BytesWithTheGreyAttribute) {
  bios.Teletype(std::string(3, '\xC4') + "\n");
  EXPECT_EQ(Cell(0, 0), 0x07C4);
  EXPECT_EQ(Cell(0, 2), 0x07C4);
  EXPECT_EQ(Cell(0, 3), 0x0720);
}

TEST_F(BiosVideoTest, TextScrollsUpPastTheLastRow) {
  for (int i = 0; i < 25; ++i) bios.Teletype("line " + std::to_string(i) + "\n");
  EXPECT_EQ(TextRow(0), "line 1");
  EXPECT_EQ(TextRow(23), "line 24");
  for (int column = 0; column < pc::TEXT_COLUMNS; ++column) ASSERT_EQ(Cell(24, column), 0x0720);
  EXPECT_EQ(bios.cursor_row(), 24);
  EXPECT_EQ(bios.cursor_column(), 0);

  // Filling the bottom row scrolls at once.
  bios.Teletype(std::string(80, 'e'));
  EXPECT_EQ(TextRow(22), "line 24");
  EXPECT_EQ(TextRow(23), std::string(80, 'e'));
  EXPECT_EQ(TextRow(24), "");
  EXPECT_EQ(bios.cursor_row(), 24);
}

// ---- Teletype in mode 13h ----

// True if the 8 x 8 cell at pixel (x, y) shows `code` in `colour` on colour 0.
::testing::AssertionResult ShowsGlyph(const std::uint8_t* frame, int x, int y, std::uint8_t code,
                                      std::uint8_t colour = 7) {
  for (int row = 0; row < 8; ++row) {
    for (int column = 0; column < 8; ++column) {
      const std::uint8_t want = (pc::FONT_8X8[code][row] & (0x80 >> column)) ? colour : 0;
      const std::uint8_t got = frame[(y + row) * 320 + x + column];
      if (got != want) {
        return ::testing::AssertionFailure()
               << "pixel (" << x + column << ", " << y + row << ") is " << int{got} << ", not " << int{want};
      }
    }
  }
  return ::testing::AssertionSuccess();
}

TEST_F(BiosVideoTest, GraphicsTextDrawsGlyphsOverWhatIsThere) {
  bios.Interrupt(0x0013);
  std::uint8_t* frame = memory.data();
  std::fill_n(frame, pc::FRAME_BYTES, std::uint8_t{0x55});
  bios.Teletype("Or");
  EXPECT_TRUE(ShowsGlyph(frame, 0, 0, 'O'));
  EXPECT_TRUE(ShowsGlyph(frame, 8, 0, 'r'));
  EXPECT_EQ(frame[16], 0x55);       // the next cell is untouched
  EXPECT_EQ(frame[8 * 320], 0x55);  // so is the row of cells below
  EXPECT_EQ(bios.cursor_column(), 2);
  EXPECT_EQ(bios.mode(), pc::MODE_13H);  // text output does not leave the mode
}

TEST_F(BiosVideoTest, GraphicsTextWrapsAtFortyColumns) {
  bios.Interrupt(0x0013);
  bios.Teletype(std::string(40, 'a'));
  EXPECT_EQ(bios.cursor_row(), 1);
  EXPECT_EQ(bios.cursor_column(), 0);
  bios.Teletype("b");
  EXPECT_TRUE(ShowsGlyph(memory.data(), 312, 0, 'a'));
  EXPECT_TRUE(ShowsGlyph(memory.data(), 0, 8, 'b'));
}

TEST_F(BiosVideoTest, GraphicsTextScrollsTheFrameUpOneCellRow) {
  bios.Interrupt(0x0013);
  std::uint8_t* frame = memory.data();
  for (int y = 0; y < 200; ++y) std::fill_n(frame + y * 320, 320, static_cast<std::uint8_t>(y + 1));
  frame[pc::FRAME_BYTES] = 0xEE;  // beyond the visible frame: not part of the screen
  bios.Teletype(std::string(25, '\n'));
  for (int y = 0; y < 200; ++y) {
    const std::uint8_t want = y < 192 ? static_cast<std::uint8_t>(y + 9) : 0;
    ASSERT_EQ(frame[y * 320], want) << "row " << y;
    ASSERT_EQ(frame[y * 320 + 319], want) << "row " << y;
  }
  EXPECT_EQ(frame[pc::FRAME_BYTES], 0xEE);
  EXPECT_EQ(bios.cursor_row(), 24);
}

// ---- The cursor and characters written in place ----

// Function 02h: DH row, DL column, BH page. The teletype goes on from there.
TEST_F(BiosVideoTest, TheCursorGoesWhereItIsPutOnTheScreen) {
  const struct {
    const char* name;
    std::uint8_t mode;
    std::uint16_t bx, dx;
    int row, column;  // where the cursor is afterwards
  } cases[] = {
      {"text, row 3 column 10", 0x03, 0x0000, 0x030A, 3, 10},
      {"text, the last cell", 0x03, 0x0000, 0x184F, 24, 79},
      {"text, row 25 is off the screen", 0x03, 0x0000, 0x1900, 1, 2},
      {"text, column 80 is off the screen", 0x03, 0x0000, 0x0050, 1, 2},
      {"text, page 1 is not there", 0x03, 0x0100, 0x0000, 1, 2},
      {"mode 13h, the last cell", 0x13, 0x0000, 0x1827, 24, 39},
      {"mode 13h, column 40 is off the screen", 0x13, 0x0000, 0x0028, 1, 2},
  };
  for (const auto& c : cases) {
    bios.Interrupt(c.mode);
    bios.Teletype("\nab");  // the cursor at row 1, column 2
    EXPECT_FALSE(bios.Interrupt(0x0200, c.bx, 0, c.dx)) << c.name;
    EXPECT_EQ(bios.cursor_row(), c.row) << c.name;
    EXPECT_EQ(bios.cursor_column(), c.column) << c.name;
  }
  bios.Interrupt(0x0003);
  bios.Interrupt(0x0200, 0, 0, 0x030A);
  bios.Teletype("x");
  EXPECT_EQ(TextRow(3), std::string(10, ' ') + "x");
}

// Function 09h: AL CX times from the cursor on, in attribute BL; the
// cursor stays, and the end of the screen ends it without a scroll.
TEST_F(BiosVideoTest, CharactersWrittenInPlaceLeaveTheCursor) {
  bios.Teletype("top");
  bios.Interrupt(0x0200, 0, 0, 0x004E);
  EXPECT_FALSE(bios.Interrupt(0x0941, 0x001E, 5));
  for (auto [row, column] : {std::pair{0, 78}, {0, 79}, {1, 0}, {1, 1}, {1, 2}}) {
    EXPECT_EQ(Cell(row, column), 0x1E41) << row << "," << column;
  }
  EXPECT_EQ(Cell(1, 3), 0x0720);
  EXPECT_EQ(bios.cursor_row(), 0);
  EXPECT_EQ(bios.cursor_column(), 78);

  bios.Interrupt(0x0200, 0, 0, 0x184E);
  bios.Interrupt(0x0942, 0x0007, 10);
  EXPECT_EQ(Cell(24, 79), 0x0742);
  EXPECT_EQ(TextRow(0), "top" + std::string(75, ' ') + "AA");  // no scroll
  bios.Interrupt(0x0943, 0x0007, 0);
  EXPECT_EQ(Cell(24, 78), 0x0742);  // a count of 0 writes nothing

  // In mode 13h: the glyph in colour BL on colour 0, over what was there.
  bios.Interrupt(0x0013);
  std::uint8_t* frame = memory.data();
  std::fill_n(frame, pc::FRAME_BYTES, std::uint8_t{0x55});
  bios.Interrupt(0x0200, 0, 0, 0x0126);
  bios.Interrupt(0x0900 | 'B', 0x0009, 3);
  EXPECT_TRUE(ShowsGlyph(frame, 38 * 8, 8, 'B', 9));
  EXPECT_TRUE(ShowsGlyph(frame, 39 * 8, 8, 'B', 9));
  EXPECT_TRUE(ShowsGlyph(frame, 0, 16, 'B', 9));
  EXPECT_EQ(frame[16 * 320 + 8], 0x55);
  EXPECT_EQ(bios.cursor_row(), 1);
  EXPECT_EQ(bios.cursor_column(), 38);
  bios.Interrupt(0x0900 | ' ', 0x0007, 40);
  EXPECT_EQ(std::count(frame + 8 * 320 + 38 * 8, frame + 9 * 320, 0x55), 0);  // spaces blank their cells
}

}  // namespace
