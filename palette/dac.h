#pragma once
// The VGA's colour table, the DAC: 256 entries of red, green and blue, each a
// 6-bit value 0..63. A Palette is the same table in memory, entry i at bytes
// 3i (red), 3i + 1 (green) and 3i + 2 (blue). Palettes belong to the caller;
// the routines take them by pointer.

#include <cstdint>

typedef std::uint8_t Palette[768];
static_assert(sizeof(Palette) == 768);

inline constexpr int PALETTE_ENTRIES = 256;

// Fills *p with the DAC's current table.
void ReadPalette(Palette* p);

// Loads all 256 DAC entries from *p.
void WritePalette(const Palette* p);

// Sets all 256 DAC entries to black.
void BlankPalette();

// Copies all 768 bytes of *source to *target. Source first.
void CopyPalette(const Palette* source, Palette* target);
