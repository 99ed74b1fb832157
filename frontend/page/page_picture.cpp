/*
 * Turns a snapshot into 32-bit pixels and hands them to the page. Start and Show copy the
 * machine's screen into live_ and paint it; AtTurn decides when a new copy is due and then goes
 * through Show. Paint maps palette indexes to colours in rgba_, a buffer both modes share.
 */
#include "frontend/page/page_picture.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstddef>

#include "frontend/io/colours.h"
#include "frontend/page/page_calls.h"
#include "frontend/page/page_clock.h"
#include "pc/machine.h"

namespace frontend {

namespace {

// A colour as ImageData holds it.
std::uint32_t Rgba(const Rgb& colour) {
  // Red goes in the low byte, so little-endian memory holds red, green, blue, alpha: red 0x12,
  // green 0x34, blue 0x56 gives 0xFF563412.
  return 0xFF000000u | std::uint32_t{colour.blue} << 16 | std::uint32_t{colour.green} << 8 | colour.red;
}

}  // namespace

void PagePicture::Start(pc::Machine& machine) {
  machine.Snapshot(live_);
  PageMode(live_.mode);
  Paint(live_);
}

void PagePicture::Show(pc::Machine& machine) {
  if (!drawn_) return;
  machine.Snapshot(live_);
  Paint(live_);
}

void PagePicture::AtTurn(pc::Machine& machine) {
  const double now = emscripten_get_now();
  if (!drawn_ || now < next_paint_ms_) return;
  const double interval = PagePaintInterval(live_.mode == pc::MODE_13H);
  // A negative interval means no painting. next_paint_ms_ stays put, so the first turn with an
  // interval of zero or more paints at once.
  if (interval < 0) return;
  Show(machine);
  next_paint_ms_ = now + std::max(interval, PAGE_FRAME_MS);
}

void PagePicture::Paint(const pc::ScreenState& screen) {
  if (!drawn_) return;
  if (screen.mode == pc::MODE_13H) {
    const std::array<Rgb, 256> palette = ExpandPalette(screen.dac);
    std::array<std::uint32_t, 256> colours;
    for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = Rgba(palette[i]);
    for (int i = 0; i < pc::FRAME_BYTES; ++i) rgba_[i] = colours[screen.frame[i]];
    PageDraw(rgba_.data(), pc::FRAME_WIDTH, pc::FRAME_HEIGHT);
    PageCursor(-1, 0, 0);
    return;
  }
  DrawTextImage(screen, text_pixels_);
  std::array<std::uint32_t, 16> colours;
  for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = Rgba(TEXT_PALETTE[i]);
  for (int i = 0; i < TEXT_IMAGE_PIXELS; ++i) rgba_[i] = colours[text_pixels_[i] & 0x0F];
  PageDraw(rgba_.data(), TEXT_IMAGE_WIDTH, TEXT_IMAGE_HEIGHT);
  const int row = screen.cursor_row, column = screen.cursor_column;
  // The range check guards the index into text. A cell of 0x1F41 has attribute 0x1F, so its cursor
  // gets colour 15.
  if (row >= 0 && row < pc::TEXT_ROWS && column >= 0 && column < pc::TEXT_COLUMNS) {
    // The BIOS's underline cursor takes the cell's foreground colour.
    PageCursor(row, column, colours[(screen.text[row * pc::TEXT_COLUMNS + column] >> 8) & 0x0F]);
  } else {
    PageCursor(-1, 0, 0);
  }
}

}  // namespace frontend
