// Both fill routines, and the benchmark's faster fills, on any polygon: 0 to
// 64 corners anywhere in the 16-bit plane, any colour. Each fill must leave
// the frame and its edge table (where it keeps one) just as the plain
// per-pixel model draws them, and nothing of the machine outside the 64,000
// visible bytes may change. The routines made in a copy per processor level
// are each run in every copy this processor runs. The corners live in an
// allocation of exactly their number, so a read past the last one is
// reported too.
//
// Input: the corner count (mod 65), the colour, the background, then x and
// y of each corner as 16-bit little-endian values.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/copies.h"
#include "bench/fills.h"
#include "guard.h"
#include "polygon/polygon.h"
#include "screen/mode13h.h"
#include "testutil/reference_fill.h"

namespace {

constexpr int MAX_CORNERS = 64;

using FillFunction = void(const Vertex*, int, std::uint8_t);

struct Routine {
  std::string name;
  FillFunction* fill;
  bool fast;                 // FillPolygonFast's spans, else FillPolygon's
  const EdgeColumns* table;  // the table the fill leaves, or none
};

// Each routine in each of its copies, named "fill: FillPolygonFast (AVX2)".
const std::vector<Routine>& Routines() {
  static const std::vector<Routine> routines = [] {
    struct Named {
      const char* routine;
      FillFunction* fill;
      bool fast;
      const EdgeColumns* table;
    };
    const Named named[] = {
        {"FillPolygon", FillPolygon, false, &EdgeTable},
        {"FillPolygonFast", FillPolygonFast, true, &EdgeTable},
        {"bench::FillEdgeRuns", bench::FillEdgeRuns, true, &bench::EdgeRunsTable()},
        {"bench::FillDirectSpans", bench::FillDirectSpans, true, nullptr},
    };
    std::vector<Routine> all;
    for (const Named& n : named) {
      for (const auto& [level, fill] : bench::TypedCopies(n.routine, n.fill)) {
        all.push_back({std::string("fill: ") + n.routine + " (" + level + ")", fill, n.fast, n.table});
      }
    }
    return all;
  }();
  return routines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input in(data, size);
  const int n = in.Byte() % (MAX_CORNERS + 1);
  const std::uint8_t colour = in.Byte();
  const std::uint8_t background = in.Byte();
  // The routines may read the first corner even of an empty polygon.
  const std::unique_ptr<Vertex[]> v(new Vertex[n > 0 ? n : 1]);
  for (int i = 0; i < (n > 0 ? n : 1); ++i) {
    v[i].x = in.Int16();
    v[i].y = in.Int16();
  }

  // The model's frame and table once for each kind of span, shared by the
  // routines that draw that kind.
  static fuzz::MachineOutsideFrame outside;
  static std::uint8_t expected_frames[2][sizeof(ScreenSurface)];
  EdgeColumns tables[2];
  for (const bool fast : {false, true}) {
    std::memset(expected_frames[fast], background, sizeof(ScreenSurface));
    tables[fast] = model::ReferenceFill(
        v.get(), n, colour, fast ? model::SpanRule::LeaveOutSecond : model::SpanRule::BothEnds, expected_frames[fast]);
  }
  for (const Routine& routine : Routines()) {
    const std::uint8_t* expected = expected_frames[routine.fast];
    const EdgeColumns& table = tables[routine.fast];
    std::memset(VgaScreen, background, sizeof(ScreenSurface));
    outside.Arm();
    routine.fill(v.get(), n, colour);
    if (const long at = outside.Stray()) fuzz::Fail(routine.name.c_str(), "wrote outside the visible frame", at);
    if (const long at = fuzz::FirstDifference(expected, VgaScreen, sizeof(ScreenSurface)); at >= 0) {
      fuzz::Fail(routine.name.c_str(), "a pixel differs from the model's", at);
    }
    if (routine.table != nullptr && std::memcmp(routine.table, &table, sizeof table) != 0) {
      fuzz::Fail(routine.name.c_str(), "the edge table differs from the model's");
    }
  }
  return 0;
}
