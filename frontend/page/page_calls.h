#pragma once
// What the front end tells the page and asks of it: the calls into the
// page's script (web/page.js, its VgapolyPage). They are made on the page's
// one thread, from the program's calls into the machine. A picture goes as
// it would into a paletted PNG: one palette index a pixel, row-major, and
// the palette as red, green, blue for each entry, as a display shows them;
// the cursor as its cell's place and its colour's index, or a negative row
// for none.

#include <cstdint>
#include <string_view>

namespace frontend {

void PageConsole(std::string_view utf8);
void PageDraw(const std::uint8_t* pixels, int width, int height, const std::uint8_t* palette, int colours);
void PageCursor(int row, int column, int colour);
void PageMode(std::uint8_t mode);
void PageWaiting(bool waiting);
void PageScreenshot();
void PageToggleFullscreen();
// Ends the page's turn (PagePause) at once: a key or a break has come.
void PageWake();
// Whether a key pressed now is meant for the program: the focus is on the
// screen or on nothing in particular, not on a button or the transcript.
bool PageTakesKeys();
// How long a pass's picture stays up before the next: a frame, half a
// second when the reader has asked for calm, or a negative time while the
// page is hidden and nothing is drawn at all.
double PagePaintInterval(bool moving);
// Hands the thread to the page for `ms` milliseconds, or until PageWake;
// with 0, just long enough for the page to take its events and draw.
void PagePause(double ms);

}  // namespace frontend
