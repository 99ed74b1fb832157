// The fill benchmark: FillPolygonFast and FillPolygon on the demo's own
// stream of triangles, beside other rasterisers and beside the cost of
// merely storing the pixels FillPolygonFast writes. Every contender fills
// the stream in order once per repetition, and repetitions of all the
// contenders are interleaved at random, so a load spike on a shared machine
// does not fall on one of them alone. Before anything is timed, FillPolygonFast's
// frames and edge tables are checked against the plain model of the fill.
//
// After the Google Benchmark table comes a summary of the same run: the best
// pass of each contender as polygons per second, and the ratios that say how
// close FillPolygonFast comes to the bounds and how far ahead of the rest. With a machine-readable
// --benchmark_format the summary goes to standard error, so that standard
// output stays what the format promises.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "bench/peers.h"
#include "bench/span_bounds.h"
#include "bench/stream.h"
#include "pc/machine.h"
#include "polygon/polygon.h"
#include "screen/mode13h.h"
#include "tests/model/reference_fill.h"

namespace {

using bench::Triangle;

// FNV-1a, 64-bit, over a visible frame.
std::uint64_t FrameDigest(const std::uint8_t* frame) {
  std::uint64_t hash = 14695981039346656037ull;
  for (std::size_t i = 0; i < sizeof(ScreenSurface); ++i) {
    hash ^= frame[i];
    hash *= 1099511628211ull;
  }
  return hash;
}

// Fills the stream with FillPolygonFast on a cleared screen, and beside it
// with the model into a frame of its own; records the spans of every fill.
// The tables must agree after every triangle, the frames (and the recorded
// spans written back) at every thousandth. False, with the place said, when
// they do not.
bool VerifyAndRecord(const std::vector<Triangle>& stream, bench::SpanRecord& record) {
  pc::TheMachine().Reset();
  std::vector<std::uint8_t> model_frame(sizeof(ScreenSurface), 0);
  std::vector<std::uint8_t> replay_frame(sizeof(ScreenSurface), 0);
  bench::SpanRecord pending;  // the spans since the last check, replayed there
  for (std::size_t i = 0; i < stream.size(); ++i) {
    const Triangle& t = stream[i];
    FillPolygonFast(t.corner, 3, t.colour);
    const EdgeColumns table =
        model::ReferenceFill(t.corner, 3, t.colour, model::SpanRule::LeaveOutSecond, model_frame.data());
    if (std::memcmp(&table, &EdgeTable, sizeof(EdgeColumns)) != 0) {
      std::fprintf(stderr, "fill_bench: the edge table after triangle %zu differs from the model's\n", i);
      return false;
    }
    bench::RecordSpans(t.colour, pending);
    if ((i + 1) % 1000 == 0 || i + 1 == stream.size()) {
      bench::MemsetBound(pending, replay_frame.data());
      const std::uint64_t fast = FrameDigest(VgaScreen);
      if (fast != FrameDigest(model_frame.data())) {
        std::fprintf(stderr, "fill_bench: the frame after triangle %zu differs from the model's\n", i);
        return false;
      }
      if (fast != FrameDigest(replay_frame.data())) {
        std::fprintf(stderr, "fill_bench: the recorded spans after triangle %zu do not make the frame\n", i);
        return false;
      }
      record.spans.insert(record.spans.end(), pending.spans.begin(), pending.spans.end());
      record.triangles.insert(record.triangles.end(), pending.triangles.begin(), pending.triangles.end());
      record.pixels += pending.pixels;
      pending = {};
    }
  }
  return true;
}

struct Contender {
  std::string name;   // as the summary says it
  std::string bench;  // as Google Benchmark names it
  std::string note;   // what the summary adds after the figure
  std::size_t triangles;
  int repetitions;  // unless --benchmark_repetitions says otherwise
  std::function<void()> pass;
  std::vector<double> seconds = {};  // one entry a timed pass, in this run
};

// One repetition is one pass over the contender's triangles, timed by hand
// so that the table and the summary see the same seconds.
void TimePass(benchmark::State& state, Contender* c) {
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    c->pass();
    benchmark::ClobberMemory();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
    c->seconds.push_back(seconds);
    state.counters["polygons_per_second"] = static_cast<double>(c->triangles) / seconds;
  }
}

// Polygons per second in the contender's best pass, or 0 if it did not run.
// Load from the rest of a shared machine only ever adds time, so the best
// pass is the one that says most nearly what the routine itself costs.
double BestRate(const Contender& c) {
  if (c.seconds.empty()) return 0;
  return static_cast<double>(c.triangles) / *std::min_element(c.seconds.begin(), c.seconds.end());
}

bool Given(int argc, char** argv, const char* flag) {
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], flag, std::strlen(flag)) == 0) return true;
  }
  return false;
}

