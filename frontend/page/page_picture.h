#pragma once
// The picture on the page's canvas: the machine's snapshots as the
// screenshots hold them, mode 13h as the frame's 320 x 200 bytes with the
// DAC's colours, text mode as 640 x 400 drawn in the 8 x 16 font with the
// sixteen text colours and the cursor's place beside it (the page blinks it
// over the picture on its own). The page draws them and saves them as PNGs
// as they are. A picture that is not drawn keeps only the mode.

#include <cstdint>
#include <vector>

#include "frontend/io/text_image.h"
#include "pc/screen_state.h"

namespace pc {
class Machine;
}

namespace frontend {

class PagePicture {
 public:
  explicit PagePicture(bool drawn) : drawn_(drawn) {}

  // The screen a run starts on: its mode told to the page, drawn or not,
  // and its picture.
  void Start(pc::Machine& machine);
  // The machine's screen now, drawn.
  void Show(pc::Machine& machine);
  // `screen`, drawn.
  void Paint(const pc::ScreenState& screen);
  // At a page's turn: the picture drawn at most once a refresh, or as
  // seldom as the page asks, and not at all while it is hidden. The
  // program runs on the same whatever is drawn; only the copies of the
  // screen are fewer.
  void AtTurn(pc::Machine& machine);

 private:
  const bool drawn_;
  pc::ScreenState live_;
  double next_paint_ms_ = 0;  // on the monotonic clock
  std::vector<std::uint8_t> text_pixels_ = std::vector<std::uint8_t>(TEXT_IMAGE_PIXELS);
};

}  // namespace frontend
