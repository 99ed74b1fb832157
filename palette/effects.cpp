#include "palette/effects.h"

#include <cstdint>
#include <cstring>

#include "screen/vga.h"

std::uint16_t DimWork[768];
std::uint16_t FadeWork[768];
std::uint16_t RampRed;
std::uint16_t RampGreen;
std::uint16_t RampBlue;

namespace {

constexpr int COMPONENTS = sizeof(Palette);

// 16-bit words wrap as the machine's registers do; the casts say so.
std::uint16_t Word(int value) { return static_cast<std::uint16_t>(value); }
std::int16_t SignedWord(int value) { return static_cast<std::int16_t>(value); }

}  // namespace

// Each step takes 1/128 of the starting value, c * 8 in 6.10, off the word.
// After 128 steps the word is exactly 0 and the test stops it there, so any
// larger count leaves the component black instead of wrapping round.
void DimPalette(Palette* p, unsigned char steps) {
  std::uint8_t* c = *p;
  for (int i = 0; i < COMPONENTS; ++i) DimWork[i] = Word(c[i] << 10);
  for (int step = 0; step < steps; ++step) {
    for (int i = 0; i < COMPONENTS; ++i) {
      if (DimWork[i] != 0) DimWork[i] = Word(DimWork[i] - c[i] * 8);
    }
  }
  for (int i = 0; i < COMPONENTS; ++i) c[i] = static_cast<std::uint8_t>(DimWork[i] >> 10);
}

// Once a round raises nothing, every later round would raise nothing either,
// so the loop stops there: the result is that of all n rounds.
void RaisePalette(Palette* p, const Palette* target, int n) {
  std::uint8_t* c = *p;
  const std::uint8_t* goal = *target;
  for (int round = 0; round < n; ++round) {
    bool raised = false;
    for (int i = 0; i < COMPONENTS; ++i) {
      if (goal[i] > c[i]) {
        ++c[i];
        raised = true;
      }
    }
    if (!raised) break;
  }
}

// Every step adds 1/128 of the way, (to - from) * 8 in 6.10, so the 128th
// lands on to * 1024 exactly. The DAC is loaded after each step's additions,
// never before the first: it shows the 128 states after steps 1 to 128.
void CrossFadePalette(const Palette* from, const Palette* to) {
  const std::uint8_t* start = *from;
  const std::uint8_t* end = *to;
  for (int i = 0; i < COMPONENTS; ++i) FadeWork[i] = Word(start[i] << 10);
  for (int step = 0; step < 128; ++step) {
    for (int i = 0; i < COMPONENTS; ++i) {
      if (FadeWork[i] != Word(end[i] << 10)) FadeWork[i] = Word(FadeWork[i] + SignedWord((end[i] - start[i]) * 8));
    }
    for (int entry = 0; entry < PALETTE_ENTRIES; ++entry) {
      PortOut(DAC_WRITE_INDEX, static_cast<std::uint8_t>(entry));
      PortOut(DAC_DATA, static_cast<std::uint8_t>(FadeWork[3 * entry] >> 10));
      PortOut(DAC_DATA, static_cast<std::uint8_t>(FadeWork[3 * entry + 1] >> 10));
      PortOut(DAC_DATA, static_cast<std::uint8_t>(FadeWork[3 * entry + 2] >> 10));
    }
  }
}

// One division per component and segment, outside the inner loop; the
// entries are then pure additions in 7.9. Only the difference between two
// keys' indexes counts: a segment writes b.index - a.index entries (none if
// that is not positive) at the next free place of out. Keys that fall and
// rise again can ask for more than 256 entries; the ramp ends at entry 255.
void BuildRampPalette(const RampKey* keys, int segments, Palette* out) {
  std::uint8_t* bytes = *out;
  std::memset(bytes, 0, sizeof(Palette));
  if (segments <= 0) return;
  int pos = 0;
  for (int k = 0; k < segments; ++k) {
    const RampKey& a = keys[k];
    const RampKey& b = keys[k + 1];
    std::int16_t span = SignedWord(b.index - a.index);
    if (span == 0) span = 1;
    const std::int16_t d_red = SignedWord(SignedWord((b.red - a.red) * 512) / span);
    const std::int16_t d_green = SignedWord(SignedWord((b.green - a.green) * 512) / span);
    const std::int16_t d_blue = SignedWord(SignedWord((b.blue - a.blue) * 512) / span);
    RampRed = Word(a.red * 512);
    RampGreen = Word(a.green * 512);
    RampBlue = Word(a.blue * 512);
    for (int i = a.index; i < b.index; ++i) {
      if (pos >= COMPONENTS) return;
      bytes[pos] = static_cast<std::uint8_t>(RampRed >> 9);
      bytes[pos + 1] = static_cast<std::uint8_t>(RampGreen >> 9);
      bytes[pos + 2] = static_cast<std::uint8_t>(RampBlue >> 9);
      pos += 3;
      RampRed = Word(RampRed + d_red);
      RampGreen = Word(RampGreen + d_green);
      RampBlue = Word(RampBlue + d_blue);
    }
  }
}

// Each turn is one overlapping block move and one entry put back. A range of
// m entries turned m times is as it was, so only count mod m turns are made;
// the result is that of all count turns.
void RotatePalette(Palette* p, int count, int first, int last) {
  std::uint8_t* bytes = *p;
  std::uint8_t kept[3];
  if (count > 0) {
    if (first < 0 || first > last || last >= PALETTE_ENTRIES) return;
    const int turns = count % (last - first + 1);
    for (int turn = 0; turn < turns; ++turn) {
      std::memcpy(kept, bytes + 3 * last, 3);
      std::memmove(bytes + 3 * (first + 1), bytes + 3 * first, static_cast<std::size_t>(3 * (last - first)));
      std::memcpy(bytes + 3 * first, kept, 3);
    }
  } else if (count < 0) {
    constexpr int TURNED = PALETTE_ENTRIES - 1;  // entries 0..254
    const int turns = static_cast<int>(-static_cast<std::int64_t>(count) % TURNED);
    for (int turn = 0; turn < turns; ++turn) {
      std::memcpy(kept, bytes, 3);
      std::memmove(bytes, bytes + 3, 3 * (TURNED - 1));
      std::memcpy(bytes + 3 * (TURNED - 1), kept, 3);
    }
  }
}
