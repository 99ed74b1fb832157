// The program's calls to the VGA and the BIOS (screen/vga.h), each handed to
// the machine the program runs on.

#include "screen/vga.h"

#include "pc/machine.h"

std::uint8_t PortIn(std::uint16_t port) { return pc::TheMachine().In(port); }

void PortOut(std::uint16_t port, std::uint8_t value) { pc::TheMachine().Out(port, value); }

void VideoInterrupt(std::uint16_t ax) { pc::TheMachine().VideoInterrupt(ax); }

std::uint8_t* VgaFrameSegment() { return pc::TheMachine().FrameSegment(); }
