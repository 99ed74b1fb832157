#pragma once
// The stores beneath FastSpan: n bytes of one colour from p, each span with
// as few stores as its length allows. Two overlapping stores of one width
// cover any length from that width to twice it, and four or eight of the
// widest from both ends cover the lengths up to 256, so only longer spans
// loop, and that loop stores aligned.
//
// The wide stores are written with the compiler's vector types, not with a
// processor's instructions: a 32-byte store is one store where the function
// it is compiled into may use AVX2, and two 16-byte stores elsewhere. A
// routine that wants the widest stores asks for a copy per processor level
// with SPAN_STORES_CLONED (one for processors with AVX2 and its companions
// of the same generation, one for any x86-64), and the loader picks the copy
// once.
//
// Everything is inline and always inlined: a span is a few stores, and a call
// for each would cost as much as the stores.

#include <cstdint>
#include <cstring>

// Clang 14 calls such a function from another file at its resolver rather
// than at the copy it picks, so a clang build makes the one copy; its spans
// take 16-byte stores, on the same pixels.
#if defined(__x86_64__) && !defined(__AVX2__) && !defined(__clang__)
#define SPAN_STORES_CLONED __attribute__((target_clones("arch=x86-64-v3", "default")))
#else
#define SPAN_STORES_CLONED
#endif

typedef std::uint8_t SpanBytes16 __attribute__((vector_size(16)));
typedef std::uint8_t SpanBytes32 __attribute__((vector_size(32)));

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
    StoreBytes<SpanBytes32>(p, colour);
    StoreBytes<SpanBytes32>(p + 32, colour);
    StoreBytes<SpanBytes32>(end - 64, colour);
    StoreBytes<SpanBytes32>(end - 32, colour);
  } else if (n <= 256) {
    for (int i = 0; i < 4; ++i) StoreBytes<SpanBytes32>(p + 32 * i, colour);
    for (int i = 4; i > 0; --i) StoreBytes<SpanBytes32>(end - 32 * i, colour);
  } else {
    // Aligned blocks between the two ends.
    StoreBytes<SpanBytes32>(p, colour);
    auto* q = reinterpret_cast<std::uint8_t*>((reinterpret_cast<std::uintptr_t>(p) + 32) & ~std::uintptr_t{31});
    for (; q + 32 < end; q += 32) StoreBytes<SpanBytes32>(q, colour);
    StoreBytes<SpanBytes32>(end - 32, colour);
  }
}
