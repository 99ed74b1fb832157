#pragma once
// The store bounds: the very pixels the fills write for a stream, recorded
// once as spans, then written again with nothing else to do. One bound
// calls memset for every span, which is as fast as the C library's choice of
// code for this processor; the others write each span with FastSpan's own
// inline stores, in the copy of each processor level. What a fill costs
// beyond them is its edge walk, its table and its bookkeeping.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "polygon/polygon.h"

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

// Appends the spans of a fill that left this edge table, as FastSpan writes
// them: EdgeFirst toward EdgeSecond, that end left out, cut to the screen.
void RecordSpans(const EdgeColumns& table, std::uint8_t colour, SpanRecord& record);

// Writes the spans of one recorded triangle (from index `span` on, which it
// moves past them) into the frame, one memset each.
void ReplayTriangle(const SpanRecord& record, std::size_t triangle, std::size_t& span, std::uint8_t* frame);

// Writes every recorded span into the 64,000-byte frame, one memset each.
void MemsetBound(const SpanRecord& record, std::uint8_t* frame);

// The same spans written with FastSpan's own stores (screen/span_stores.h),
// inline; a copy for each processor level, as the fills have (bench/copies.h
// finds them): 16-byte stores by length class in the x86-64 and AVX2
// copies (joined into 32-byte ones in the AVX2 copy), and in the AVX-512 one
// a byte-masked store for each span of up to 64 bytes, 64-byte stores
// beyond.
void VectorBound(const SpanRecord& record, std::uint8_t* frame);

}  // namespace bench
