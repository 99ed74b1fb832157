// The toolkit beside the fills: circles of every radius the screen holds,
// the DAC cross-fade, a turn of the whole palette and a ramp build.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "palette/dac.h"
#include "palette/effects.h"
#include "pc/default_palette.h"
#include "screen/circle.h"
#include "screen/mode13h.h"

namespace {

// One iteration: radii 1 to 100 about the centre of the screen, so the
// largest ones are cut at the top and bottom edges.
void BM_DrawCircle(benchmark::State& state) {
  for (auto _ : state) {
    for (int radius = 1; radius <= 100; ++radius) DrawCircle(160, 100, radius, static_cast<std::uint8_t>(radius));
    benchmark::ClobberMemory();
  }
  state.counters["circles_per_second"] = benchmark::Counter(100, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_DrawCircle)->Name("Toolkit/DrawCircle/radii_1_to_100")->MinTime(0.2);

// One iteration: 128 steps, each loading all 256 DAC entries through the ports.
void BM_CrossFadePalette(benchmark::State& state) {
  Palette from, to;
  for (int i = 0; i < static_cast<int>(sizeof(Palette)); ++i) {
    from[i] = pc::DEFAULT_DAC[i];
    to[i] = static_cast<std::uint8_t>(63 - pc::DEFAULT_DAC[i]);
  }
  for (auto _ : state) {
    CrossFadePalette(&from, &to);
    benchmark::ClobberMemory();
  }
  state.counters["fades_per_second"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_CrossFadePalette)->Name("Toolkit/CrossFadePalette")->MinTime(0.2);

// One turn of entries 0 to 255.
void BM_RotatePalette(benchmark::State& state) {
  Palette p;
  for (int i = 0; i < static_cast<int>(sizeof(Palette)); ++i) p[i] = pc::DEFAULT_DAC[i];
  for (auto _ : state) {
    RotatePalette(&p, 1, 0, 255);
    benchmark::ClobberMemory();
  }
  state.counters["turns_per_second"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_RotatePalette)->Name("Toolkit/RotatePalette/whole_table")->MinTime(0.2);

// Four ramps over the whole table: black, red, yellow, white, blue.
void BM_BuildRampPalette(benchmark::State& state) {
  const RampKey keys[] = {{0, 0, 0, 0}, {63, 0, 0, 64}, {63, 63, 0, 128}, {63, 63, 63, 192}, {0, 0, 63, 255}};
  Palette p;
  for (auto _ : state) {
    BuildRampPalette(keys, 4, &p);
    benchmark::ClobberMemory();
  }
  state.counters["palettes_per_second"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_BuildRampPalette)->Name("Toolkit/BuildRampPalette/4_ramps")->MinTime(0.2);

}  // namespace
