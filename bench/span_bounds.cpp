#include "bench/span_bounds.h"

#include <algorithm>
#include <cstring>

#include "polygon/polygon.h"
#include "screen/mode13h.h"
#include "screen/span_stores.h"

namespace bench {

SPAN_STORES_ONCE_CODE void RecordSpans(const EdgeColumns& table, std::uint8_t colour, SpanRecord& record) {
  std::uint32_t count = 0;
  for (int y = 0; y < SCREEN_HEIGHT; ++y) {
    const int first = table.EdgeFirst[y];
    int second = table.EdgeSecond[y];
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

SPAN_STORES_ONCE_CODE void ReplayTriangle(const SpanRecord& record, std::size_t triangle, std::size_t& span,
                                          std::uint8_t* frame) {
  const auto colour = static_cast<std::uint8_t>(record.triangles[triangle]);
  for (const std::size_t end = span + (record.triangles[triangle] >> 8); span != end; ++span) {
    std::memset(frame + (record.spans[span] & 0xFFFF), colour, record.spans[span] >> 16);
  }
}

SPAN_STORES_ONCE_CODE void MemsetBound(const SpanRecord& record, std::uint8_t* frame) {
  const std::uint32_t* span = record.spans.data();
  for (const std::uint32_t triangle : record.triangles) {
    const auto colour = static_cast<std::uint8_t>(triangle);
    for (const std::uint32_t* end = span + (triangle >> 8); span != end; ++span) {
      std::memset(frame + (*span & 0xFFFF), colour, *span >> 16);
    }
  }
}

SPAN_STORES_PICK(VectorBound);

// Each span written with the stores FastSpan draws with (screen/span_stores.h),
// inline, and nothing else around them; a copy for each processor level, as
// the fills have.
SPAN_STORES_LEVEL_BEGIN

void VectorBound(const SpanRecord& record, std::uint8_t* frame) {
  const std::uint32_t* span = record.spans.data();
  for (const std::uint32_t triangle : record.triangles) {
    const auto colour = static_cast<std::uint8_t>(triangle);
    for (const std::uint32_t* end = span + (triangle >> 8); span != end; ++span) {
      StoreSpan(frame + (*span & 0xFFFF), static_cast<int>(*span >> 16), colour);
    }
  }
}

SPAN_STORES_LEVEL_END

}  // namespace bench
