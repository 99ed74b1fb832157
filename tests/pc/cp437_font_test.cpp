// Code page 437 as Unicode, and the fonts drawn for the same codes: the
// terminal and the emulated screen must show the same character.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <span>

#include "pc/cp437.h"
#include "pc/font.h"

namespace {

TEST(Cp437, GlyphsAcrossTheTable) {
  const struct {
    std::uint8_t code;
    char32_t glyph;
  } cases[] = {
      {0x00, U' '},      {0x01, U'\u263A'}, {0x0A, U'\u25D9'}, {0x1F, U'\u25BC'}, {0x20, U' '},
      {'A', U'A'},       {0x7E, U'~'},      {0x7F, U'\u2302'}, {0x80, U'\u00C7'}, {0xB3, U'\u2502'},
      {0xC4, U'\u2500'}, {0xDB, U'\u2588'}, {0xE1, U'\u00DF'}, {0xFE, U'\u25A0'}, {0xFF, U'\u00A0'},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(pc::Cp437Glyph(c.code), c.glyph) << "code " << int{c.code};
  }
}

TEST(Cp437, Utf8KeepsAsciiAndControlCodes) {
  EXPECT_EQ(pc::Cp437ToUtf8("a\n\t\x01z"), "a\n\t\x01z");
  EXPECT_EQ(pc::Cp437ToUtf8("\xC4\xC4\n"), "\u2500\u2500\n");
  EXPECT_EQ(pc::Cp437ToUtf8("\x80\xFF"), "\u00C7\u00A0");
  EXPECT_EQ(pc::Cp437ToUtf8(std::string_view("\0", 1)), std::string("\0", 1));
}

template <std::size_t H>
bool Blank(const std::uint8_t (&glyph)[H]) {
  return std::all_of(glyph, glyph + H, [](std::uint8_t row) { return row == 0; });
}

// The shapes that prove the fonts were taken in code page 437 order.
template <std::size_t H>
void ExpectCp437Shapes(const std::uint8_t (&font)[256][H]) {
  // 196, the rule under the opening title: one full row, nothing else.
  const auto& rule = font[0xC4];
  EXPECT_EQ(std::count(rule, rule + H, 0xFF), 1);
  EXPECT_EQ(std::count(rule, rule + H, 0x00), static_cast<long>(H - 1));
  // 179: a vertical line through every row, the same column throughout.
  const auto& bar = font[0xB3];
  EXPECT_NE(bar[0], 0);
  EXPECT_TRUE(std::all_of(bar, bar + H, [&](std::uint8_t row) { return row == bar[0]; }));
  // 219: the full block.
  EXPECT_TRUE(std::all_of(font[0xDB], font[0xDB] + H, [](std::uint8_t row) { return row == 0xFF; }));
  // Spaces are blank, letters are not, and A (41h) and B (42h) differ.
  EXPECT_TRUE(Blank(font[0x20]));
  EXPECT_TRUE(Blank(font[0x00]));
  EXPECT_FALSE(Blank(font[0x41]));
  EXPECT_FALSE(std::equal(font[0x41], font[0x41] + H, font[0x42]));
}

TEST(Font, EightByEightIsInCp437Order) { ExpectCp437Shapes(pc::FONT_8X8); }

TEST(Font, EightBySixteenIsInCp437Order) { ExpectCp437Shapes(pc::FONT_8X16); }

}  // namespace
