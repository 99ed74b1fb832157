#pragma once
// What the display shows at one moment: the mode, the mode-13h frame, the
// DAC's colours and the 80 x 25 text screen with its cursor. The machine
// copies its live state into one of these for front ends and screenshots.

#include <array>
#include <cstdint>

#include "pc/dos.h"  // the modes' numbers, which the program uses too

namespace pc {

inline constexpr int FRAME_WIDTH = 320;
inline constexpr int FRAME_HEIGHT = 200;
inline constexpr int FRAME_BYTES = FRAME_WIDTH * FRAME_HEIGHT;
inline constexpr int TEXT_COLUMNS = 80;
inline constexpr int TEXT_ROWS = 25;
inline constexpr int DAC_BYTES = 256 * 3;
inline constexpr std::uint8_t TEXT_ATTRIBUTE = 0x07;  // light grey on black

// The mouse driver's cursor: whether it is shown, and where, in the driver's
// coordinates (pc/dos.h: 640 x 200 over the picture, the hot spot at x, y).
// A front end draws it over the picture, never into the frame: in mode 13h
// an arrow from pixel (x / 2, y), in text mode the cell (x / 8, y / 8)
// inverted. It may stand outside the picture when the program's range lets it.
struct MouseCursor {
  bool shown = false;
  int x = MOUSE_WIDTH / 2;
  int y = MOUSE_HEIGHT / 2;
  bool operator==(const MouseCursor&) const = default;
};

struct ScreenState {
  std::uint8_t mode = MODE_TEXT;
  std::array<std::uint8_t, FRAME_BYTES> frame{};               // palette indexes, row-major
  std::array<std::uint8_t, DAC_BYTES> dac{};                   // six-bit red, green, blue
  std::array<std::uint16_t, TEXT_COLUMNS * TEXT_ROWS> text{};  // character | attribute << 8
  int cursor_row = 0;
  int cursor_column = 0;
  MouseCursor mouse;
};
static_assert(FRAME_BYTES == 64000);

// Whether two states look the same on the display: in mode 13h the frame and
// its colours, in text mode the cells and the cursor, and in both the mouse
// cursor where it is shown; nothing the mode hides.
inline bool SameScreen(const ScreenState& a, const ScreenState& b) {
  if (a.mode != b.mode) return false;
  if ((a.mouse.shown || b.mouse.shown) && a.mouse != b.mouse) return false;
  if (a.mode == MODE_13H) return a.frame == b.frame && a.dac == b.dac;
  return a.text == b.text && a.cursor_row == b.cursor_row && a.cursor_column == b.cursor_column;
}
static_assert(DAC_BYTES == 768);

// A six-bit DAC component as the 8-bit value a modern display shows.
constexpr std::uint8_t DacTo8Bit(std::uint8_t component) {
  return static_cast<std::uint8_t>((component * 255 + 31) / 63);
}
static_assert(DacTo8Bit(0) == 0 && DacTo8Bit(63) == 255 && DacTo8Bit(42) == 170 && DacTo8Bit(21) == 85);

}  // namespace pc
