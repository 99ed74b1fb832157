/*
 * Turns port accesses into steps through one flat colour table, where index * 3 + step picks the
 * byte; 8-bit indexes and steps kept below 3 hold that within 0..767.
 */
#include "pc/dac.h"

#include <cstring>

#include "pc/port_bus.h"
#include "screen/vga.h"

namespace pc {

std::uint8_t Dac::In(std::uint16_t port) {
  switch (port) {
    case DAC_DATA: {
      const std::uint8_t value = colours_[read_index_ * 3 + read_step_];
      if (++read_step_ == 3) {
        read_step_ = 0;
        ++read_index_;  // wraps from 255 to 0, as the hardware's 8-bit latch does
      }
      return value;
    }
    case DAC_WRITE_INDEX: return write_index_;
    default: return PortBus::FLOATING;
  }
}

void Dac::Out(std::uint16_t port, std::uint8_t value) {
  switch (port) {
    case DAC_READ_INDEX:
      read_index_ = value;
      // Abandons a partly read entry, so the next data read starts at red.
      read_step_ = 0;
      break;
    case DAC_WRITE_INDEX:
      write_index_ = value;
      write_step_ = 0;
      break;
    case DAC_DATA:
      colours_[write_index_ * 3 + write_step_] = value & 0x3F;  // the DAC keeps six bits
      if (++write_step_ == 3) {
        write_step_ = 0;
        ++write_index_;
      }
      break;
    default: break;
  }
}

// Unlike Out, this copies without masking, so the table given must already hold six-bit
// components.
void Dac::Load(const std::uint8_t (&colours)[DAC_BYTES]) { std::memcpy(colours_.data(), colours, DAC_BYTES); }

void Dac::Reset() {
  colours_.fill(0);
  read_index_ = read_step_ = 0;
  write_index_ = write_step_ = 0;
}

}  // namespace pc
