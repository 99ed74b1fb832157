#pragma once
// The store bounds: the very pixels FillPolygonFast writes for the stream,
// recorded once as spans, then written again with nothing else to do. One
// bound calls memset for every span; the other writes each span with inline
// vector stores. What a fill costs beyond them is its edge walk, its table
// and its bookkeeping.

#include <cstdint>
#include <vector>

namespace bench {

struct SpanRecord {
  // One entry a span: the offset of its first pixel in the frame (low 16
  // bits) and its length (high 16 bits). Spans of length 0 are not kept.
  std::vector<std::uint32_t> spans;
  // One entry a triangle: how many of the spans are its own (high 24 bits)
  // and its colour (low 8 bits).
  std::vector<std::uint32_t> triangles;
  std::uint64_t pixels = 0;
};

// Appends the spans of the fill that has just filled EdgeTable, as FastSpan
// writes them: EdgeFirst toward EdgeSecond, that end left out, cut to the
// screen.
void RecordSpans(std::uint8_t colour, SpanRecord& record);

// Writes every recorded span into the 64,000-byte frame, one memset each.
void MemsetBound(const SpanRecord& record, std::uint8_t* frame);

// The same spans written with inline vector stores: 32-byte AVX2 stores
// where the processor has them, 16-byte SSE2 stores otherwise.
void VectorBound(const SpanRecord& record, std::uint8_t* frame);

// Which stores VectorBound uses on this processor.
const char* VectorBoundStores();

}  // namespace bench
