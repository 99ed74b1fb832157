#pragma once
// The I/O bus: which device answers each port. The board decodes the VGA's
// block of ports, 3C0h to 3DFh, and plugs its own devices in there; a port
// with nothing on it reads all ones and ignores what is written, as a port
// nobody drives does on a real bus.

#include <cstdint>

namespace pc {

// A device on the bus, answering the ports it is plugged in at.
class PortDevice {
 public:
  virtual ~PortDevice() = default;
  virtual std::uint8_t In(std::uint16_t port) = 0;
  virtual void Out(std::uint16_t port, std::uint8_t value) = 0;
};

// One of the board's own devices on the bus: its In and Out answer the
// ports. The device itself stays a plain class, which its tests drive
// directly (and whose every member access the sanitizer build would
// otherwise check as one of a polymorphic class).
template <typename Device>
class PortsOf final : public PortDevice {
 public:
  explicit PortsOf(Device& device) : device_(device) {}
  std::uint8_t In(std::uint16_t port) override { return device_.In(port); }
  void Out(std::uint16_t port, std::uint8_t value) override { device_.Out(port, value); }

 private:
  Device& device_;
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
    const unsigned slot = static_cast<unsigned>(port) - FIRST_PORT;  // wraps for ports below the block
    PortDevice* device = slot < PORTS ? devices_[slot] : nullptr;
    return device ? device->In(port) : FLOATING;
  }
  void Out(std::uint16_t port, std::uint8_t value) const {
    const unsigned slot = static_cast<unsigned>(port) - FIRST_PORT;
    if (PortDevice* device = slot < PORTS ? devices_[slot] : nullptr) device->Out(port, value);
  }

 private:
  PortDevice* devices_[PORTS] = {};
};

}  // namespace pc
