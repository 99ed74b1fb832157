// The edge-table fill with its work cut down to what a closed polygon needs;
// see bench/fills.h. It keeps a table of its own, laid out as EdgeTable, and
// the rows of it that the last fill reached.

#include <algorithm>
#include <cstdlib>

#if defined(__x86_64__)
#include <immintrin.h>
#define VGAPOLY_X86 1
#endif

#include "bench/fills.h"
#include "screen/mode13h.h"
#include "screen/span_stores.h"

namespace bench {

// The fill's table, one for all its copies (it is compiled once for each
// processor level, screen/span_stores.h). Rows TableTop..TableBottom are the
// only ones that may hold crossings; every row outside them reads
// EDGE_UNSET. A fill keeps this true, so the next one has only these rows to
// clear, whichever copy draws it.
struct EdgeRunsState {
  EdgeColumns table;
  int top, bottom;
};
extern EdgeRunsState EdgeRuns;

#if SPAN_STORES_ONCE
// Static storage starts at zero, not at EDGE_UNSET, so at load the whole
// table counts as written.
EdgeRunsState EdgeRuns = {{}, 0, SCREEN_HEIGHT - 1};
#endif

SPAN_STORES_ONCE_CODE const EdgeColumns& EdgeRunsTable() { return EdgeRuns.table; }

SPAN_STORES_LEVEL_BEGIN

namespace {

EdgeColumns& Table = EdgeRuns.table;
int& TableTop = EdgeRuns.top;
int& TableBottom = EdgeRuns.bottom;

// The program's edge walk, row by row with a test of each entry, into this
// fill's table: for the polygons that the runs below cannot take.
void ScanEdge(int x1, int y1, int x2, int y2) {
  if (y1 == y2) return;
  if (y2 < y1) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  const std::int32_t slope = ((x2 - x1) * 256) / (y2 - y1);
  const int top = std::max(y1 + 1, 0);
  const int bottom = std::min(y2, SCREEN_HEIGHT - 1);
  if (top > bottom) return;  // the edge lies wholly above or below the screen
  std::int32_t x = x1 * 256 + (top - y1) * slope;
  for (int y = top; y <= bottom; ++y) {
    const auto column = static_cast<std::int16_t>(x >> 8);
    if (Table.EdgeFirst[y] == EDGE_UNSET) {
      Table.EdgeFirst[y] = column;
    } else {
      Table.EdgeSecond[y] = column;
    }
    x += slope;
  }
}

// Every edge, the closing one last, into a table that is clear on the rows
// they reach.
void ScanEdges(const Vertex* v, int n) {
  if (n <= 1) return;  // a lone corner is a horizontal edge: nothing to record
  for (int i = 0; i + 1 < n; ++i) ScanEdge(v[i].x, v[i].y, v[i + 1].x, v[i + 1].y);
  ScanEdge(v[n - 1].x, v[n - 1].y, v[0].x, v[0].y);
}

// The fill leaves the same table and the same pixels as the walk above
// followed by FastSpan on every row, but gets there with less work:
//
// - A closed polygon reaches exactly the rows below its highest corner down
//   to its lowest, and every such row at least twice (a closed outline
//   crosses any level an even number of times). So the rows to draw are
//   known from the corners alone and every one of them gets both crossings:
//   the spans need no test for empty entries, and of the table only the rows
//   that the last fill reached need clearing.
// - The edges before edge k form a connected chain from corner 0 to corner
//   k, and the rows they reach are those below the chain's highest corner
//   down to its lowest. So which rows of edge k are a first crossing and
//   which a later one is known before walking it: each part of the edge is
//   one run of plain stores into one column, with no test per row.
// - When every corner lies on the screen's columns, so does every crossing,
//   and the spans need no clipping.
// - The table is cleared and walked eight rows to a store, and each span is
//   written with as few wide stores as its length allows.
// All of this needs a crossing on column EDGE_UNSET to be impossible, since
// such a crossing reads as empty and shifts the later ones into EdgeFirst.
// Crossings lie between their edge's end columns, so that holds whenever
// every corner lies right of EDGE_UNSET; otherwise the fill takes the plain
// walk, which tests each row.

// Rows are cleared in blocks of eight, aligned to multiples of eight; 200 rows
// are 25 whole blocks.
constexpr int BLOCK_ROWS = 8;
static_assert(SCREEN_HEIGHT % BLOCK_ROWS == 0);

// Sets every block of rows that meets from..to to EDGE_UNSET, in both
// columns; nothing when from > to. It may clear rows beyond from..to: called
// only on rows that must end up empty or are about to be written, and before
// they are written.
void ClearBlocks(int from, int to) {
  if (from > to) return;
  for (int y = from / BLOCK_ROWS * BLOCK_ROWS; y <= to; y += BLOCK_ROWS) {
#ifdef VGAPOLY_X86
    const __m128i unset = _mm_set1_epi16(EDGE_UNSET);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Table.EdgeFirst + y), unset);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Table.EdgeSecond + y), unset);
