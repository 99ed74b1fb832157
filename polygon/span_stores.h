#pragma once
// Stores that write exactly n bytes of one colour from p, each with as few
// stores as the length allows: two overlapping stores of one width cover any
// length from that width to twice it, so only spans longer than two vectors
// loop, and that loop stores aligned. The colour comes in every byte of a
// word (fill8) and, for the vector stores, of a vector (fill16, fill32).
//
// Every one is inline and always inlined: a span is a few stores, and a call
// for each would cost as much as the stores. A function that calls StoreAvx2
// must itself be compiled for AVX2 to take it inline, and must run only
// where the processor has AVX2.

#include <cstdint>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

// n in 0..15, with 8-, 4-, 2- and 1-byte stores.
inline __attribute__((always_inline)) void StoreShort(std::uint8_t* p, int n, std::uint64_t fill8) {
  std::uint8_t* end = p + n;
  if (n >= 8) {
    std::memcpy(p, &fill8, 8);
    std::memcpy(end - 8, &fill8, 8);
  } else if (n >= 4) {
    const auto fill4 = static_cast<std::uint32_t>(fill8);
    std::memcpy(p, &fill4, 4);
    std::memcpy(end - 4, &fill4, 4);
  } else if (n >= 2) {
    const auto fill2 = static_cast<std::uint16_t>(fill8);
    std::memcpy(p, &fill2, 2);
    std::memcpy(end - 2, &fill2, 2);
  } else if (n == 1) {
    *p = static_cast<std::uint8_t>(fill8);
  }
}

#if defined(__x86_64__) || defined(__i386__)

// Any n with 16-byte stores, which every x86-64 has.
inline __attribute__((always_inline)) void StoreSse2(std::uint8_t* p, int n, __m128i fill16,
                                                     std::uint64_t fill8) {
  if (n < 16) return StoreShort(p, n, fill8);
  std::uint8_t* end = p + n;
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p), fill16);
  if (n > 32) {
    auto* q =
        reinterpret_cast<std::uint8_t*>((reinterpret_cast<std::uintptr_t>(p) + 16) & ~std::uintptr_t{15});
    for (; q + 16 < end; q += 16) _mm_store_si128(reinterpret_cast<__m128i*>(q), fill16);
  }
  _mm_storeu_si128(reinterpret_cast<__m128i*>(end - 16), fill16);
}

// The functions between VGAPOLY_AVX2_BEGIN and VGAPOLY_AVX2_END are
// compiled for AVX2 whatever the rest of the program is compiled for; clang
// takes the target as an attribute on each function, g++ as a pragma over
// the region. The stores below sit in one, and so must every function that
// calls StoreAvx2.
#if defined(__clang__)
#define VGAPOLY_AVX2_BEGIN \
  _Pragma("clang attribute push(__attribute__((target(\"avx2\"))), apply_to = function)")
#define VGAPOLY_AVX2_END _Pragma("clang attribute pop")
#else
#define VGAPOLY_AVX2_BEGIN _Pragma("GCC push_options") _Pragma("GCC target(\"avx2\")")
#define VGAPOLY_AVX2_END _Pragma("GCC pop_options")
#endif

VGAPOLY_AVX2_BEGIN

// Any n with 32-byte stores, for processors that have AVX2; a span of 16..31
// bytes takes two 16-byte stores.
inline __attribute__((always_inline)) void StoreAvx2(std::uint8_t* p, int n, __m256i fill32,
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
    auto* q =
        reinterpret_cast<std::uint8_t*>((reinterpret_cast<std::uintptr_t>(p) + 32) & ~std::uintptr_t{31});
    for (; q + 32 < end; q += 32) _mm256_store_si256(reinterpret_cast<__m256i*>(q), fill32);
  }
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(end - 32), fill32);
}

VGAPOLY_AVX2_END

#endif
