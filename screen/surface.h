#pragma once
// The rest of the surface toolkit beside lines and spans: clearing a whole
// surface, plotting one pixel, and waiting for the vertical retrace.

#include <cstdint>

#include "screen/mode13h.h"

// Sets all 64,000 pixels of the surface to one colour. Surface first.
void ClearBuffer(ScreenSurface where, std::uint8_t colour);

// Sets the pixel (x, y) of the surface; one off the screen is not written.
// Surface last, as in DrawLine.
void PlotPixel(int x, int y, std::uint8_t colour, ScreenSurface where);

// Returns just after a vertical retrace has ended: waits for the next one to
// begin if the display is drawing, then for it to end.
void AwaitRetraceEnd();
