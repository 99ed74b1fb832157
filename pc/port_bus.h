#pragma once
// The I/O bus: which device answers each port. The board decodes the VGA's
// block of ports, 3C0h to 3DFh, and plugs its own devices in there; a port
// with nothing on it reads all ones and ignores what is written, as a port
// nobody drives does on a real bus.

#include <array>
#include <cstdint>

namespace pc {

// A device on the bus, answering the ports it is plugged in at.
class PortDevice {
 public:
  virtual ~PortDevice() = default;
  virtual std::uint8_t In(std::uint16_t port) = 0;
  virtual void Out(std::uint16_t port, std::uint8_t value) = 0;
};

class PortBus {
 public:
  static constexpr std::uint16_t FIRST_PORT = 0x3C0;
  static constexpr std::uint16_t PORTS = 32;
  static constexpr std::uint8_t FLOATING = 0xFF;

  // Puts `device` (nullptr: nothing) at `port`, one of the decoded block, and
  // returns what answered there before. Throws std::out_of_range for any other port.
  PortDevice* Plug(std::uint16_t port, PortDevice* device);

  std::uint8_t In(std::uint16_t port) const {
    PortDevice* device = At(port);
    return device ? device->In(port) : FLOATING;
  }
  void Out(std::uint16_t port, std::uint8_t value) const {
    if (PortDevice* device = At(port)) device->Out(port, value);
  }

 private:
  PortDevice* At(std::uint16_t port) const {
    const unsigned slot = static_cast<unsigned>(port) - FIRST_PORT;  // wraps for ports below the block
    return slot < PORTS ? devices_[slot] : nullptr;
  }

  std::array<PortDevice*, PORTS> devices_{};
};

}  // namespace pc
