#pragma once
// The program's one window onto the VGA and the BIOS: I/O ports in and out,
// the video interrupt and the frame segment. Everything that touches display
// hardware goes through here; the machine the program runs on answers.

#include <cstdint>

// The VGA's ports: the DAC's read index (3C7h), write index (3C8h) and data
// (3C9h), and Input Status 1 (3DAh), whose bit 3 is set during a vertical retrace.
inline constexpr std::uint16_t DAC_READ_INDEX = 0x3C7;
inline constexpr std::uint16_t DAC_WRITE_INDEX = 0x3C8;
inline constexpr std::uint16_t DAC_DATA = 0x3C9;
inline constexpr std::uint16_t INPUT_STATUS_1 = 0x3DA;
inline constexpr std::uint8_t STATUS_VERTICAL_RETRACE = 0x08;

// Reads one byte from an I/O port (3C9h: DAC data, 3DAh: Input Status 1).
std::uint8_t PortIn(std::uint16_t port);

// Writes one byte to an I/O port (3C7h, 3C8h: DAC indexes, 3C9h: DAC data).
void PortOut(std::uint16_t port, std::uint8_t value);

// int 10h with the registers as given; AH picks the function:
//   00h  sets the video mode in AL
//   02h  puts the cursor at row DH, column DL of page BH (0)
//   09h  writes character AL in attribute BL (in mode 13h, colour BL) CX
//        times from the cursor on, leaving the cursor where it is
void VideoInterrupt(std::uint16_t ax, std::uint16_t bx = 0, std::uint16_t cx = 0, std::uint16_t dx = 0);

// Segment A000h: the mode-13h frame, 64,000 visible bytes of the 65,536.
std::uint8_t* VgaFrameSegment();
