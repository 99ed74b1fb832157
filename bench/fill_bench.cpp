// The fill benchmark: FillPolygonFast and FillPolygon on the demo's own
// stream of triangles, beside the faster fills of bench/fills.h, other
// rasterisers, and the cost of merely storing the pixels the fills write.
//
// The passes go in rounds: each round times one pass of every contender, in
// an order shuffled afresh for the round, so a load spike on a shared machine
// falls on a few passes of different contenders rather than on all the passes
// of one. A ratio between two contenders is the median over the rounds of
// their ratio within the round, and beside every figure stands its spread over
// the rounds. The fills made in a copy per processor level are timed in every
// copy this processor runs, in the same rounds, and the summary says in a
// plain line where every round puts a copy below its copy one level down,
// or the loader's pick below another copy. Before anything is timed, every
// timed copy's frames, and every bound's, are checked against the plain
// model of the fill, and FillPolygonFast's edge tables too; a mismatch stops
// the run, and is the one thing that makes it fail: a speed figure never
// does.
//
// Google Benchmark then reports the passes (each repetition of a fill's
// benchmark is one round's pass, timed here, so its CPU column for them is
// only the report's) along with the toolkit's own benchmarks, and a summary
// follows: polygons per second, the ratios, the copies that lose, and a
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

#include "bench/copies.h"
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

