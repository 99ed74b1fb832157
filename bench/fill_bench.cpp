// The fill benchmark: FillPolygonFast and FillPolygon on the demo's own
// stream of triangles, beside the faster fills of bench/fills.h, other
// rasterisers, and the cost of merely storing the pixels the fills write.
//
// The passes go in rounds: each round times one pass of every contender, in
// an order shuffled afresh for the round, so a load spike on a shared machine
// falls on a few passes of different contenders rather than on all the passes
// of one. A ratio between two contenders is the median over the rounds of
// their ratio within the round. Before anything is timed, every fill's frames
// are checked against the plain model of the fill, and FillPolygonFast's edge
// tables too; a mismatch stops the run.
//
// Google Benchmark then reports the passes (each repetition of a fill's
// benchmark is one round's pass, timed here, so its CPU column for them is
// only the report's) along with the toolkit's own benchmarks, and a summary
// follows: polygons per second, the ratios, and a
// table of rates by triangle size. With a machine-readable
// --benchmark_format the summary goes to standard error, so that standard
// output stays what the format promises.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "bench/fills.h"
#include "bench/peers.h"
#include "bench/span_bounds.h"
#include "pc/machine.h"
#include "polygon/polygon.h"
#include "screen/mode13h.h"
#include "testutil/reference_fill.h"
#include "testutil/stream.h"

