#include "frontend/terminal/text_layout.h"

#include <algorithm>

#include "pc/cp437.h"

namespace frontend {

namespace {

bool BlankCell(std::uint16_t cell) {
  const std::uint8_t code = cell & 0xFF;
  return code == 0 || code == ' ';
}

// Cells of `row` up to the last non-blank one.
int RowLength(const pc::ScreenState& screen, int row) {
  int length = pc::TEXT_COLUMNS;
  while (length > 0 && BlankCell(screen.text[row * pc::TEXT_COLUMNS + length - 1])) --length;
  return length;
}

void AppendCells(const pc::ScreenState& screen, int row, int first, int count, std::string& out) {
  for (int column = first; column < first + count; ++column) {
    const std::uint8_t code = screen.text[row * pc::TEXT_COLUMNS + column] & 0xFF;
    pc::AppendUtf8(pc::Cp437Glyph(code), out);
  }
}

// Rows from the top through the last non-blank one or the cursor's.
int RowsInUse(const pc::ScreenState& screen) {
  int rows = std::clamp(screen.cursor_row + 1, 0, pc::TEXT_ROWS);
  for (int row = pc::TEXT_ROWS - 1; row >= rows; --row) {
    if (RowLength(screen, row) > 0) return row + 1;
  }
  return rows;
}

}  // namespace

TextLayout LayOutText(const pc::ScreenState& screen, int width) {
  width = std::clamp(width, 1, pc::TEXT_COLUMNS);
  TextLayout layout;
  const int rows = RowsInUse(screen);
  for (int row = 0; row < rows; ++row) {
    int length = RowLength(screen, row);
    if (row == screen.cursor_row) {
      // The cursor's piece is shown even when only blanks lead up to it.
      layout.cursor_line = static_cast<int>(layout.lines.size()) + screen.cursor_column / width;
      layout.cursor_column = screen.cursor_column % width;
      length = std::max(length, screen.cursor_column / width * width + 1);
    }
    for (int first = 0; first == 0 || first < length; first += width) {
      std::string line;
      const int count = std::clamp(RowLength(screen, row) - first, 0, width);
      AppendCells(screen, row, first, count, line);
      layout.lines.push_back(std::move(line));
    }
  }
  return layout;
}

std::string FinalText(const pc::ScreenState& screen) {
  if (screen.mode != pc::MODE_TEXT) return {};
  // A blank cursor row is where the prompt goes, so it gets no line of its own.
  int rows = RowsInUse(screen);
  if (rows == screen.cursor_row + 1 && RowLength(screen, screen.cursor_row) == 0 && screen.cursor_column == 0) {
    --rows;
  }
  std::string out;
  for (int row = 0; row < rows; ++row) {
    AppendCells(screen, row, 0, RowLength(screen, row), out);
    out += '\n';
  }
  return out;
}

}  // namespace frontend
