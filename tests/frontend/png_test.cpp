// The PNG writer, checked by decoding its bytes back in memory with libpng.

#include "frontend/io/png.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <iterator>

#include "pc/font.h"
#include "tests/frontend/png_decode.h"

namespace {

using testing_png::DecodePng;

// Builds a pc::ScreenState by hand, passes it through frontend::EncodePng and reads the bytes back
// with DecodePng, so the writer is judged by what libpng sees. The first test covers the graphics
// frame, where palette and pixels must come out as they went in. The second covers the text
// screen, which has to be drawn from FONT_8X16, 8 by 16 pixels a cell, in a 16-colour palette. In
// both, an error or a wrong size stops the test before the decoded vectors are indexed on the
// strength of it.
TEST(PngTest, Mode13hIsThePalettedFrameAndTheDac) {
  pc::ScreenState screen;
  screen.mode = pc::MODE_13H;
  for (int i = 0; i < pc::DAC_BYTES; ++i) screen.dac[i] = static_cast<std::uint8_t>(i % 64);
  screen.dac[200 * 3 + 0] = 63;  // entry 200: orange
  screen.dac[200 * 3 + 1] = 21;
  screen.dac[200 * 3 + 2] = 0;
  screen.frame[0] = 200;                         // top left
  screen.frame[pc::FRAME_BYTES - 1] = 255;       // bottom right
  screen.frame[57 * pc::FRAME_WIDTH + 319] = 1;  // last column: no row wraps
  screen.frame[58 * pc::FRAME_WIDTH + 0] = 2;

  const auto decoded = DecodePng(frontend::EncodePng(screen));
  ASSERT_EQ(decoded.error, "");
  EXPECT_EQ(decoded.width, 320u);
  EXPECT_EQ(decoded.height, 200u);
  EXPECT_EQ(decoded.bit_depth, 8);
  EXPECT_EQ(decoded.colour_type, PNG_COLOR_TYPE_PALETTE);
  // Stops the test on a short palette, as the loop and the two literal checks below index up to
  // 768 entries without looking at the size.
  ASSERT_EQ(decoded.palette.size(), 768u);
  for (int i = 0; i < pc::DAC_BYTES; ++i) {
    ASSERT_EQ(decoded.palette[i], pc::DacTo8Bit(screen.dac[i])) << "palette byte " << i;
  }
  // The loop takes its expected values from DacTo8Bit itself, so these literals pin the scaling:
  // entry 200 starts at byte 600, where 63 becomes 255 and 21 becomes 85.
  EXPECT_EQ(decoded.palette[600], 255);
  EXPECT_EQ(decoded.palette[601], 85);
  ASSERT_EQ(decoded.pixels.size(), static_cast<std::size_t>(pc::FRAME_BYTES));
  EXPECT_TRUE(std::equal(decoded.pixels.begin(), decoded.pixels.end(), screen.frame.begin()));
}

TEST(PngTest, TextModeDrawsEachCellWithTheFontAndItsAttribute) {
  pc::ScreenState screen;
  screen.mode = pc::MODE_TEXT;
  screen.text.fill(' ' | pc::TEXT_ATTRIBUTE << 8);
  screen.text[2 * pc::TEXT_COLUMNS + 5] = 'A' | 0x07 << 8;    // light grey on black
  screen.text[24 * pc::TEXT_COLUMNS + 79] = 196 | 0x1E << 8;  // yellow on blue, last cell
  screen.text[10 * pc::TEXT_COLUMNS + 0] = 'X' | 0x8F << 8;   // blink bit: steady white on black
  screen.cursor_row = 3;                                      // a blank cell: the cursor would be the only ink there
  screen.cursor_column = 0;

  const auto decoded = DecodePng(frontend::EncodePng(screen));
  ASSERT_EQ(decoded.error, "");
  ASSERT_EQ(decoded.width, 640u);
  ASSERT_EQ(decoded.height, 400u);
  EXPECT_EQ(decoded.bit_depth, 8);
  EXPECT_EQ(decoded.colour_type, PNG_COLOR_TYPE_PALETTE);
  ASSERT_EQ(decoded.palette.size(), 16u * 3);
  // Widened to int so that a mismatch prints as numbers and not as characters.
  const auto rgb = [&](int index) {
    return std::vector<int>{decoded.palette[index * 3], decoded.palette[index * 3 + 1], decoded.palette[index * 3 + 2]};
  };
  EXPECT_EQ(rgb(0), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(rgb(1), (std::vector<int>{0, 0, 170}));
  // Colour 6 is the exception in this palette: its green is halved to 85, which makes it brown and
  // not dark yellow.
  EXPECT_EQ(rgb(6), (std::vector<int>{170, 85, 0}));
  EXPECT_EQ(rgb(7), (std::vector<int>{170, 170, 170}));
  EXPECT_EQ(rgb(14), (std::vector<int>{255, 255, 85}));
  EXPECT_EQ(rgb(15), (std::vector<int>{255, 255, 255}));

  const auto& glyph_a = pc::FONT_8X16[std::uint8_t{'A'}];
  // A blank glyph would let the check of the 'A' cell pass without any foreground pixel.
  ASSERT_TRUE(std::any_of(std::begin(glyph_a), std::end(glyph_a), [](std::uint8_t bits) { return bits != 0; }));
  const auto expect_cell = [&](int row, int column, std::uint8_t code, int fg, int bg) {
    for (int line = 0; line < 16; ++line) {
      for (int x = 0; x < 8; ++x) {
        const int want = (pc::FONT_8X16[code][line] & (0x80 >> x)) ? fg : bg;
        // Cell (2, 5) begins at (2 * 16) * 640 + 5 * 8 = pixel 20520.
        const std::size_t at = (row * 16 + line) * 640 + column * 8 + x;
        ASSERT_EQ(decoded.pixels[at], want)
            << "cell (" << row << ", " << column << ") pixel (" << x << ", " << line << ")";
      }
    }
  };
  expect_cell(2, 5, 'A', 7, 0);
  expect_cell(24, 79, 196, 14, 1);
  expect_cell(10, 0, 'X', 15, 0);
  expect_cell(3, 0, ' ', 7, 0);
  expect_cell(2, 6, ' ', 7, 0);
}

}  // namespace
