#include "pc/bios_video.h"

#include <algorithm>
#include <cstring>

#include "pc/default_palette.h"
#include "pc/font.h"

namespace pc {
namespace {

// Teletype geometry of mode 13h: 8 x 8 cells over 320 x 200 pixels.
constexpr int GRAPHICS_COLUMNS = FRAME_WIDTH / 8;
constexpr int CELL_PIXELS = 8;
constexpr std::uint8_t GLYPH_COLOUR = 7;
constexpr std::uint16_t BLANK_CELL = ' ' | TEXT_ATTRIBUTE << 8;

}  // namespace

void BiosVideo::Reset() {
  mode_ = MODE_TEXT;
  text_.fill(BLANK_CELL);
  cursor_row_ = cursor_column_ = 0;
}

bool BiosVideo::Interrupt(std::uint16_t ax, std::uint16_t bx, std::uint16_t cx, std::uint16_t dx) {
  const auto high = [](std::uint16_t reg) { return static_cast<std::uint8_t>(reg >> 8); };
  const auto low = [](std::uint16_t reg) { return static_cast<std::uint8_t>(reg & 0xFF); };
  switch (high(ax)) {
    case 0x00: return SetMode(low(ax));
    case 0x02: SetCursor(high(bx), high(dx), low(dx)); return false;
    case 0x09: Repeat(low(ax), low(bx), cx); return false;
    default: return false;
  }
}

bool BiosVideo::SetMode(std::uint8_t mode) {
  if (mode == MODE_13H) {
    memory_.fill(0);
    dac_.Load(DEFAULT_DAC);
  } else if (mode == MODE_TEXT) {
    // The DAC is left as it is: text mode shows nothing of it that the program can see.
    text_.fill(BLANK_CELL);
  } else {
    return false;
  }
  mode_ = mode;
  cursor_row_ = cursor_column_ = 0;
  return true;
}

int BiosVideo::Columns() const { return mode_ == MODE_13H ? GRAPHICS_COLUMNS : TEXT_COLUMNS; }

void BiosVideo::SetCursor(std::uint8_t page, int row, int column) {
  // The one page there is; a place off the screen would have the teletype
  // write outside it.
  if (page != 0 || row >= TEXT_ROWS || column >= Columns()) return;
  cursor_row_ = row;
  cursor_column_ = column;
}

void BiosVideo::Repeat(std::uint8_t code, std::uint8_t attribute, int count) {
  const int cells = TEXT_ROWS * Columns();
  for (int cell = cursor_row_ * Columns() + cursor_column_; count > 0 && cell < cells; ++cell, --count) {
    Draw(cell / Columns(), cell % Columns(), code, attribute);
  }
}

void BiosVideo::Teletype(std::string_view cp437) {
  for (char byte : cp437) Put(static_cast<std::uint8_t>(byte));
}

void BiosVideo::Put(std::uint8_t code) {
  switch (code) {
    case '\a': break;
    case '\b':
      if (cursor_column_ > 0) --cursor_column_;
      break;
    case '\t':
      // The runtime expands a tab into spaces up to the next multiple of 8.
      do {
        PutGlyph(' ');
      } while (cursor_column_ % 8 != 0);
      break;
    case '\r': cursor_column_ = 0; break;
    case '\n':
      // The runtime writes LF as CR LF.
      cursor_column_ = 0;
      NewLine();
      break;
    default: PutGlyph(code); break;
  }
}

// In text mode the character and its attribute; in mode 13h the glyph in
// the attribute's colour on colour 0.
void BiosVideo::Draw(int row, int column, std::uint8_t code, std::uint8_t attribute) {
  if (mode_ == MODE_13H) {
    std::uint8_t* cell = memory_.data() + row * CELL_PIXELS * FRAME_WIDTH + column * CELL_PIXELS;
    for (int y = 0; y < CELL_PIXELS; ++y) {
      const std::uint8_t bits = FONT_8X8[code][y];
      for (int x = 0; x < CELL_PIXELS; ++x) {
        cell[y * FRAME_WIDTH + x] = (bits & (0x80 >> x)) ? attribute : 0;
      }
    }
  } else {
    text_[row * TEXT_COLUMNS + column] = static_cast<std::uint16_t>(code | attribute << 8);
  }
}

void BiosVideo::PutGlyph(std::uint8_t code) {
  Draw(cursor_row_, cursor_column_, code, mode_ == MODE_13H ? GLYPH_COLOUR : TEXT_ATTRIBUTE);
  // The BIOS wraps as soon as the last column is written, not at the next glyph.
  if (++cursor_column_ == Columns()) {
    cursor_column_ = 0;
    NewLine();
  }
}

void BiosVideo::NewLine() {
  if (cursor_row_ + 1 < TEXT_ROWS) {
    ++cursor_row_;
  } else {
    ScrollUp();
  }
}

void BiosVideo::ScrollUp() {
  if (mode_ == MODE_13H) {
    constexpr int ROW_BYTES = CELL_PIXELS * FRAME_WIDTH;
    std::memmove(memory_.data(), memory_.data() + ROW_BYTES, FRAME_BYTES - ROW_BYTES);
    std::fill_n(memory_.data() + FRAME_BYTES - ROW_BYTES, ROW_BYTES, std::uint8_t{0});
  } else {
    std::copy(text_.begin() + TEXT_COLUMNS, text_.end(), text_.begin());
    std::fill(text_.end() - TEXT_COLUMNS, text_.end(), BLANK_CELL);
  }
}

}  // namespace pc
