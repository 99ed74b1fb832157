#include "palette/dac.h"

#include "screen/vga.h"

// Each entry is selected again through its index port before its three
// components, although the DAC moves on to the next entry by itself after
// blue: that is how these routines have always talked to the DAC, and the
// pattern of port accesses is part of what they are.

void ReadPalette(Palette* p) {
  std::uint8_t* bytes = *p;
  for (int i = 0; i < PALETTE_ENTRIES; ++i) {
    PortOut(DAC_READ_INDEX, static_cast<std::uint8_t>(i));
    bytes[3 * i] = PortIn(DAC_DATA);
    bytes[3 * i + 1] = PortIn(DAC_DATA);
    bytes[3 * i + 2] = PortIn(DAC_DATA);
  }
}

void WritePalette(const Palette* p) {
  const std::uint8_t* bytes = *p;
  for (int i = 0; i < PALETTE_ENTRIES; ++i) {
    PortOut(DAC_WRITE_INDEX, static_cast<std::uint8_t>(i));
    PortOut(DAC_DATA, bytes[3 * i]);
    PortOut(DAC_DATA, bytes[3 * i + 1]);
    PortOut(DAC_DATA, bytes[3 * i + 2]);
  }
}

void BlankPalette() {
  for (int i = 0; i < PALETTE_ENTRIES; ++i) {
    PortOut(DAC_WRITE_INDEX, static_cast<std::uint8_t>(i));
    PortOut(DAC_DATA, 0);
    PortOut(DAC_DATA, 0);
    PortOut(DAC_DATA, 0);
  }
}

void CopyPalette(const Palette* source, Palette* target) {
  for (int i = 0; i < static_cast<int>(sizeof(Palette)); ++i) (*target)[i] = (*source)[i];
}
