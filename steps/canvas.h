#pragma once
// The picture put together off the screen and copied to the frame in one go,
// so the screen never shows a grid half drawn. The canvas is laid out as the
// frame is, 320 pixels to a row, row-major, and so are the frames the steps
// keep beside it.

#include <cstdint>

namespace steps {

// Where pixel (x, y) is in the canvas or a frame.
int Offset(int x, int y);

// The whole canvas in one colour.
void ClearCanvas(std::uint8_t colour);

// A pixel, and a line with both its ends, as PlotPixel and DrawLine draw
// them: those off the screen are skipped.
void Plot(int x, int y, std::uint8_t colour);
void Line(int x1, int y1, int x2, int y2, std::uint8_t colour);

// A filled rectangle, and the outline of a square of `size` pixels a side,
// from its top left pixel (x, y).
void FillRect(int x, int y, int width, int height, std::uint8_t colour);
void Outline(int x, int y, int size, std::uint8_t colour);

// The canvas onto the visible frame: all of it, or the `width` pixels at the
// left of the `rows` rows from `top` on, row by row in one go.
void ShowCanvas();
void ShowCanvasRows(int top, int rows, int width);

}  // namespace steps