#else
    std::fill_n(Table.EdgeFirst + y, BLOCK_ROWS, EDGE_UNSET);
    std::fill_n(Table.EdgeSecond + y, BLOCK_ROWS, EDGE_UNSET);
#endif
  }
}

// Stores the crossings of an edge on rows from..to (cut to the screen) into
// one column: position upper_x * 256 on row upper_y, moving by slope a row.
// Eight rows go at once: two sets of four positions, shifted and packed into
// eight 16-bit entries (the pack saturates, but every crossing lies between
// the edge's end columns and so fits already). A run that is not a whole
// number of eights ends with one more store of its last eight rows, which
// writes some of them twice with the same values; a run shorter than eight
// goes row by row.
inline void WalkRows(std::int16_t* column, int from, int to, int upper_x, int upper_y, std::int32_t slope) {
  from = std::max(from, 0);
  to = std::min(to, SCREEN_HEIGHT - 1);
  if (from > to) return;  // before the position is formed: off the edge it could overflow
  const std::int32_t x = upper_x * 256 + (from - upper_y) * slope;
  const int rows = to - from + 1;
  std::int16_t* out = column + from;
#ifdef VGAPOLY_X86
  if (rows >= 8) {
    const __m128i steps = _mm_setr_epi32(0, slope, 2 * slope, 3 * slope);
    const __m128i four = _mm_set1_epi32(4 * slope);
    const __m128i eight = _mm_set1_epi32(8 * slope);
    auto store8 = [&](std::int16_t* at, __m128i low) {
      const __m128i high = _mm_add_epi32(low, four);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(at),
                       _mm_packs_epi32(_mm_srai_epi32(low, 8), _mm_srai_epi32(high, 8)));
    };
    __m128i low = _mm_add_epi32(_mm_set1_epi32(x), steps);
    int done = 0;
    for (; done + 8 <= rows; done += 8) {
      store8(out + done, low);
      low = _mm_add_epi32(low, eight);
    }
    if (done < rows) store8(out + rows - 8, _mm_add_epi32(_mm_set1_epi32(x + (rows - 8) * slope), steps));
    return;
  }
#endif
  std::int32_t position = x;
  for (int i = 0; i < rows; ++i) {
    out[i] = static_cast<std::int16_t>(position >> 8);
    position += slope;
  }
}

// Walks the edge (x1, y1)-(x2, y2) when the edges before it reach the rows
// below chain_top down to chain_bottom, and (x1, y1) is their last corner.
// Rows they reach take this crossing in EdgeSecond; the rest are new and take
// it in EdgeFirst.
inline void WalkEdge(int x1, int y1, int x2, int y2, int chain_top, int chain_bottom) {
  if (y1 == y2) return;
  if (y1 < y2) {
    // Downward from inside the chain's rows: the known rows come first.
    const std::int32_t slope = ((x2 - x1) * 256) / (y2 - y1);
    const int split = std::min(y2, chain_bottom);
    WalkRows(Table.EdgeSecond, y1 + 1, split, x1, y1, slope);
    WalkRows(Table.EdgeFirst, split + 1, y2, x1, y1, slope);
  } else {
    // Upward: walked from its upper end (x2, y2), new rows come first.
    const std::int32_t slope = ((x1 - x2) * 256) / (y1 - y2);
    const int split = std::max(y2, chain_top);
    WalkRows(Table.EdgeFirst, y2 + 1, split, x2, y2, slope);
    WalkRows(Table.EdgeSecond, split + 1, y1, x2, y2, slope);
  }
}

