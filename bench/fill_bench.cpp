// How much the tuned span buys: the two fill routines on the benchmark's own
// triangle stream, and one screen-wide span drawn each way. The speedup
// benchmarks time both sides in the same run and report their ratio.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "pc/dos.h"
#include "pc/machine.h"
#include "polygon/polygon.h"
#include "screen/mode13h.h"

namespace {

struct Triangle {
  Vertex corner[3];
  std::uint8_t colour;
};

// The first triangles the demo draws: rand from its first state, x then y of
// each corner, then the colour.
const std::vector<Triangle>& Stream() {
  static const std::vector<Triangle> stream = [] {
    pc::TheMachine().Reset();
    std::vector<Triangle> triangles(4096);
    for (Triangle& t : triangles) {
      for (Vertex& c : t.corner) {
        c.x = static_cast<std::int16_t>(pc::Rand() % 319);
        c.y = static_cast<std::int16_t>(pc::Rand() % 199);
      }
      t.colour = static_cast<std::uint8_t>(pc::Rand() % 256);
    }
    return triangles;
  }();
  return stream;
}

using FillRoutine = void (*)(const Vertex*, int, std::uint8_t);

template <FillRoutine Fill>
void BM_Fill(benchmark::State& state) {
  const auto& stream = Stream();
  std::size_t next = 0;
  for (auto _ : state) {
    const Triangle& t = stream[next];
    Fill(t.corner, 3, t.colour);
    benchmark::ClobberMemory();
    next = (next + 1) % stream.size();
  }
  state.counters["triangles_per_second"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Fill<FillPolygon>)->Name("FillPolygon");
BENCHMARK(BM_Fill<FillPolygonFast>)->Name("FillPolygonFast");

void BM_SpanDrawLine(benchmark::State& state) {
  int y = 0;
  for (auto _ : state) {
    DrawLine(0, y, SCREEN_WIDTH - 1, y, 7, VgaScreen);
    benchmark::ClobberMemory();
    y = (y + 1) % SCREEN_HEIGHT;
  }
  state.counters["pixels_per_second"] = benchmark::Counter(SCREEN_WIDTH, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_SpanDrawLine)->Name("Span/DrawLine");

void BM_SpanFastSpan(benchmark::State& state) {
  int y = 0;
  for (auto _ : state) {
    FastSpan(0, SCREEN_WIDTH, y, 7);
    benchmark::ClobberMemory();
    y = (y + 1) % SCREEN_HEIGHT;
  }
  state.counters["pixels_per_second"] = benchmark::Counter(SCREEN_WIDTH, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_SpanFastSpan)->Name("Span/FastSpan");

using Clock = std::chrono::steady_clock;

template <typename F>
double SecondsFor(F&& work) {
  const auto start = Clock::now();
  work();
  benchmark::ClobberMemory();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Both fills over the same batch in every iteration, so the ratio compares
// like with like under the same machine load.
void BM_FillSpeedup(benchmark::State& state) {
  const auto& stream = Stream();
  double line = 0, fast = 0;
  for (auto _ : state) {
    line += SecondsFor([&] { for (const Triangle& t : stream) FillPolygon(t.corner, 3, t.colour); });
    fast += SecondsFor([&] { for (const Triangle& t : stream) FillPolygonFast(t.corner, 3, t.colour); });
  }
  state.counters["FillPolygon_over_FillPolygonFast"] = fast > 0 ? line / fast : 0;
}
BENCHMARK(BM_FillSpeedup)->Name("Speedup/Fill")->Iterations(20);

void BM_SpanSpeedup(benchmark::State& state) {
  double line = 0, fast = 0;
  for (auto _ : state) {
    line += SecondsFor([] { for (int y = 0; y < SCREEN_HEIGHT; ++y) DrawLine(0, y, SCREEN_WIDTH - 1, y, 7, VgaScreen); });
    fast += SecondsFor([] { for (int y = 0; y < SCREEN_HEIGHT; ++y) FastSpan(0, SCREEN_WIDTH, y, 7); });
  }
  state.counters["DrawLine_over_FastSpan"] = fast > 0 ? line / fast : 0;
}
BENCHMARK(BM_SpanSpeedup)->Name("Speedup/Span");

}  // namespace
