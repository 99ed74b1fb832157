/*
 * Swaps one entry of the bus's port table, checking the range first.
 */
#include "pc/port_bus.h"

#include <stdexcept>
#include <string>

namespace pc {

PortDevice* PortBus::Plug(std::uint16_t port, PortDevice* device) {
  // 3BFh wraps to FFFFFFFFh, so one comparison refuses ports on both sides.
  const unsigned slot = static_cast<unsigned>(port) - FIRST_PORT;
  if (slot >= PORTS) throw std::out_of_range("port " + std::to_string(port) + " is not decoded on this bus");
  PortDevice* before = devices_[slot];
  devices_[slot] = device;
  return before;
}

}  // namespace pc
