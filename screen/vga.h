#pragma once
// The program's one window onto the VGA and the BIOS: I/O ports in and out,
// the video interrupt and the frame segment. Everything that touches display
// hardware goes through here.

#include <cstdint>

#include "pc/machine.h"

// The VGA's ports: the DAC's read index (3C7h), write index (3C8h) and data
// (3C9h), and Input Status 1 (3DAh), whose bit 3 is set during a vertical retrace.
using pc::DAC_DATA;
using pc::DAC_READ_INDEX;
using pc::DAC_WRITE_INDEX;
using pc::INPUT_STATUS_1;
using pc::STATUS_VERTICAL_RETRACE;

// Reads one byte from an I/O port (3C9h: DAC data, 3DAh: Input Status 1).
inline std::uint8_t PortIn(std::uint16_t port) { return pc::TheMachine().In(port); }

// Writes one byte to an I/O port (3C7h, 3C8h: DAC indexes, 3C9h: DAC data).
inline void PortOut(std::uint16_t port, std::uint8_t value) { pc::TheMachine().Out(port, value); }

// int 10h with AX as given; function 00h (AH = 0) sets the video mode in AL.
inline void VideoInterrupt(std::uint16_t ax) { pc::TheMachine().VideoInterrupt(ax); }

// Segment A000h: the mode-13h frame, 64,000 visible bytes of the 65,536.
inline std::uint8_t* VgaFrameSegment() { return pc::TheMachine().FrameSegment(); }
