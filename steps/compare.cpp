#include "steps/compare.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "pc/dos.h"
#include "screen/mode13h.h"
#include "steps/canvas.h"
#include "steps/drawn.h"
#include "steps/keys.h"
#include "steps/text.h"
#include "steps/view.h"

namespace steps {

namespace {

// Both fills of the polygon, side by side, in cells of 5 x 5 pixels.
constexpr int PANEL_CELL = 5;
constexpr int PANEL_TOP = 4 * CELL;
// Text columns 2 and 21: a 17-cell heading from column 2 ends at 18, clear of the right panel.
constexpr int PANEL_LEFT[2] = {2 * CELL, 21 * CELL};
// The division rounds down to the text row holding the panels' bottom edge, so adding 2 leaves one
// whole row clear.
constexpr int PANEL_LEGEND_ROW = (PANEL_TOP + GRID_ROWS * PANEL_CELL) / CELL + 2;

void RenderPanel(int left, const std::uint8_t* drawn, const std::uint8_t* other, const Walk& w) {
  for (int y = 0; y < GRID_ROWS; ++y) {
    for (int x = 0; x < GRID_COLUMNS; ++x) {
      const int px = left + x * PANEL_CELL, py = PANEL_TOP + y * PANEL_CELL;
      FillRect(px, py, PANEL_CELL, PANEL_CELL, GRID_LINES);
      // Only the shape's own colour counts as filled; any other value in the frame is shown black.
      const bool here = drawn[Offset(x, y)] == w.shape.colour;
      FillRect(px + 1, py + 1, PANEL_CELL - 1, PANEL_CELL - 1, here ? w.shape.shown : BLACK);
      if (here != (other[Offset(x, y)] == w.shape.colour)) Outline(px, py, PANEL_CELL + 1, LEFT_OUT_MARK);
    }
  }
}

}  // namespace

int Compare(const Walk& w) {
  const Shape& s = w.shape;
  const std::uint8_t* by_line = DrawnByFill(FillPolygon, s.v, s.n, s.colour, DRAWN);
  const std::uint8_t* by_span = DrawnByFill(FillPolygonFast, s.v, s.n, s.colour, DRAWN_TOO);
  int line_pixels = 0, span_pixels = 0, differ = 0;
  for (int i = 0; i < SCREEN_WIDTH * SCREEN_HEIGHT; ++i) {
    line_pixels += by_line[i] == s.colour;
    span_pixels += by_span[i] == s.colour;
    differ += (by_line[i] == s.colour) != (by_span[i] == s.colour);
  }
  ClearCanvas(BLACK);
  RenderPanel(PANEL_LEFT[0], by_line, by_span, w);
  RenderPanel(PANEL_LEFT[1], by_span, by_line, w);
  ShowCanvas();
  char title[TEXT_CELLS_ACROSS + 1];
  std::snprintf(title, sizeof title, "%s: both fills", s.name);
  constexpr int ACROSS = TEXT_CELLS_ACROSS;
  PutText(0, 0, title, TITLE, ACROSS, ACROSS);
  PutText(2, PANEL_LEFT[0] / CELL, "FillPolygon", TITLE, 17, ACROSS);
  PutText(3, PANEL_LEFT[0] / CELL, "spans: DrawLine", TEXT, 17, ACROSS);
  PutText(2, PANEL_LEFT[1] / CELL, "FillPolygonFast", TITLE, 17, ACROSS);
  PutText(3, PANEL_LEFT[1] / CELL, "spans: FastSpan", TEXT, 17, ACROSS);
  PutText(PANEL_LEGEND_ROW, PANEL_LEFT[0] / CELL, "framed in yellow: where the two differ", LEFT_OUT_MARK, ACROSS,
          ACROSS);
  PutText(KEYS_ROW, 0, "any key:back N:new Esc:quit", TITLE, ACROSS, ACROSS);
  PrintCaption("FillPolygon: " + std::to_string(line_pixels) + " pixels. FillPolygonFast: " +
                   std::to_string(span_pixels) + ", " + std::to_string(differ) + " differ",
               ACROSS);
  SetCursor(KEYS_ROW - 1, 0);
  pc::Printf("\n");
  const int key = ReadKeyCode();
  if (key == KEY_ESCAPE) return WALK_QUIT;
  if (IsLetter(key, 'n')) return WALK_NEW;
  return BACK_TO_WALK;
}

}  // namespace steps
