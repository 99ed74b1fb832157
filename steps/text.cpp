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

void Blank(int count) {
  if (count > 0) VideoInterrupt(0x0900 | ' ', TEXT, static_cast<std::uint16_t>(count));
}

}  // namespace

void SetCursor(int row, int column) {
  // Row in the high byte, column in the low: row 22, column 0 is 1600h.
  VideoInterrupt(0x0200, 0x0000, 0, static_cast<std::uint16_t>(row << 8 | column));
}

void PutText(int row, int column, const char* text, std::uint8_t colour, int cells, int across) {
  for (int i = 0; i < cells && column + i < across; ++i) {
    const char c = *text != '\0' ? *text++ : ' ';
    SetCursor(row, column + i);
    VideoInterrupt(static_cast<std::uint16_t>(0x0900 | static_cast<unsigned char>(c)), colour, 1);
  }
}

std::string TableRow(int y) {
  char first[8], second[8], row[32];
  Entry(first, sizeof first, EdgeTable.EdgeFirst[y]);
  Entry(second, sizeof second, EdgeTable.EdgeSecond[y]);
  std::snprintf(row, sizeof row, " %2d|%4s %4s", y, first, second);
  return row;
}

std::vector<std::string> WrapCaption(const std::string& caption, int across) {
  std::vector<std::string> rows;
  std::size_t start = 0;
  while (caption.size() - start > static_cast<std::size_t>(across)) {
    // The last space that leaves the row no wider than `across`, kept at its end.
    std::size_t end = start + across;
    const std::size_t space = caption.rfind(' ', end - 1);
    if (space != std::string::npos && space > start) end = space + 1;
    rows.push_back(caption.substr(start, end - start));
    start = end;
  }
  rows.push_back(caption.substr(start));
  return rows;
}

int CaptionTop(const std::vector<std::string>& rows, int across) {
  const int own = across == TEXT_CELLS_ACROSS ? CAPTION_ROWS : 1;
  return KEYS_ROW - std::max<int>(own, static_cast<int>(rows.size()));
}

void PrintCaption(const std::string& caption, int across) {
  const std::vector<std::string> rows = WrapCaption(caption, across);
  const int top = CaptionTop(rows, across);
  for (int row = top; row < KEYS_ROW; ++row) {
    SetCursor(row, 0);
    const std::size_t i = static_cast<std::size_t>(row - top);
    const std::string& text = i < rows.size() ? rows[i] : std::string();
    if (!text.empty()) pc::Printf("%s", text.c_str());
    // A row printed to its last cell has taken the cursor on to the next.
    if (static_cast<int>(text.size()) < across) Blank(across - static_cast<int>(text.size()));
  }
}

void PutCaption(const std::string& caption, int across, std::uint8_t colour, int from) {
  const std::vector<std::string> rows = WrapCaption(caption, across);
  const int top = CaptionTop(rows, across);
  for (int row = std::max(top, from); row < KEYS_ROW; ++row) {
    const std::size_t i = static_cast<std::size_t>(row - top);
    PutText(row, 0, i < rows.size() ? rows[i].c_str() : "", colour, across, across);
  }
}

}  // namespace steps
