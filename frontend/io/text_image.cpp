/*
 * Paints the text screen as palette indexes into the caller's buffer. DrawTextImage fills every
 * cell, so DrawTextCursor has to come after it or its underline is painted over. Both return
 * without drawing when the buffer is shorter than TEXT_IMAGE_PIXELS.
 */
#include "frontend/io/text_image.h"

#include "pc/font.h"

namespace frontend {

void DrawTextImage(const pc::ScreenState& screen, std::span<std::uint8_t> pixels) {
  if (pixels.size() < static_cast<std::size_t>(TEXT_IMAGE_PIXELS)) return;
  for (int row = 0; row < pc::TEXT_ROWS; ++row) {
    for (int column = 0; column < pc::TEXT_COLUMNS; ++column) {
      // A cell of 0x1F41 is glyph 0x41 with attribute 0x1F: foreground 15 on background 1.
      const std::uint16_t cell = screen.text[row * pc::TEXT_COLUMNS + column];
      const std::uint8_t* glyph = pc::FONT_8X16[cell & 0xFF];
      const std::uint8_t attribute = cell >> 8;
      const std::uint8_t foreground = attribute & 0x0F;
      const std::uint8_t background = (attribute >> 4) & 0x07;
      // The cell's top left pixel: row 1, column 2 starts at 1 * 16 * 640 + 2 * 8 = 10256.
      std::uint8_t* out = pixels.data() + row * TEXT_CELL_HEIGHT * TEXT_IMAGE_WIDTH + column * TEXT_CELL_WIDTH;
      for (int line = 0; line < TEXT_CELL_HEIGHT; ++line, out += TEXT_IMAGE_WIDTH) {
        const std::uint8_t bits = glyph[line];
        for (int x = 0; x < TEXT_CELL_WIDTH; ++x) {
          // The glyph byte's top bit is the leftmost pixel.
          out[x] = (bits & (0x80 >> x)) ? foreground : background;
        }
      }
    }
  }
}

void DrawTextCursor(const pc::ScreenState& screen, std::span<std::uint8_t> pixels) {
  if (pixels.size() < static_cast<std::size_t>(TEXT_IMAGE_PIXELS)) return;
  const int row = screen.cursor_row;
  const int column = screen.cursor_column;
  // Checked before the cell is read, as the position indexes both screen.text and the pixels.
  if (row < 0 || row >= pc::TEXT_ROWS || column < 0 || column >= pc::TEXT_COLUMNS) return;
  const std::uint8_t colour = (screen.text[row * pc::TEXT_COLUMNS + column] >> 8) & 0x0F;
  // Scan lines 14 and 15 of the 16: the BIOS's underline cursor in mode 03h.
  for (int line = TEXT_CELL_HEIGHT - 2; line < TEXT_CELL_HEIGHT; ++line) {
    std::uint8_t* out = pixels.data() + (row * TEXT_CELL_HEIGHT + line) * TEXT_IMAGE_WIDTH + column * TEXT_CELL_WIDTH;
    for (int x = 0; x < TEXT_CELL_WIDTH; ++x) out[x] = colour;
  }
}

}  // namespace frontend
