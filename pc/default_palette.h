#pragma once
// The 256-colour table the VGA BIOS loads on every switch to mode 13h:
// 16 EGA colours, 16 greys, then 9 bands of 24 hues and 8 blacks.

#include <cstdint>

#include "pc/screen_state.h"

namespace pc {

extern const std::uint8_t DEFAULT_DAC[DAC_BYTES];  // six-bit red, green, blue per entry

}  // namespace pc