// The spans of rows top..bottom, every one with both crossings: FastSpan's
// pixels from EdgeFirst toward EdgeSecond, that end left out, each written
// with the stores beneath FastSpan. With Clip the columns are cut to the
// screen; without it they must all lie on it.
template <bool Clip>
inline __attribute__((always_inline)) void DrawSpans(int top, int bottom, std::uint8_t colour) {
  std::uint8_t* row = VgaScreen + top * SCREEN_WIDTH;
#ifdef VGAPOLY_X86
  if constexpr (!Clip) {
    // On the screen every crossing lies in 0..319, so starts and lengths fit
    // 16 bits and are worked out eight rows at once, by the same whole
    // blocks the table is cleared in (rows of a block outside top..bottom
    // are worked out too, and not drawn).
    alignas(16) std::int16_t starts[SCREEN_HEIGHT];
    alignas(16) std::int16_t lengths[SCREEN_HEIGHT];
    const __m128i one = _mm_set1_epi16(1);
    for (int y = top / BLOCK_ROWS * BLOCK_ROWS; y <= bottom; y += BLOCK_ROWS) {
      const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Table.EdgeFirst + y));
      const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Table.EdgeSecond + y));
      const __m128i difference = _mm_sub_epi16(second, first);
      _mm_store_si128(reinterpret_cast<__m128i*>(starts + y), _mm_min_epi16(first, _mm_add_epi16(second, one)));
      _mm_store_si128(reinterpret_cast<__m128i*>(lengths + y),
                      _mm_max_epi16(difference, _mm_sub_epi16(_mm_setzero_si128(), difference)));
    }
    for (int y = top; y <= bottom; ++y, row += SCREEN_WIDTH) StoreSpan(row + starts[y], lengths[y], colour);
    return;
  }
#endif
  for (int y = top; y <= bottom; ++y, row += SCREEN_WIDTH) {
    const int first = Table.EdgeFirst[y];
    const int second = Table.EdgeSecond[y];
    // first..second - 1 rightward, second + 1..first leftward; where the two
    // meet, the length is 0 and the start does not matter.
    int start = std::min(first, second + 1);
    int end = start + std::abs(second - first);
    if (Clip) {
      start = std::max(start, 0);
      end = std::min(end, SCREEN_WIDTH);
      if (start >= end) continue;
    }
    StoreSpan(row + start, end - start, colour);
  }
}

}  // namespace

void FillEdgeRuns(const Vertex* v, int n, std::uint8_t colour) {
  int highest = v[0].y, lowest = v[0].y, leftmost = v[0].x, rightmost = v[0].x;
  for (int i = 1; i < n; ++i) {
    highest = std::min<int>(highest, v[i].y);
    lowest = std::max<int>(lowest, v[i].y);
    leftmost = std::min<int>(leftmost, v[i].x);
    rightmost = std::max<int>(rightmost, v[i].x);
  }
  const int top = std::max(highest + 1, 0);
  const int bottom = std::min(lowest, SCREEN_HEIGHT - 1);
  if (top > bottom) {  // no row on the screen: only the last fill's rows to clear
    ClearBlocks(TableTop, TableBottom);
    TableTop = 0;
    TableBottom = -1;
    return;
  }

  if (leftmost <= EDGE_UNSET) {
    // A crossing may read as empty: the plain walk, and spans that check.
    ClearBlocks(TableTop, TableBottom);
    TableTop = top;
    TableBottom = bottom;
    ScanEdges(v, n);
    for (int y = top; y <= bottom; ++y) {
      if (Table.EdgeFirst[y] == EDGE_UNSET) continue;
      if (Table.EdgeSecond[y] == EDGE_UNSET) Table.EdgeSecond[y] = Table.EdgeFirst[y];
      FastSpan(Table.EdgeFirst[y], Table.EdgeSecond[y], y, colour);
    }
    return;
  }

  // Every row top..bottom is written below; of the last fill's rows only
  // those outside them are cleared (by whole blocks, before the walk).
  ClearBlocks(TableTop, std::min(TableBottom, top - 1));
  ClearBlocks(std::max(TableTop, bottom + 1), TableBottom);
  TableTop = top;
  TableBottom = bottom;

  int chain_top = v[0].y, chain_bottom = v[0].y;
  for (int i = 0; i < n; ++i) {
    const Vertex& a = v[i];
    const Vertex& b = v[i + 1 < n ? i + 1 : 0];
    WalkEdge(a.x, a.y, b.x, b.y, chain_top, chain_bottom);
    chain_top = std::min<int>(chain_top, b.y);
    chain_bottom = std::max<int>(chain_bottom, b.y);
  }

  if (leftmost >= 0 && rightmost < SCREEN_WIDTH) {
    DrawSpans<false>(top, bottom, colour);
  } else {
    DrawSpans<true>(top, bottom, colour);
  }
}

SPAN_STORES_LEVEL_END

SPAN_STORES_PICK(FillEdgeRuns);

}  // namespace bench
