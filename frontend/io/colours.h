#pragma once
// Palettes as a modern display shows them. The VGA's DAC holds six bits a
// component, and each one shows as the 8-bit value pc::DacTo8Bit gives it;
// every picture made here (the window, the terminal's images, the PNGs)
// expands its palette through that one rule, once a frame, and then looks
// each pixel up.

#include <array>
#include <cstddef>
#include <cstdint>

#include "pc/screen_state.h"

namespace frontend {

struct Rgb {
  std::uint8_t red, green, blue;
  bool operator==(const Rgb&) const = default;
};

// A palette laid out as the DAC holds it (red, green, blue for each entry,
// six bits each) as the colours a display shows for its entries.
template <std::size_t BYTES>
constexpr std::array<Rgb, BYTES / 3> ExpandPalette(const std::array<std::uint8_t, BYTES>& components) {
  static_assert(BYTES % 3 == 0, "a palette is red, green, blue for each entry");
  std::array<Rgb, BYTES / 3> colours{};
  for (std::size_t i = 0; i < colours.size(); ++i) {
    colours[i] = {pc::DacTo8Bit(components[i * 3]), pc::DacTo8Bit(components[i * 3 + 1]),
                  pc::DacTo8Bit(components[i * 3 + 2])};
  }
  return colours;
}

}  // namespace frontend
