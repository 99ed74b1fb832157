// The palette routines one after another with any arguments: counts, ranges
// and segment numbers far outside the sensible ones, ramp keys in any order,
// palettes holding any byte. Two palettes with canaries on both sides and the
// DAC are followed by a model: reading, writing, blanking and copying must
// agree with it (the DAC keeps the low 6 bits of what it is given), raising
// and rotating match it exactly, dimming and cross-fading do so for palettes
// of 6-bit components, and nothing else of any palette, the DAC or the frame
// may change. Where a result has no simple rule (a ramp, a dim of components
// past 63), the model takes what the routine made once the guards have held.
//
// Input: a seed for the starting palettes and whether they hold 6-bit values,
// then operations: an operation byte and its arguments, 16-bit little-endian.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "guard.h"
#include "palette/dac.h"
#include "palette/effects.h"
#include "pc/machine.h"
#include "screen/mode13h.h"

namespace {

constexpr std::size_t GUARD = 4096;
constexpr int COMPONENTS = sizeof(Palette);
using Components = std::array<std::uint8_t, COMPONENTS>;

Palette* AsPalette(fuzz::Guarded& g) { return reinterpret_cast<Palette*>(g.data()); }

struct State {
  fuzz::Guarded palette[2] = {{COMPONENTS, GUARD}, {COMPONENTS, GUARD}};
  Components model[2];
  Components dac;
};

bool SixBit(const Components& c) {
  return std::all_of(c.begin(), c.end(), [](std::uint8_t v) { return v <= 63; });
}

Components Of(fuzz::Guarded& g) {
  Components c;
  std::memcpy(c.data(), g.data(), COMPONENTS);
  return c;
}

Components Dac() {
  static pc::ScreenState screen;  // read as the front ends read it
  pc::TheMachine().Snapshot(screen);
  Components c;
  std::memcpy(c.data(), screen.dac.data(), COMPONENTS);
  return c;
}

void Check(State& s, const char* what) {
  for (int i = 0; i < 2; ++i) {
    if (const long at = s.palette[i].Stray()) fuzz::Fail(what, "wrote outside a palette", at);
    if (Of(s.palette[i]) != s.model[i]) fuzz::Fail(what, "a palette differs from the model", i);
  }
  if (Dac() != s.dac) fuzz::Fail(what, "the DAC differs from the model");
}

// An entry-wise turn, as the rules say it: a positive count turns
// first..last up (only a range inside the palette), a negative one 0..254 down.
void ModelRotate(Components& c, int count, int first, int last) {
  if (count > 0) {
    if (first < 0 || first > last || last > 255) return;
    for (int turn = 0; turn < count % (last - first + 1); ++turn) {
      std::rotate(c.begin() + 3 * first, c.begin() + 3 * last, c.begin() + 3 * last + 3);
    }
  } else if (count < 0) {
    for (int turn = 0; turn < -count % 255; ++turn) std::rotate(c.begin(), c.begin() + 3, c.begin() + 3 * 255);
  }
}

struct Random {
  std::uint32_t state;
  std::uint8_t Next() {
    state = state * 1664525u + 1013904223u;
    return static_cast<std::uint8_t>(state >> 24);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static State s;
  static std::vector<std::uint8_t> frame(sizeof(ScreenSurface));
  fuzz::Input in(data, size);
  Random random{static_cast<std::uint32_t>(in.Int16()) * 2654435761u};
  const std::uint8_t mask = in.Byte() & 1 ? 0x3F : 0xFF;
  for (int i = 0; i < 2; ++i) {
    s.palette[i].Arm();
    for (int c = 0; c < COMPONENTS; ++c) s.palette[i].data()[c] = random.Next() & mask;
    s.model[i] = Of(s.palette[i]);
  }
  s.dac = Dac();
  std::memcpy(frame.data(), VgaScreen, frame.size());

  while (in.Left() > 0) {
    const std::uint8_t op = in.Byte();
    const int a = op >> 4 & 1, b = 1 - a;  // which palette is the first argument
    Palette* pa = AsPalette(s.palette[a]);
    Palette* pb = AsPalette(s.palette[b]);
    switch (op % 9) {
      case 0:
        ReadPalette(pa);
        s.model[a] = s.dac;
        Check(s, "palette: ReadPalette");
        break;
      case 1:
        WritePalette(pa);
        for (int c = 0; c < COMPONENTS; ++c) s.dac[c] = s.model[a][c] & 0x3F;
        Check(s, "palette: WritePalette");
        break;
      case 2:
        BlankPalette();
        s.dac.fill(0);
        Check(s, "palette: BlankPalette");
        break;
      case 3:
        CopyPalette(pa, pb);
        s.model[b] = s.model[a];
        Check(s, "palette: CopyPalette");
        break;
      case 4: {
        const std::uint8_t steps = in.Byte();
        const bool six_bit = SixBit(s.model[a]);
        DimPalette(pa, steps);
        if (six_bit) {
          for (std::uint8_t& c : s.model[a]) c = steps >= 128 ? 0 : c * (128 - steps) / 128;
        } else {
          if (const long at = s.palette[a].Stray()) {
            fuzz::Fail("palette: DimPalette", "wrote outside a palette", at);
          }
          s.model[a] = Of(s.palette[a]);
        }
        Check(s, "palette: DimPalette");
        break;
      }
      case 5: {
        const int n = in.Int16();
        RaisePalette(pa, pb, n);
        for (int c = 0; c < COMPONENTS && n > 0; ++c) {
          const int goal = s.model[b][c], now = s.model[a][c];
          if (goal > now) s.model[a][c] = static_cast<std::uint8_t>(std::min(goal, now + n));
        }
        Check(s, "palette: RaisePalette");
        break;
      }
      case 6: {
        const bool six_bit = SixBit(s.model[a]) && SixBit(s.model[b]);
        CrossFadePalette(pa, pb);
        if (six_bit) {
          s.dac = s.model[b];
        } else {
          s.dac = Dac();
        }
        Check(s, "palette: CrossFadePalette");
        break;
      }
      case 7: {
        // Keys from the input while it lasts, then made up; exactly as many
        // as the routine may read.
        const int segments = in.Int16();
        std::vector<RampKey> keys(segments > 0 ? static_cast<std::size_t>(segments) + 1 : 1);
        for (RampKey& key : keys) {
          if (in.Left() >= 4) {
            key = {in.Byte(), in.Byte(), in.Byte(), in.Byte()};
          } else {
            key = {random.Next(), random.Next(), random.Next(), random.Next()};
          }
        }
        BuildRampPalette(keys.data(), segments, pa);
        if (const long at = s.palette[a].Stray()) {
          fuzz::Fail("palette: BuildRampPalette", "wrote outside a palette", at);
        }
        const Components out = Of(s.palette[a]);
        if (segments <= 0 && out != Components{}) {
          fuzz::Fail("palette: BuildRampPalette", "no segments, yet not all black");
        }
        s.model[a] = out;
        Check(s, "palette: BuildRampPalette");
        break;
      }
      case 8: {
        const int count = in.Int16(), first = in.Int16(), last = in.Int16();
        RotatePalette(pa, count, first, last);
        ModelRotate(s.model[a], count, first, last);
        Check(s, "palette: RotatePalette");
        break;
      }
    }
    if (std::memcmp(frame.data(), VgaScreen, frame.size()) != 0) fuzz::Fail("palette", "the frame changed");
  }
  return 0;
}
