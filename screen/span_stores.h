#pragma once
// The stores beneath FastSpan: n bytes of one colour from p, each span with
// as few stores as its length allows. Two overlapping stores of one width
// cover any length from that width to twice it, and two or four of the
// widest from both ends cover the lengths up to 256, so only longer spans
// loop, and that loop stores aligned.
//
// The wide stores are written with the compiler's vector types, not with a
// processor's instructions: a 64-byte store is one store where the function
// it is compiled into may use AVX-512, two 32-byte stores where it may use
// AVX2, and four 16-byte stores elsewhere. A routine that wants the widest
// stores asks for a copy per processor level with SPAN_STORES_CLONED (one
// for processors with AVX-512, one for those with AVX2 and its companions of
// the same generation, one for any x86-64), and the loader picks the copy
// once.
//
// Everything is inline and always inlined: a span is a few stores, and a call
// for each would cost as much as the stores.

#include <cstdint>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

// Clang 14 calls such a function from another file at its resolver rather
// than at the copy it picks, so a clang build makes the one copy; its spans
// take 16-byte stores, on the same pixels.
#if defined(__x86_64__) && !defined(__AVX2__) && !defined(__clang__)
#define SPAN_STORES_CLONED __attribute__((target_clones("arch=x86-64-v4", "arch=x86-64-v3", "default")))
#else
#define SPAN_STORES_CLONED
#endif

typedef std::uint8_t SpanBytes16 __attribute__((vector_size(16)));
typedef std::uint8_t SpanBytes32 __attribute__((vector_size(32)));
typedef std::uint8_t SpanBytes64 __attribute__((vector_size(64)));

// One store of sizeof(Bytes) bytes of the colour at p, aligned or not.
template <typename Bytes>
inline __attribute__((always_inline)) void StoreBytes(std::uint8_t* p, std::uint8_t colour) {
  const Bytes fill = Bytes{} + colour;
  std::memcpy(p, &fill, sizeof fill);
}

// n in 0..15, with 8-, 4-, 2- and 1-byte stores.
inline __attribute__((always_inline)) void StoreShortSpan(std::uint8_t* p, int n, std::uint8_t colour) {
  std::uint8_t* end = p + n;
  if (n >= 8) {
    const std::uint64_t fill8 = colour * 0x0101010101010101ull;
    std::memcpy(p, &fill8, 8);
    std::memcpy(end - 8, &fill8, 8);
  } else if (n >= 4) {
    const std::uint32_t fill4 = colour * 0x01010101u;
    std::memcpy(p, &fill4, 4);
    std::memcpy(end - 4, &fill4, 4);
  } else if (n >= 2) {
    const auto fill2 = static_cast<std::uint16_t>(colour * 0x0101u);
    std::memcpy(p, &fill2, 2);
    std::memcpy(end - 2, &fill2, 2);
  } else if (n == 1) {
    *p = colour;
  }
}

// Any n >= 0. Up to 256 bytes the stores overlap from both ends, with no
// loop: only the span's length class picks the way, and neighbouring rows of
// a polygon mostly fall in the same class.
inline __attribute__((always_inline)) void StoreSpan(std::uint8_t* p, int n, std::uint8_t colour) {
  if (n < 16) return StoreShortSpan(p, n, colour);
  std::uint8_t* end = p + n;
  if (n <= 32) {
    StoreBytes<SpanBytes16>(p, colour);
    StoreBytes<SpanBytes16>(end - 16, colour);
  } else if (n <= 64) {
    StoreBytes<SpanBytes32>(p, colour);
    StoreBytes<SpanBytes32>(end - 32, colour);
  } else if (n <= 128) {
    StoreBytes<SpanBytes64>(p, colour);
    StoreBytes<SpanBytes64>(end - 64, colour);
  } else if (n <= 256) {
    StoreBytes<SpanBytes64>(p, colour);
    StoreBytes<SpanBytes64>(p + 64, colour);
    StoreBytes<SpanBytes64>(end - 128, colour);
    StoreBytes<SpanBytes64>(end - 64, colour);
  } else {
    // Aligned blocks between the two ends.
    StoreBytes<SpanBytes64>(p, colour);
    auto* q = reinterpret_cast<std::uint8_t*>((reinterpret_cast<std::uintptr_t>(p) + 64) & ~std::uintptr_t{63});
    for (; q + 64 < end; q += 64) StoreBytes<SpanBytes64>(q, colour);
    StoreBytes<SpanBytes64>(end - 64, colour);
  }
}

#if defined(__x86_64__)
// The same span with AVX-512's byte-masked store: one store for any length
// up to 64, with no choice between length classes, the bytes past n masked
// off (they are neither written nor touched, so the store may reach past the
// end of the frame). Longer spans take 64-byte stores as above. Only code
// compiled for this target may call it, on a processor that has it: the
// copies SPAN_STORES_CLONED makes are one body compiled for each level, so
// none of them can have it, and StoreSpan's AVX-512 copy goes without.
#define SPAN_STORES_MASKED_TARGET "avx512f,avx512bw,avx512vl,bmi2"
inline __attribute__((always_inline, target(SPAN_STORES_MASKED_TARGET))) void StoreSpanMasked(std::uint8_t* p, int n,
                                                                                              std::uint8_t colour) {
  const __m512i fill = _mm512_set1_epi8(static_cast<char>(colour));
  if (n <= 64) {
    // bzhi keeps the low n bits; n = 64 keeps them all, n = 0 none.
    _mm512_mask_storeu_epi8(p, _bzhi_u64(~0ull, static_cast<unsigned>(n)), fill);
    return;
  }
  std::uint8_t* end = p + n;
  _mm512_storeu_si512(p, fill);
  if (n <= 128) {
    _mm512_storeu_si512(end - 64, fill);
  } else if (n <= 256) {
    _mm512_storeu_si512(p + 64, fill);
    _mm512_storeu_si512(end - 128, fill);
    _mm512_storeu_si512(end - 64, fill);
  } else {
    auto* q = reinterpret_cast<std::uint8_t*>((reinterpret_cast<std::uintptr_t>(p) + 64) & ~std::uintptr_t{63});
    for (; q + 64 < end; q += 64) _mm512_store_si512(q, fill);
    _mm512_storeu_si512(end - 64, fill);
  }
}
#endif
