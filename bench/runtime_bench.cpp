// What the demo's timed loop spends on its runtime outside the fill: per
// polygon, seven calls of rand (x and y of three corners, then the colour)
// and one reading of the clock. Beside it, the same arithmetic on a local
// generator, which is the least those calls can cost.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "pc/dos.h"
#include "testutil/stream.h"

namespace {

// One iteration: one polygon's corners and colour, then the clock, as a pass draws them.
void BM_DemoLoopCalls(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(testutil::NextTriangle());
    benchmark::DoNotOptimize(pc::Time());
  }
}
BENCHMARK(BM_DemoLoopCalls)->Name("Runtime/DemoLoopCalls/7_rand_1_time")->MinTime(0.2);

// The generator's seven steps alone, on a state of the benchmark's own, and no clock.
void BM_DemoLoopArithmetic(benchmark::State& state) {
  std::uint32_t seed = 1;
  const auto rand = [&seed] {
    seed = seed * 214013u + 2531011u;
    return static_cast<int>((seed >> 16) & 0x7FFF);
  };
  for (auto _ : state) benchmark::DoNotOptimize(testutil::NextTriangle(rand));
}
BENCHMARK(BM_DemoLoopArithmetic)->Name("Runtime/DemoLoopArithmetic/7_steps")->MinTime(0.2);

void BM_Rand(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(pc::Rand());
}
BENCHMARK(BM_Rand)->Name("Runtime/Rand")->MinTime(0.2);

void BM_Time(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(pc::Time());
}
BENCHMARK(BM_Time)->Name("Runtime/Time")->MinTime(0.2);

}  // namespace
