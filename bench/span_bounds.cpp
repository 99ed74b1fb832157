#include "bench/span_bounds.h"

#include <immintrin.h>

#include <algorithm>
#include <cstring>

#include "polygon/polygon.h"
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

// Stores that write exactly n bytes from p, each with as few stores as its
// size allows: two overlapping stores of one width cover any n from that
// width to twice it, so only spans of more than two full vectors loop, and
// that loop stores aligned.

// n in 0..15, with 8-, 4-, 2- and 1-byte stores.
inline __attribute__((always_inline)) void StoreShort(std::uint8_t* p, std::uint32_t n, std::uint64_t fill8) {
  std::uint8_t* end = p + n;
  if (n >= 8) {
    std::memcpy(p, &fill8, 8);
    std::memcpy(end - 8, &fill8, 8);
  } else if (n >= 4) {
    const auto f = static_cast<std::uint32_t>(fill8);
    std::memcpy(p, &f, 4);
    std::memcpy(end - 4, &f, 4);
  } else if (n >= 2) {
    const auto f = static_cast<std::uint16_t>(fill8);
    std::memcpy(p, &f, 2);
    std::memcpy(end - 2, &f, 2);
  } else if (n == 1) {
    *p = static_cast<std::uint8_t>(fill8);
  }
}

// n in 0..320 with 16-byte stores.
inline __attribute__((always_inline)) void StoreSse2(std::uint8_t* p, std::uint32_t n, __m128i fill16,
                                                     std::uint64_t fill8) {
  if (n < 16) return StoreShort(p, n, fill8);
  std::uint8_t* end = p + n;
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p), fill16);
  if (n > 32) {
    auto* q = reinterpret_cast<std::uint8_t*>((reinterpret_cast<std::uintptr_t>(p) + 16) & ~std::uintptr_t{15});
    for (; q + 16 < end; q += 16) _mm_store_si128(reinterpret_cast<__m128i*>(q), fill16);
  }
  _mm_storeu_si128(reinterpret_cast<__m128i*>(end - 16), fill16);
}

void VectorBoundSse2(const SpanRecord& record, std::uint8_t* frame) {
  const std::uint32_t* span = record.spans.data();
  for (const std::uint32_t triangle : record.triangles) {
    const auto colour = static_cast<std::uint8_t>(triangle);
    const __m128i fill16 = _mm_set1_epi8(static_cast<char>(colour));
    const std::uint64_t fill8 = colour * 0x0101010101010101ull;
    for (const std::uint32_t* end = span + (triangle >> 8); span != end; ++span) {
      StoreSse2(frame + (*span & 0xFFFF), *span >> 16, fill16, fill8);
    }
  }
}

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

// n in 0..320 with 32-byte stores, and 16-byte ones for 16..31.
inline __attribute__((always_inline)) void StoreAvx2(std::uint8_t* p, std::uint32_t n, __m256i fill32,
                                                     std::uint64_t fill8) {
  std::uint8_t* end = p + n;
  if (n < 32) {
    if (n < 16) return StoreShort(p, n, fill8);
    const __m128i fill16 = _mm256_castsi256_si128(fill32);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), fill16);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(end - 16), fill16);
    return;
  }
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), fill32);
  if (n > 64) {
    auto* q = reinterpret_cast<std::uint8_t*>((reinterpret_cast<std::uintptr_t>(p) + 32) & ~std::uintptr_t{31});
    for (; q + 32 < end; q += 32) _mm256_store_si256(reinterpret_cast<__m256i*>(q), fill32);
  }
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(end - 32), fill32);
}

void VectorBoundAvx2(const SpanRecord& record, std::uint8_t* frame) {
  const std::uint32_t* span = record.spans.data();
  for (const std::uint32_t triangle : record.triangles) {
    const auto colour = static_cast<std::uint8_t>(triangle);
    const __m256i fill32 = _mm256_set1_epi8(static_cast<char>(colour));
    const std::uint64_t fill8 = colour * 0x0101010101010101ull;
    for (const std::uint32_t* end = span + (triangle >> 8); span != end; ++span) {
      StoreAvx2(frame + (*span & 0xFFFF), *span >> 16, fill32, fill8);
    }
  }
}

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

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
