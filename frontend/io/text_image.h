#pragma once
// The 80 x 25 text screen as a picture: each cell 8 x 16 pixels from the VGA
// font, so 640 x 400 palette indexes 0..15, row-major, one byte per pixel.
// The window and the screenshots both draw text mode from here.

#include <array>
#include <cstdint>
#include <span>

#include "frontend/io/colours.h"
#include "pc/screen_state.h"

namespace frontend {

inline constexpr int TEXT_CELL_WIDTH = 8;
inline constexpr int TEXT_CELL_HEIGHT = 16;
inline constexpr int TEXT_IMAGE_WIDTH = pc::TEXT_COLUMNS * TEXT_CELL_WIDTH;  // 640
inline constexpr int TEXT_IMAGE_HEIGHT = pc::TEXT_ROWS * TEXT_CELL_HEIGHT;   // 400
inline constexpr int TEXT_IMAGE_PIXELS = TEXT_IMAGE_WIDTH * TEXT_IMAGE_HEIGHT;

// The sixteen text colours of the attribute controller, as six-bit DAC values
// (red, green, blue for each). Colour 6 is brown, not dark yellow, as on every VGA.
inline constexpr std::array<std::uint8_t, 16 * 3> TEXT_COLOURS = {
    0,  0,  0,  0,  0,  42, 0,  42, 0,  0,  42, 42, 42, 0,  0,  42, 0,  42, 42, 21, 0,  42, 42, 42,
    21, 21, 21, 21, 21, 63, 21, 63, 21, 21, 63, 63, 63, 21, 21, 63, 21, 63, 63, 63, 21, 63, 63, 63,
};
// The same, as a display shows them.
inline constexpr std::array<Rgb, 16> TEXT_PALETTE = ExpandPalette(TEXT_COLOURS);

// Draws every cell of `screen.text` into `pixels` (TEXT_IMAGE_PIXELS bytes):
// the attribute's low nibble is the foreground, bits 4..6 the background;
// bit 7 (blink) shows as steady. The cursor is not drawn.
void DrawTextImage(const pc::ScreenState& screen, std::span<std::uint8_t> pixels);

// The cursor as the BIOS shapes it in mode 03h: an underline in the bottom
// two scan lines of the cell at (cursor_row, cursor_column), in the cell's
// foreground colour. Does nothing when the cursor is off the grid.
void DrawTextCursor(const pc::ScreenState& screen, std::span<std::uint8_t> pixels);

}  // namespace frontend
