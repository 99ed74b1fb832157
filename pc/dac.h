#pragma once
// The VGA's DAC: the colour table of 256 entries, each a red, a green and a
// blue component of six bits. Port 3C7h selects an entry for reading and
// 3C8h one for writing; 3C9h moves one component, red, green, blue, and after
// blue goes on to the next entry by itself. Reads and writes keep latches of
// their own, as the hardware does.

#include <array>
#include <cstdint>

#include "pc/screen_state.h"

namespace pc {

class Dac {
 public:
  using Colours = std::array<std::uint8_t, DAC_BYTES>;  // red, green, blue per entry

  std::uint8_t In(std::uint16_t port);
  void Out(std::uint16_t port, std::uint8_t value);

  // Loads the whole table at once, as the BIOS does at a mode switch; the latches stay.
  void Load(const std::uint8_t (&colours)[DAC_BYTES]);
  const Colours& colours() const { return colours_; }
  // Power on: every entry black, both latches at entry 0, red.
  void Reset();

 private:
  Colours colours_{};
  std::uint8_t read_index_ = 0;
  std::uint8_t read_step_ = 0;  // 0, 1, 2: red, green, blue
  std::uint8_t write_index_ = 0;
  std::uint8_t write_step_ = 0;
};

}  // namespace pc
