#pragma once
// Effects on palettes in memory: dimming by a fraction, raising step by step
// toward a target, building a palette of colour ramps and cycling entries;
// and the one effect that plays on the DAC itself, a 128-step cross-fade.
//
// The fractions are fixed point in 16-bit words: a 6-bit component shifted
// left by 10 bits (6.10) for dimming and fading, by 9 bits (7.9) for ramps.
// The work data lives at module level and is rewritten from the start by
// every call, so nothing carries over from one call to the next (and the
// routines are not re-entrant).

#include <cstdint>

#include "palette/dac.h"

// A key colour of a ramp and the entry at which it stands.
struct RampKey {
  std::uint8_t red;
  std::uint8_t green;
  std::uint8_t blue;
  std::uint8_t index;
};
static_assert(sizeof(RampKey) == 4);

extern std::uint16_t DimWork[768];   // DimPalette's components, 6.10
extern std::uint16_t FadeWork[768];  // CrossFadePalette's components, 6.10
extern std::uint16_t RampRed;        // BuildRampPalette's running colour, 7.9
extern std::uint16_t RampGreen;
extern std::uint16_t RampBlue;

// Darkens *p in place by steps/128: each component c becomes
// floor(c * (128 - steps) / 128), and 0 from 128 steps on. The DAC is not written.
void DimPalette(Palette* p, unsigned char steps);

// n times, moves each component of *p up by one where it is below the
// target's. Nothing ever goes down. The DAC is not written.
void RaisePalette(Palette* p, const Palette* target, int n);

// Fades the DAC from *from to *to in 128 steps, loading all 256 entries after
// each step, with no wait between them; the last state is *to exactly.
void CrossFadePalette(const Palette* from, const Palette* to);

// Fills *out with linear ramps between successive keys, keys[0] to
// keys[segments], written one after another from entry 0; what is left over
// stays black. Nothing is written past entry 255.
void BuildRampPalette(const RampKey* keys, int segments, Palette* out);

// Cycles entries of *p, the DAC left alone. A positive count turns entries
// first..last toward higher entries by one place per turn, the last coming
// round to first; a range outside 0 <= first <= last <= 255 changes nothing.
// A negative count turns entries 0..254 the other way, -count places, whatever
// first and last say; entry 255 stays. A count of 0 changes nothing.
void RotatePalette(Palette* p, int count, int first, int last);
