/*
 * Formats EdgeTable's rows and places text by the screen's character cells. PutText writes cell by
 * cell through the BIOS, while PrintCaption sets the cursor and prints the two pieces that Split
 * measures. Both move the one shared cursor, so whoever prints next must set it first.
 */
#include "steps/text.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "pc/dos.h"
#include "polygon/polygon.h"
#include "screen/vga.h"
#include "steps/layout.h"

namespace steps {

namespace {

void Entry(char* out, std::size_t size, std::int16_t value) {
  if (value == EDGE_UNSET) {
    std::snprintf(out, size, "-");
  } else {
    std::snprintf(out, size, "%d", value);
  }
}

}  // namespace

void SetCursor(int row, int column) {
  // Row in the high byte, column in the low: row 22, column 0 is 1600h.
  VideoInterrupt(0x0200, 0x0000, 0, static_cast<std::uint16_t>(row << 8 | column));
}

void PutText(int row, int column, const char* text, std::uint8_t colour, int cells) {
  for (int i = 0; i < cells && column + i < TEXT_CELLS_ACROSS; ++i) {
    const char c = *text != '\0' ? *text++ : ' ';
    // Function 09h does not advance the cursor, so each cell needs its own move.
    SetCursor(row, column + i);
    VideoInterrupt(static_cast<std::uint16_t>(0x0900 | static_cast<unsigned char>(c)), colour, 1);
  }
}

void TableRow(char* out, std::size_t size, int y) {
  char first[8], second[8];
  Entry(first, sizeof first, EdgeTable.EdgeFirst[y]);
  Entry(second, sizeof second, EdgeTable.EdgeSecond[y]);
  std::snprintf(out, size, " %2d|%4s %4s", y, first, second);
}

CaptionLines Split(const char* caption) {
  const int length = static_cast<int>(std::strlen(caption));
  if (length <= TEXT_CELLS_ACROSS) return {length, 0};
  int first = TEXT_CELLS_ACROSS;
  for (int i = TEXT_CELLS_ACROSS - 1; i > 0; --i) {
    if (caption[i] == ' ') {
      first = i + 1;
      break;
    }
  }
  // With 78 characters and the last usable space at index 30, 47 would be left for 39 cells;
  // breaking at 40 leaves 38.
  if (length - first > CAPTION_LAST_ROW_CELLS) first = TEXT_CELLS_ACROSS;
  return {first, std::min(length - first, CAPTION_LAST_ROW_CELLS)};
}

void PrintCaption(const char* caption) {
  const CaptionLines lines = Split(caption);
  SetCursor(CAPTION_ROW, 0);
  pc::Printf("%.*s", lines.first, caption);
  if (lines.first < TEXT_CELLS_ACROSS) VideoInterrupt(0x0900 | ' ', TEXT, TEXT_CELLS_ACROSS - lines.first);
  SetCursor(CAPTION_ROW + 1, 0);
  pc::Printf("%.*s", lines.second, caption + lines.first);
  VideoInterrupt(0x0900 | ' ', TEXT, TEXT_CELLS_ACROSS - lines.second);
}

}  // namespace steps
