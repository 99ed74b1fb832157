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

// A palette's colours as bytes: red, green, blue for each entry.
template <std::size_t COLOURS>
const std::uint8_t* PaletteBytes(const std::array<Rgb, COLOURS>& palette) {
  static_assert(sizeof(Rgb) == 3, "a colour is its three bytes");
  return reinterpret_cast<const std::uint8_t*>(palette.data());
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
    PageDraw(screen.frame.data(), pc::FRAME_WIDTH, pc::FRAME_HEIGHT, PaletteBytes(palette),
             static_cast<int>(palette.size()));
    PageCursor(-1, 0, 0);
    return;
  }
  DrawTextImage(screen, text_pixels_);
  PageDraw(text_pixels_.data(), TEXT_IMAGE_WIDTH, TEXT_IMAGE_HEIGHT, PaletteBytes(TEXT_PALETTE),
           static_cast<int>(TEXT_PALETTE.size()));
  const int row = screen.cursor_row, column = screen.cursor_column;
  if (row >= 0 && row < pc::TEXT_ROWS && column >= 0 && column < pc::TEXT_COLUMNS) {
    // The BIOS's underline cursor takes the cell's foreground colour.
    PageCursor(row, column, (screen.text[row * pc::TEXT_COLUMNS + column] >> 8) & 0x0F);
  } else {
    PageCursor(-1, 0, 0);
  }
}

}  // namespace frontend
