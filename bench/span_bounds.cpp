#include "bench/span_bounds.h"

#include <immintrin.h>

#include <algorithm>
#include <cstring>

#include "polygon/polygon.h"
#include "polygon/span_stores.h"
#include "screen/mode13h.h"

namespace bench {

void RecordSpans(std::uint8_t colour, SpanRecord& record) {
  std::uint32_t count = 0;
  for (int y = 0; y < SCREEN_HEIGHT; ++y) {
    const int first = EdgeTable.EdgeFirst[y];
    int second = EdgeTable.EdgeSecond[y];
    if (first == EDGE_UNSET) continue;
    if (second == EDGE_UNSET) second = first;
    if (first == second) continue;
    int lo = second > first ? first : second + 1;
    int hi = second > first ? second - 1 : first;
    lo = std::max(lo, 0);
    hi = std::min(hi, SCREEN_WIDTH - 1);
    if (lo > hi) continue;
    const auto length = static_cast<std::uint32_t>(hi - lo + 1);
    record.spans.push_back(static_cast<std::uint32_t>(y * SCREEN_WIDTH + lo) | length << 16);
    record.pixels += length;
    ++count;
  }
  record.triangles.push_back(count << 8 | colour);
}

void MemsetBound(const SpanRecord& record, std::uint8_t* frame) {
  const std::uint32_t* span = record.spans.data();
  for (const std::uint32_t triangle : record.triangles) {
    const auto colour = static_cast<std::uint8_t>(triangle);
    for (const std::uint32_t* end = span + (triangle >> 8); span != end; ++span) {
      std::memset(frame + (*span & 0xFFFF), colour, *span >> 16);
    }
  }
}

namespace {

// Each span written with the stores FillPolygonFast draws its spans with
// (polygon/span_stores.h), inline, and nothing else around them.
void VectorBoundSse2(const SpanRecord& record, std::uint8_t* frame) {
  const std::uint32_t* span = record.spans.data();
  for (const std::uint32_t triangle : record.triangles) {
    const auto colour = static_cast<std::uint8_t>(triangle);
    const __m128i fill16 = _mm_set1_epi8(static_cast<char>(colour));
    const std::uint64_t fill8 = colour * 0x0101010101010101ull;
    for (const std::uint32_t* end = span + (triangle >> 8); span != end; ++span) {
      StoreSse2(frame + (*span & 0xFFFF), static_cast<int>(*span >> 16), fill16, fill8);
    }
  }
}

// Compiled for AVX2 as a whole, so that StoreAvx2 goes inline into the loop.
VGAPOLY_AVX2_BEGIN

void VectorBoundAvx2(const SpanRecord& record, std::uint8_t* frame) {
  const std::uint32_t* span = record.spans.data();
  for (const std::uint32_t triangle : record.triangles) {
    const auto colour = static_cast<std::uint8_t>(triangle);
    const __m256i fill32 = _mm256_set1_epi8(static_cast<char>(colour));
    const std::uint64_t fill8 = colour * 0x0101010101010101ull;
    for (const std::uint32_t* end = span + (triangle >> 8); span != end; ++span) {
      StoreAvx2(frame + (*span & 0xFFFF), static_cast<int>(*span >> 16), fill32, fill8);
    }
  }
}

VGAPOLY_AVX2_END

bool HasAvx2() { return __builtin_cpu_supports("avx2"); }

}  // namespace

void VectorBound(const SpanRecord& record, std::uint8_t* frame) {
  static const bool avx2 = HasAvx2();
  if (avx2) {
    VectorBoundAvx2(record, frame);
  } else {
    VectorBoundSse2(record, frame);
  }
}

const char* VectorBoundStores() { return HasAvx2() ? "AVX2, 32-byte" : "SSE2, 16-byte"; }

}  // namespace bench
