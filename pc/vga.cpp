// The program's calls to the VGA and the BIOS (screen/vga.h), each handed to
// the machine the program runs on.

#include "screen/vga.h"

#include "pc/machine.h"

std::uint8_t PortIn(std::uint16_t port) { return pc::TheMachine().In(port); }

void PortOut(std::uint16_t port, std::uint8_t value) { pc::TheMachine().Out(port, value); }

void VideoInterrupt(std::uint16_t ax, std::uint16_t bx, std::uint16_t cx, std::uint16_t dx) {
  pc::TheMachine().VideoInterrupt(ax, bx, cx, dx);
}

std::uint8_t* VgaFrameSegment() { return pc::TheMachine().FrameSegment(); }