namespace {

using testutil::Triangle;
using Fill = void (*)(const Vertex*, int, std::uint8_t);

constexpr int DEFAULT_ROUNDS = 7;

// The triangle sizes of the scaling table, and how many triangles a pass of
// each draws.
constexpr int SIZES[] = {8, 32, 128, 199};
constexpr std::size_t SIZED_TRIANGLES = 100'000;

// A stream as the contenders draw it, with the model's spans for it.
struct Stream {
  std::vector<Triangle> triangles;
  bench::SpanRecord spans;
};

// Whether the rows first..last of two frames agree; says where when not.
bool SameRows(const std::uint8_t* expected, const std::uint8_t* actual, int first, int last, const char* name,
              std::size_t triangle) {
  first = std::max(first, 0);
  last = std::min(last, SCREEN_HEIGHT - 1);
  if (first > last) return true;
  const std::size_t from = static_cast<std::size_t>(first) * SCREEN_WIDTH;
  const std::size_t bytes = static_cast<std::size_t>(last - first + 1) * SCREEN_WIDTH;
  if (std::memcmp(expected + from, actual + from, bytes) == 0) return true;
  std::size_t at = from;
  while (expected[at] == actual[at]) ++at;
  std::fprintf(stderr, "fill_bench: %s: after triangle %zu, pixel (%zu, %zu) is %d, the model's is %d\n", name,
               triangle, at % SCREEN_WIDTH, at / SCREEN_WIDTH, actual[at], expected[at]);
  return false;
}

// Fills the stream with FillPolygonFast on a cleared screen and with the model
// into a frame of its own, and records the model's spans of every triangle.
// The tables must agree after every triangle, the frames (and the recorded
// spans written back) at every thousandth and at the end.
bool CheckProgramFill(Stream& stream) {
  pc::TheMachine().Reset();
  std::vector<std::uint8_t> model_frame(sizeof(ScreenSurface), 0);
  std::vector<std::uint8_t> replay_frame(sizeof(ScreenSurface), 0);
  std::size_t replayed_triangles = 0, replayed_spans = 0;
  const std::vector<Triangle>& triangles = stream.triangles;
  for (std::size_t i = 0; i < triangles.size(); ++i) {
    const Triangle& t = triangles[i];
    FillPolygonFast(t.corner, 3, t.colour);
    const EdgeColumns table =
        model::ReferenceFill(t.corner, 3, t.colour, model::SpanRule::LeaveOutSecond, model_frame.data());
    if (std::memcmp(&table, &EdgeTable, sizeof(EdgeColumns)) != 0) {
      std::fprintf(stderr, "fill_bench: FillPolygonFast: the edge table after triangle %zu differs from the model's\n",
                   i);
      return false;
    }
    bench::RecordSpans(table, t.colour, stream.spans);
    if ((i + 1) % 1000 == 0 || i + 1 == triangles.size()) {
      for (; replayed_triangles <= i; ++replayed_triangles) {
        bench::ReplayTriangle(stream.spans, replayed_triangles, replayed_spans, replay_frame.data());
      }
      if (!SameRows(model_frame.data(), VgaScreen, 0, SCREEN_HEIGHT - 1, "FillPolygonFast", i)) return false;
      if (!SameRows(model_frame.data(), replay_frame.data(), 0, SCREEN_HEIGHT - 1, "the recorded spans", i)) {
        return false;
      }
    }
  }
  return true;
}

// Fills the stream on a cleared screen beside the model's recorded spans,
// written into a frame of their own: after every triangle the rows it
// reaches must agree, and the whole frames at every thousandth and at the end.
bool CheckFasterFill(const char* name, Fill fill, const Stream& stream) {
  pc::TheMachine().Reset();
  std::vector<std::uint8_t> model_frame(sizeof(ScreenSurface), 0);
  std::size_t span = 0;
  const std::vector<Triangle>& triangles = stream.triangles;
  for (std::size_t i = 0; i < triangles.size(); ++i) {
    const Triangle& t = triangles[i];
    fill(t.corner, 3, t.colour);
    bench::ReplayTriangle(stream.spans, i, span, model_frame.data());
    const auto [highest, lowest] = std::minmax({t.corner[0].y, t.corner[1].y, t.corner[2].y});
    if (!SameRows(model_frame.data(), VgaScreen, highest, lowest, name, i)) return false;
    if ((i + 1) % 1000 == 0 || i + 1 == triangles.size()) {
      if (!SameRows(model_frame.data(), VgaScreen, 0, SCREEN_HEIGHT - 1, name, i)) return false;
    }
  }
  return true;
}

struct FasterFill {
  const char* name;
  Fill fill;
};

const FasterFill FASTER_FILLS[] = {
    {"FillEdgeRuns", bench::FillEdgeRuns},
    {"FillDirectSpans", bench::FillDirectSpans},
};

// The model's spans for the stream, and every fill checked against the model.
bool Check(Stream& stream, const char* what) {
  if (!CheckProgramFill(stream)) return false;
  for (const FasterFill& f : FASTER_FILLS) {
    if (!CheckFasterFill(f.name, f.fill, stream)) return false;
  }
  std::fprintf(stderr, "fill_bench: every fill draws the model's frames for %s (%zu triangles, %zu spans, %llu pixels)\n",
               what, stream.triangles.size(), stream.spans.spans.size(),
               static_cast<unsigned long long>(stream.spans.pixels));
  return true;
}

struct Contender {
  std::string name;   // as the summary says it
  std::string bench;  // as Google Benchmark names it
  std::string note;   // what the summary adds after the figure
  std::size_t triangles;
  std::function<void()> pass;
  std::vector<double> seconds = {};  // one entry a round
  std::size_t reported = 0;          // the rounds handed to Google Benchmark so far
};

// Fills every contender's pass through one stream, in the order above.
std::vector<Contender> Contenders(const Stream& stream, const std::string& prefix) {
  const std::vector<Triangle>& triangles = stream.triangles;
  const std::size_t all = triangles.size();
  auto fill_pass = [&triangles](Fill fill) {
    return [&triangles, fill] {
      for (const Triangle& t : triangles) fill(t.corner, 3, t.colour);
    };
  };
  std::vector<Contender> contenders;
  contenders.push_back({"FillPolygonFast", prefix + "Fill/FillPolygonFast", "the program's pass 2", all,
                        fill_pass(FillPolygonFast)});
  contenders.push_back(
      {"FillPolygon", prefix + "Fill/FillPolygon", "the program's pass 1", all, fill_pass(FillPolygon)});
  for (const FasterFill& f : FASTER_FILLS) {
    contenders.push_back({f.name, prefix + "Faster/" + f.name, "bench/fills.h", all, fill_pass(f.fill)});
  }
  for (const bench::Peer& peer : bench::Peers()) {
    // A slow peer draws the same share of every stream.
    const std::size_t count = all * peer.triangles / bench::STREAM_TRIANGLES;
    std::string note = peer.note;
    if (count < all) note += "; first " + std::to_string(count * 100 / all) + "% of the triangles";
    contenders.push_back({peer.name, prefix + "Peer/" + peer.id, note, count, peer.pass});
  }
  const bench::SpanRecord* spans = &stream.spans;
  contenders.push_back({"memset bound", prefix + "Bound/memset", "one memset a span", all,
                        [spans] { bench::MemsetBound(*spans, VgaScreen); }});
  contenders.push_back({"vector bound", prefix + "Bound/vector",
                        std::string(bench::VectorBoundStores()) + " inline stores", all,
                        [spans] { bench::VectorBound(*spans, VgaScreen); }});
  return contenders;
}

// Makes every peer's own form of the stream; a peer that cannot start is
// left out of the contenders.
void PreparePeers(const Stream& stream, std::vector<Contender>& contenders) {
  for (const bench::Peer& peer : bench::Peers()) {
    const std::size_t count = stream.triangles.size() * peer.triangles / bench::STREAM_TRIANGLES;
    if (peer.prepare(stream.triangles.data(), count)) continue;
    std::fprintf(stderr, "fill_bench: %s could not start; left out\n", peer.name.c_str());
    std::erase_if(contenders, [&](const Contender& c) { return c.name == peer.name; });
  }
}

// The rounds: one pass of every contender a round, in a shuffled order.
void RunRounds(std::vector<Contender>& contenders, int rounds, unsigned seed) {
  std::vector<Contender*> order;
  for (Contender& c : contenders) order.push_back(&c);
  std::mt19937 shuffle(seed);
  for (int round = 0; round < rounds; ++round) {
    std::shuffle(order.begin(), order.end(), shuffle);
    for (Contender* c : order) {
      const auto start = std::chrono::steady_clock::now();
      c->pass();
      benchmark::ClobberMemory();
      c->seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
  }
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double Rate(const Contender& c, std::size_t round) { return static_cast<double>(c.triangles) / c.seconds[round]; }

// Polygons per second: the median of the contender's rounds.
double MedianRate(const Contender& c) {
  std::vector<double> rates;
  for (std::size_t r = 0; r < c.seconds.size(); ++r) rates.push_back(Rate(c, r));
  return Median(rates);
}

// The median over the rounds of a's rate against b's in the same round; 0
// when either did not run.
double MedianRatio(const Contender* a, const Contender* b) {
  if (a == nullptr || b == nullptr || a->seconds.empty() || a->seconds.size() != b->seconds.size()) return 0;
  std::vector<double> ratios;
  for (std::size_t r = 0; r < a->seconds.size(); ++r) ratios.push_back(Rate(*a, r) / Rate(*b, r));
  return Median(ratios);
}

const Contender* Find(const std::vector<Contender>& contenders, const std::string& bench_name) {
  for (const Contender& c : contenders) {
    if (c.bench == bench_name) return &c;
  }
  return nullptr;
}

// Hands the contender's next round to Google Benchmark as one iteration.
void ReportRound(benchmark::State& state, Contender* c) {
  for (auto _ : state) {
    if (c->reported == c->seconds.size()) {
      state.SkipWithError("asked for more repetitions than the rounds that ran");
      break;
    }
    const std::size_t round = c->reported++;
    state.SetIterationTime(c->seconds[round]);
    state.counters["polygons_per_second"] = Rate(*c, round);
  }
}

// What --benchmark_filter selects, as Google Benchmark reads it: a regular
// expression searched for in the name, all of them when it is empty or
// "all", the others when it starts with '-'.
class Filter {
 public:
  explicit Filter(const std::string& flag) {
    if (flag.empty() || flag == "all") return;
    negative_ = flag[0] == '-';
    pattern_ = std::regex(negative_ ? flag.substr(1) : flag, std::regex::extended);
    all_ = false;
  }
  bool Selects(const std::string& name) const { return all_ || std::regex_search(name, pattern_) != negative_; }

 private:
  bool all_ = true;
  bool negative_ = false;
  std::regex pattern_;
};

// The value of --flag=value, or fallback when it is not given.
std::string FlagValue(int argc, char** argv, const char* flag, const std::string& fallback) {
  const std::string prefix = std::string(flag) + "=";
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], prefix.c_str(), prefix.size()) == 0) return argv[i] + prefix.size();
  }
  return fallback;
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
  // Defaults for this benchmark, each overridden by the same flag given. The
  // repetitions are the rounds, for the fills and the toolkit alike.
  const int rounds = std::max(1, std::atoi(FlagValue(argc, argv, "--benchmark_repetitions",
                                                     std::to_string(DEFAULT_ROUNDS)).c_str()));
  const std::string format = FlagValue(argc, argv, "--benchmark_format", "console");
  const bool console = format == "console";
  const Filter filter(FlagValue(argc, argv, "--benchmark_filter", ""));
  std::vector<char*> args(argv, argv + argc);
  std::string repetitions = "--benchmark_repetitions=" + std::to_string(rounds);
  char aggregates[] = "--benchmark_display_aggregates_only=true";
  args.push_back(repetitions.data());
  if (FlagValue(argc, argv, "--benchmark_display_aggregates_only", "").empty()) args.push_back(aggregates);
  int count = static_cast<int>(args.size());
  args.push_back(nullptr);
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 2;

  // The streams and their checks, before anything is timed.
  Stream demo{testutil::DemoStream(bench::STREAM_TRIANGLES), {}};
  if (!Check(demo, "the demo's stream")) return 1;
  std::vector<Stream> sized;
  for (const int size : SIZES) {
    sized.push_back({testutil::SizedStream(size, SIZED_TRIANGLES), {}});
    if (!Check(sized.back(), ("triangles within " + std::to_string(size) + " pixels").c_str())) return 1;
  }

  // The demo's stream, then each size; the peers are made ready for each
  // stream just before its rounds.
  auto selected = [&filter](std::vector<Contender> contenders) {
    std::erase_if(contenders, [&](const Contender& c) { return !filter.Selects(c.bench); });
    return contenders;
  };
  std::vector<Contender> contenders = selected(Contenders(demo, ""));
  PreparePeers(demo, contenders);
  RunRounds(contenders, rounds, 1);
  std::vector<std::vector<Contender>> by_size;
  for (std::size_t s = 0; s < sized.size(); ++s) {
    by_size.push_back(selected(Contenders(sized[s], "Size" + std::to_string(SIZES[s]) + "/")));
    PreparePeers(sized[s], by_size.back());
    RunRounds(by_size.back(), rounds, static_cast<unsigned>(2 + s));
  }

  auto report = [](Contender& c) {
    auto* b = benchmark::RegisterBenchmark(c.bench.c_str(), ReportRound, &c);
    b->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
  };
  for (Contender& c : contenders) report(c);
  for (std::vector<Contender>& size : by_size) {
    for (Contender& c : size) report(c);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  // The summary.
  std::FILE* out = console ? stdout : stderr;
  std::fprintf(out,
               "\nSummary: the demo's first %s triangles, %d rounds in this run, each one pass of every contender in "
               "a shuffled order; medians of the rounds\n",
               Grouped(static_cast<double>(demo.triangles.size())).c_str(), rounds);
  std::fprintf(out, "  %-28s %14s\n", "contender", "polygons/s");
  for (const Contender& c : contenders) {
    std::fprintf(out, "  %-28s %14s   %s\n", c.name.c_str(), Grouped(MedianRate(c)).c_str(), c.note.c_str());
  }
  auto ratio = [&](const char* name, const char* bench_name, const char* label, const char* other) {
    const double value = MedianRatio(Find(contenders, bench_name), Find(contenders, other));
    if (value > 0) {
      std::fprintf(out, "%s / %s: %.2f\n", name, label, value);
    } else {
      std::fprintf(out, "%s / %s: not measured\n", name, label);
    }
  };
  struct Named {
    const char* name;
    std::string bench;
  };
  std::vector<Named> fills = {{"FillPolygonFast", "Fill/FillPolygonFast"}};
  for (const FasterFill& f : FASTER_FILLS) fills.push_back({f.name, std::string("Faster/") + f.name});
  for (const Named& f : fills) {
    ratio(f.name, f.bench.c_str(), "memset bound", "Bound/memset");
    ratio(f.name, f.bench.c_str(), "vector bound", "Bound/vector");
    ratio(f.name, f.bench.c_str(), "Allegro polygon()", "Peer/Allegro/polygon");
    if (f.bench == "Fill/FillPolygonFast") ratio(f.name, f.bench.c_str(), "FillPolygon", "Fill/FillPolygon");
  }

  std::fprintf(out,
               "\nBy size: polygons/s on %s triangles whose corners lie within an N x N box (testutil/stream.h), "
               "medians of %d rounds\n",
               Grouped(static_cast<double>(SIZED_TRIANGLES)).c_str(), rounds);
  std::fprintf(out, "  %-28s", "contender");
  for (const int size : SIZES) std::fprintf(out, " %12s", ("N = " + std::to_string(size)).c_str());
  std::fprintf(out, "\n");
  std::vector<std::string> names;
  for (const std::vector<Contender>& size : by_size) {
    for (const Contender& c : size) {
      if (std::find(names.begin(), names.end(), c.name) == names.end()) names.push_back(c.name);
    }
  }
  for (const std::string& name : names) {
    std::fprintf(out, "  %-28s", name.c_str());
    for (const std::vector<Contender>& size : by_size) {
      const auto c = std::find_if(size.begin(), size.end(), [&](const Contender& c) { return c.name == name; });
      std::fprintf(out, " %12s", c != size.end() && !c->seconds.empty() ? Grouped(MedianRate(*c)).c_str() : "-");
    }
    std::fprintf(out, "\n");
  }
  return 0;
}