// "1234567" as "1,234,567".
std::string Grouped(double value) {
  const std::string digits = std::to_string(static_cast<long long>(value + 0.5));
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return grouped;
}

}  // namespace

int main(int argc, char** argv) {
  // Defaults for this benchmark, each overridden by the same flag given.
  std::vector<char*> args(argv, argv + argc);
  char repetitions[] = "--benchmark_repetitions=3";
  char interleave[] = "--benchmark_enable_random_interleaving=true";
  char aggregates[] = "--benchmark_display_aggregates_only=true";
  const bool repetitions_given = Given(argc, argv, "--benchmark_repetitions");
  if (!repetitions_given) args.push_back(repetitions);
  if (!Given(argc, argv, "--benchmark_enable_random_interleaving")) args.push_back(interleave);
  if (!Given(argc, argv, "--benchmark_display_aggregates_only")) args.push_back(aggregates);
  bool console = true;
  for (char* a : args) {
    if (std::strncmp(a, "--benchmark_format=", 19) == 0) console = std::strcmp(a + 19, "console") == 0;
  }
  int count = static_cast<int>(args.size());
  args.push_back(nullptr);
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 2;

  const std::vector<Triangle>& stream = bench::DemoStream();
  bench::SpanRecord spans;
  if (!VerifyAndRecord(stream, spans)) return 1;
  std::fprintf(stderr, "fill_bench: FillPolygonFast draws the model's frames for all %zu triangles (%zu spans, %llu pixels)\n",
               stream.size(), spans.spans.size(), static_cast<unsigned long long>(spans.pixels));

  // The quick contenders get more passes: their passes are short, and the
  // ratios the summary gives rest on them.
  const std::size_t all = stream.size();
  std::vector<Contender> contenders;
  contenders.push_back({"FillPolygonFast", "Fill/FillPolygonFast", "", all, 9, [&stream] {
                          for (const Triangle& t : stream) FillPolygonFast(t.corner, 3, t.colour);
                        }});
  contenders.push_back({"FillPolygon", "Fill/FillPolygon", "", all, 3, [&stream] {
                          for (const Triangle& t : stream) FillPolygon(t.corner, 3, t.colour);
                        }});
  for (const bench::Peer& peer : bench::Peers()) {
    if (!peer.prepare(stream.data(), std::min(peer.triangles, all))) {
      std::fprintf(stderr, "fill_bench: %s could not start; left out\n", peer.name.c_str());
      continue;
    }
    std::string note = peer.note;
    if (peer.triangles < all) note += "; first " + Grouped(static_cast<double>(peer.triangles)) + " triangles";
    contenders.push_back({peer.name, "Peer/" + peer.id, note, std::min(peer.triangles, all), 3, peer.pass});
  }
  contenders.push_back({"memset bound", "Bound/memset", "one memset a span", all, 9,
                        [&spans] { bench::MemsetBound(spans, VgaScreen); }});
  contenders.push_back({"vector bound", "Bound/vector", std::string(bench::VectorBoundStores()) + " inline stores",
                        all, 9, [&spans] { bench::VectorBound(spans, VgaScreen); }});
  for (Contender& c : contenders) {
    auto* b = benchmark::RegisterBenchmark(c.bench.c_str(), TimePass, &c);
    b->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
    if (!repetitions_given) b->Repetitions(c.repetitions);
  }

  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  // The summary, from the passes of this run.
  std::FILE* out = console ? stdout : stderr;
  std::fprintf(out, "\nSummary: the demo's first %s triangles, best pass of each contender in this run\n",
               Grouped(static_cast<double>(all)).c_str());
  std::fprintf(out, "  %-28s %14s\n", "contender", "polygons/s");
  for (const Contender& c : contenders) {
    if (c.seconds.empty()) continue;
    std::fprintf(out, "  %-28s %14s%s%s\n", c.name.c_str(), Grouped(BestRate(c)).c_str(), c.note.empty() ? "" : "   ",
                 c.note.c_str());
  }
  auto rate = [&](const std::string& bench_name) {
    for (const Contender& c : contenders) {
      if (c.bench == bench_name) return BestRate(c);
    }
    return 0.0;
  };
  const double fast = rate("Fill/FillPolygonFast");
  auto ratio = [&](const char* label, const char* bench_name) {
    const double other = rate(bench_name);
    if (fast > 0 && other > 0) {
      std::fprintf(out, "FillPolygonFast / %s: %.2f\n", label, fast / other);
    } else {
      std::fprintf(out, "FillPolygonFast / %s: not measured\n", label);
    }
  };
  ratio("memset bound", "Bound/memset");
  ratio("vector bound", "Bound/vector");
  ratio("Allegro polygon()", "Peer/Allegro/polygon");
  ratio("FillPolygon", "Fill/FillPolygon");
  return 0;
}
