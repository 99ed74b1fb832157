#pragma once
// The screen as a PNG, encoded to bytes in memory; where the bytes go is the
// caller's business (a screenshot, a capture, a test that decodes them back).
//   mode 13h:  320 x 200, 8-bit paletted: the frame's bytes as they are, and
//              the DAC's 256 entries as a display shows them (colours.h).
//   text mode: 640 x 400, 8-bit paletted with the 16 text colours: the cells
//              drawn with the 8 x 16 font, the cursor left out.

#include <cstdint>
#include <vector>

#include "pc/screen_state.h"

namespace frontend {

// The PNG file's bytes, or an empty vector if libpng failed.
std::vector<std::uint8_t> EncodePng(const pc::ScreenState& screen);

}  // namespace frontend