// Fills the stream with a copy of FillPolygonFast on a cleared screen and with
// the model into a frame of its own, and records the model's spans of every
// triangle unless they are recorded already. The tables must agree after
// every triangle, the frames (and the recorded spans written back) at every
// thousandth and at the end.
bool CheckProgramFill(Stream& stream, const char* name, Fill fill) {
  const bool record = stream.spans.triangles.empty();
  pc::TheMachine().Reset();
  std::vector<std::uint8_t> model_frame(sizeof(ScreenSurface), 0);
  std::vector<std::uint8_t> replay_frame(sizeof(ScreenSurface), 0);
  std::size_t replayed_triangles = 0, replayed_spans = 0;
  const std::vector<Triangle>& triangles = stream.triangles;
  for (std::size_t i = 0; i < triangles.size(); ++i) {
    const Triangle& t = triangles[i];
    fill(t.corner, 3, t.colour);
    const EdgeColumns table =
        model::ReferenceFill(t.corner, 3, t.colour, model::SpanRule::LeaveOutSecond, model_frame.data());
    if (std::memcmp(&table, &EdgeTable, sizeof(EdgeColumns)) != 0) {
      std::fprintf(stderr, "fill_bench: %s: the edge table after triangle %zu differs from the model's\n", name, i);
      return false;
    }
    if (record) bench::RecordSpans(table, t.colour, stream.spans);
    if ((i + 1) % 1000 == 0 || i + 1 == triangles.size()) {
      for (; replayed_triangles <= i; ++replayed_triangles) {
        bench::ReplayTriangle(stream.spans, replayed_triangles, replayed_spans, replay_frame.data());
      }
      if (!SameRows(model_frame.data(), VgaScreen, 0, SCREEN_HEIGHT - 1, name, i)) return false;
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

// One copy of a routine made for each processor level, as the benchmark
// times it: the routine's family, the level, and whether it is the copy
// the loader picks.
struct CopyOf {
  std::string routine;  // "FillPolygonFast", "VectorBound"; empty for a routine made once
  std::string level;    // "AVX-512", "AVX2", "x86-64", or "one copy"
  bool picked = false;
};

// A fill as the benchmark times it: one copy of one routine.
struct TimedFill {
  std::string name;   // as the summary says it: "FillPolygonFast AVX-512", "FillPolygon"
  std::string bench;  // as Google Benchmark names it
  std::string note;
  Fill fill;
  bool program = false;  // FillPolygonFast, whose edge table is checked too
  bool faster = false;   // one of bench/fills.h
  CopyOf copy = {};
};

// What a copy is called after the routine's note.
std::string CopyNote(const CopyOf& copy) {
  std::string note = copy.level == "one copy" ? "the build's one copy" : copy.level + " copy";
  if (copy.picked && copy.level != "one copy") note += ", the loader's pick";
  return note;
}

// Every fill the benchmark times, each one made per processor level in
// every copy this processor runs, widest first.
std::vector<TimedFill> TimedFills() {
  std::vector<TimedFill> fills;
  auto add = [&fills](const std::string& routine, const std::string& name, const std::string& group, Fill only,
                      const std::string& note, bool program) {
    for (const auto& [level, fill] : bench::TypedCopies(routine, only)) {
      const CopyOf copy{name, level, fill == only};
      const bool one = level == "one copy";
      fills.push_back({one ? name : name + " " + level, group + name + (one ? "" : "/" + level),
                       note + "; " + CopyNote(copy), fill, program, !program, copy});
    }
  };
  add("FillPolygonFast", "FillPolygonFast", "Fill/", FillPolygonFast, "the program's pass 2", true);
  fills.push_back({"FillPolygon", "Fill/FillPolygon", "the program's pass 1", FillPolygon});
  add("bench::FillEdgeRuns", "FillEdgeRuns", "Faster/", bench::FillEdgeRuns, "bench/fills.h", false);
  add("bench::FillDirectSpans", "FillDirectSpans", "Faster/", bench::FillDirectSpans, "bench/fills.h", false);
  return fills;
}

using BoundPass = void (*)(const bench::SpanRecord&, std::uint8_t*);

struct Bound {
  std::string name;
  std::string bench;
  std::string note;
  BoundPass write;
  CopyOf copy = {};
};

// The store bounds this processor has: memset's, then the vector bound in
// each of its copies, widest first.
std::vector<Bound> Bounds() {
  std::vector<Bound> bounds = {{"memset bound", "Bound/memset",
                                "one memset a span: the C library's choice of code for this processor",
                                bench::MemsetBound}};
  for (const auto& [level, write] : bench::TypedCopies("bench::VectorBound", bench::VectorBound)) {
    const CopyOf copy{"VectorBound", level, false};
    const bool one = level == "one copy";
    std::string note = "FastSpan's stores, " + CopyNote(copy);
    if (level == "AVX-512") note += ": a byte-masked store a span up to 64 bytes, 64-byte stores beyond";
    bounds.push_back({one ? "vector bound" : "vector bound " + level, one ? "Bound/vector" : "Bound/vector/" + level,
                      note, write, copy});
  }
  return bounds;
}

// The widest vector bound's name as the headline says it.
std::string WidestBoundLabel(const Bound& widest) {
  if (widest.copy.level.empty() || widest.copy.level == "one copy") return "widest vector bound";
  return "widest vector bound (" + widest.copy.level + ")";
}

// Every bound writes the recorded spans into a cleared screen, and must leave
// the model's last frame.
bool CheckBounds(const Stream& stream, const std::vector<Bound>& bounds) {
  std::vector<std::uint8_t> model_frame(sizeof(ScreenSurface), 0);
  std::size_t span = 0;
  for (std::size_t i = 0; i < stream.spans.triangles.size(); ++i) {
    bench::ReplayTriangle(stream.spans, i, span, model_frame.data());
  }
  for (const Bound& b : bounds) {
    pc::TheMachine().Reset();
    b.write(stream.spans, VgaScreen);
    if (!SameRows(model_frame.data(), VgaScreen, 0, SCREEN_HEIGHT - 1, b.name.c_str(), stream.triangles.size() - 1)) {
      return false;
    }
  }
  return true;
}

// The model's spans for the stream, and every fill and bound checked against
// the model.
bool Check(Stream& stream, const char* what, const std::vector<TimedFill>& fills, const std::vector<Bound>& bounds) {
  for (const TimedFill& f : fills) {
    if (f.program && !CheckProgramFill(stream, f.name.c_str(), f.fill)) return false;
  }
  for (const TimedFill& f : fills) {
    if (f.faster && !CheckFasterFill(f.name.c_str(), f.fill, stream)) return false;
  }
  if (!CheckBounds(stream, bounds)) return false;
  std::fprintf(stderr,
               "fill_bench: every fill and bound draws the model's frames for %s (%zu triangles, %zu spans, %llu "
               "pixels)\n",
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
  CopyOf copy = {};
  std::vector<double> seconds = {};  // one entry a round
  std::size_t reported = 0;          // the rounds handed to Google Benchmark so far
};

// Fills every contender's pass through one stream, in the order above.
std::vector<Contender> Contenders(const Stream& stream, const std::string& prefix, const std::vector<TimedFill>& fills,
                                  const std::vector<Bound>& bounds) {
  const std::vector<Triangle>& triangles = stream.triangles;
  const std::size_t all = triangles.size();
  auto fill_pass = [&triangles](Fill fill) {
    return [&triangles, fill] {
      for (const Triangle& t : triangles) fill(t.corner, 3, t.colour);
    };
  };
  std::vector<Contender> contenders;
  for (const TimedFill& f : fills) {
    contenders.push_back({f.name, prefix + f.bench, f.note, all, fill_pass(f.fill), f.copy});
  }
  for (const bench::Peer& peer : bench::Peers()) {
    // A slow peer draws the same share of every stream.
    const std::size_t count = all * peer.triangles / bench::STREAM_TRIANGLES;
    std::string note = peer.note;
    if (count < all) note += "; first " + std::to_string(count * 100 / all) + "% of the triangles";
    contenders.push_back({peer.name, prefix + "Peer/" + peer.id, note, count, peer.pass});
  }
  const bench::SpanRecord* spans = &stream.spans;
  for (const Bound& b : bounds) {
    contenders.push_back(
        {b.name, prefix + b.bench, b.note, all, [spans, write = b.write] { write(*spans, VgaScreen); }, b.copy});
  }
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

// A figure over the rounds: its median, and the least and the greatest.
struct Spread {
  double median = 0, min = 0, max = 0;
};

Spread SpreadOf(const std::vector<double>& values) {
  if (values.empty()) return {};
  const auto [min, max] = std::minmax_element(values.begin(), values.end());
  return {Median(values), *min, *max};
}

Spread RateSpread(const Contender& c) {
  std::vector<double> rates;
  for (std::size_t r = 0; r < c.seconds.size(); ++r) rates.push_back(Rate(c, r));
  return SpreadOf(rates);
}

// a's rate against b's in the same round, over the rounds; a median of 0
// when either did not run.
Spread RatioSpread(const Contender* a, const Contender* b) {
  if (a == nullptr || b == nullptr || a->seconds.empty() || a->seconds.size() != b->seconds.size()) return {};
  std::vector<double> ratios;
  for (std::size_t r = 0; r < a->seconds.size(); ++r) ratios.push_back(Rate(*a, r) / Rate(*b, r));
  return SpreadOf(ratios);
}

const Contender* Find(const std::vector<Contender>& contenders, const std::string& bench_name) {
  for (const Contender& c : contenders) {
    if (c.bench == bench_name) return &c;
  }
  return nullptr;
}

// "0.71 [0.70, 0.72]"
std::string Figure(const Spread& value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.2f [%.2f, %.2f]", value.median, value.min, value.max);
  return text;
}

// The copies of one stream's contenders that lose in every round: a copy
// made per processor level against its copy one level down, and the copy
// the loader picks against its fastest other copy. One plain line each,
// `where` after it; a round that goes the other way is noise, and says
// nothing here.
std::vector<std::string> Losses(const std::vector<Contender>& contenders, const std::string& where) {
  std::vector<std::string> routines;
  for (const Contender& c : contenders) {
    if (!c.copy.routine.empty() && std::find(routines.begin(), routines.end(), c.copy.routine) == routines.end()) {
      routines.push_back(c.copy.routine);
    }
  }
  std::vector<std::string> lines;
  for (const std::string& routine : routines) {
    std::vector<const Contender*> copies;  // widest first, as the contenders list them
    for (const Contender& c : contenders) {
      if (c.copy.routine == routine) copies.push_back(&c);
    }
    for (std::size_t i = 0; i + 1 < copies.size(); ++i) {
      const Spread value = RatioSpread(copies[i], copies[i + 1]);
      if (value.median > 0 && value.max < 1) {
        lines.push_back("slower than its " + copies[i + 1]->copy.level + " copy in every round: " + copies[i]->name +
                        " (" + Figure(value) + ")" + where);
      }
    }
    const auto picked = std::find_if(copies.begin(), copies.end(), [](const Contender* c) { return c->copy.picked; });
    if (picked == copies.end()) continue;
    const Contender* faster = nullptr;
    Spread lost;
    for (const Contender* other : copies) {
      const Spread value = other == *picked ? Spread{} : RatioSpread(*picked, other);
      if (value.median > 0 && value.max < 1 && (faster == nullptr || value.median < lost.median)) {
        faster = other;
        lost = value;
      }
    }
    if (faster != nullptr) {
      lines.push_back("the loader's pick, slower than its " + faster->copy.level +
                      " copy in every round: " + (*picked)->name + " (" + Figure(lost) + ")" + where);
    }
  }
  return lines;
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
  const int rounds =
      std::max(1, std::atoi(FlagValue(argc, argv, "--benchmark_repetitions", std::to_string(DEFAULT_ROUNDS)).c_str()));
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
  const std::vector<TimedFill> fills = TimedFills();
  const std::vector<Bound> bounds = Bounds();
  Stream demo{testutil::DemoStream(bench::STREAM_TRIANGLES), {}};
  if (!Check(demo, "the demo's stream", fills, bounds)) return 1;
  std::vector<Stream> sized;
  for (const int size : SIZES) {
    sized.push_back({testutil::SizedStream(size, SIZED_TRIANGLES), {}});
    if (!Check(sized.back(), ("triangles within " + std::to_string(size) + " pixels").c_str(), fills, bounds)) {
      return 1;
    }
  }

  // The demo's stream, then each size; the peers are made ready for each
  // stream just before its rounds.
  auto selected = [&filter](std::vector<Contender> contenders) {
    std::erase_if(contenders, [&](const Contender& c) { return !filter.Selects(c.bench); });
    return contenders;
  };
  std::vector<Contender> contenders = selected(Contenders(demo, "", fills, bounds));
  PreparePeers(demo, contenders);
  RunRounds(contenders, rounds, 1);
  std::vector<std::vector<Contender>> by_size;
  for (std::size_t s = 0; s < sized.size(); ++s) {
    by_size.push_back(selected(Contenders(sized[s], "Size" + std::to_string(SIZES[s]) + "/", fills, bounds)));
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
               "a shuffled order; medians of the rounds, [least, greatest] of the rounds beside them\n",
               Grouped(static_cast<double>(demo.triangles.size())).c_str(), rounds);
  std::fprintf(out, "  %-28s %14s  %-25s\n", "contender", "polygons/s", "[least, greatest]");
  for (const Contender& c : contenders) {
    const Spread rate = RateSpread(c);
    std::string range = "[";
    range += Grouped(rate.min) + ", " + Grouped(rate.max) + "]";
    std::fprintf(out, "  %-28s %14s  %-25s  %s\n", c.name.c_str(), Grouped(rate.median).c_str(), range.c_str(),
                 c.note.c_str());
  }
  auto ratio = [&](const std::string& name, const std::string& bench_name, const std::string& label,
                   const std::string& other) {
    const Spread value = RatioSpread(Find(contenders, bench_name), Find(contenders, other));
    if (value.median > 0) {
      std::fprintf(out, "%s / %s: %s\n", name.c_str(), label.c_str(), Figure(value).c_str());
    } else {
      std::fprintf(out, "%s / %s: not measured\n", name.c_str(), label.c_str());
    }
  };
  // Each fill as the program would call it (the loader's pick) against the
  // yardsticks, then each copy against its copy one level down.
  const Bound& widest = bounds.size() > 1 ? bounds[1] : bounds.front();
  const std::string widest_label = WidestBoundLabel(widest);
  for (const TimedFill& f : fills) {
    if (f.name == "FillPolygon" || !f.copy.picked) continue;
    const std::string& name = f.copy.routine;
    ratio(name, f.bench, widest_label, widest.bench);
    ratio(name, f.bench, "memset bound (as fast as the C library's choice for this processor)", "Bound/memset");
    ratio(name, f.bench, "Allegro polygon()", "Peer/Allegro/polygon");
    if (f.program) ratio(name, f.bench, "FillPolygon", "Fill/FillPolygon");
  }
  for (std::size_t i = 0; i + 1 < fills.size(); ++i) {
    const TimedFill& f = fills[i];
    const TimedFill& below = fills[i + 1];
    if (!f.copy.routine.empty() && below.copy.routine == f.copy.routine) {
      ratio(f.name, f.bench, below.copy.level, below.bench);
    }
  }
  for (const Bound& b : bounds) {
    if (&b != &widest && b.bench != "Bound/memset") ratio(widest.name, widest.bench, b.name, b.bench);
  }
  std::vector<std::string> losses = Losses(contenders, "");
  for (std::size_t s = 0; s < by_size.size(); ++s) {
    for (const std::string& line : Losses(by_size[s], " on triangles within " + std::to_string(SIZES[s]) + " pixels")) {
      losses.push_back(line);
    }
  }
  if (losses.empty()) {
    std::fprintf(out,
                 "No copy slower than its copy one level down in every round, and no pick of the loader's slower "
                 "than another copy in every round, on any stream\n");
  }
  for (const std::string& line : losses) std::fprintf(out, "%s\n", line.c_str());

  std::fprintf(out,
               "\nBy size: polygons/s on %s triangles whose corners lie within an N x N box (testutil/stream.h), "
               "medians of %d rounds, each with the larger distance of the least or the greatest round from it\n",
               Grouped(static_cast<double>(SIZED_TRIANGLES)).c_str(), rounds);
  std::fprintf(out, "  %-28s", "contender");
  for (const int size : SIZES) std::fprintf(out, " %18s", ("N = " + std::to_string(size)).c_str());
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
      std::string cell = "-";
      if (c != size.end() && !c->seconds.empty()) {
        const Spread rate = RateSpread(*c);
        const double off = std::max(rate.max - rate.median, rate.median - rate.min) / rate.median;
        cell = Grouped(rate.median) + " ±" + std::to_string(static_cast<int>(off * 100 + 0.5)) + "%";
      }
      std::fprintf(out, " %18s", cell.c_str());
    }
    std::fprintf(out, "\n");
  }
  return 0;
}
