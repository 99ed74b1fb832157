/*
 * Draws into one static off-screen surface through the clipping toolkit routines, and nothing
 * reaches the visible frame until ShowCanvas or ShowCanvasRows copies it there.
 */
#include "steps/canvas.h"

#include <cstring>

#include "screen/mode13h.h"
#include "screen/surface.h"
#include "steps/layout.h"

namespace steps {

static_assert(TEXT_CELLS_ACROSS * CELL == SCREEN_WIDTH);

namespace {

ScreenSurface Canvas;

}  // namespace

int Offset(int x, int y) { return y * SCREEN_WIDTH + x; }

void ClearCanvas(std::uint8_t colour) { ClearBuffer(Canvas, colour); }

void Plot(int x, int y, std::uint8_t colour) { PlotPixel(x, y, colour, Canvas); }

void Line(int x1, int y1, int x2, int y2, std::uint8_t colour) { DrawLine(x1, y1, x2, y2, colour, Canvas); }

void FillRect(int x, int y, int width, int height, std::uint8_t colour) {
  for (int row = y; row < y + height; ++row) {
    for (int column = x; column < x + width; ++column) PlotPixel(column, row, colour, Canvas);
  }
}

// With x = 10 and size 6 the sides lie at columns 10 and 15; corners are plotted twice in the same
// colour.
void Outline(int x, int y, int size, std::uint8_t colour) {
  for (int i = 0; i < size; ++i) {
    PlotPixel(x + i, y, colour, Canvas);
    PlotPixel(x + i, y + size - 1, colour, Canvas);
    PlotPixel(x, y + i, colour, Canvas);
    PlotPixel(x + size - 1, y + i, colour, Canvas);
  }
}

void ShowCanvas() { std::memcpy(VgaScreen, Canvas, sizeof(ScreenSurface)); }

// Nothing is clipped here, unlike in the drawing calls: the rows must lie in 0..199 and width must
// not exceed 320.
void ShowCanvasRows(int top, int rows, int width) {
  for (int y = top; y < top + rows; ++y) std::memcpy(VgaScreen + Offset(0, y), Canvas + Offset(0, y), width);
}

}  // namespace steps
