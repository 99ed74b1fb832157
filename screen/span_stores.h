#pragma once
// The stores beneath FastSpan: n bytes of one colour from p, each span with
// as few stores as its length allows, and the processor levels a routine
// built on them is compiled for.
//
// Levels. A file whose routines want the widest stores the processor has is
// compiled once for each level: x86-64-v4 (AVX-512), x86-64-v3 (AVX2 and its
// companions of the same generation) and the default x86-64, each time for
// that level's instructions (vgapoly_level_copies, screen/CMakeLists.txt). Each
// compilation puts the routines between SPAN_STORES_LEVEL_BEGIN and
// SPAN_STORES_LEVEL_END into a namespace named for its level
// (x86_64_v4::FillPolygonFast), and the stores below are chosen for that
// level from the target's own macros, so that every copy is plain code of
// its level. What the program holds once (its tables, its other routines)
// is defined in the default level's compilation alone: a definition marked
// SPAN_STORES_ONCE_DATA is a declaration in the other levels', a function
// marked SPAN_STORES_ONCE_CODE is there only to be inlined into their
// copies (it is never emitted there, so nothing outside a copy is ever code
// of a wider level), and a block inside `#if SPAN_STORES_ONCE` is left out
// of them. SPAN_STORES_PICK(routine) makes the routine itself: the loader
// picks one of its copies, once, when the program starts, for the
// processor it runs on. A build that makes one copy (for another processor,
// or the browser's) has no level namespaces: the routines are themselves,
// and the file is compiled once.
//
// Everything is inline and always inlined: a span is a few stores, and a call
// for each would cost as much as the stores.

#include <cstdint>
#include <cstring>

#if defined(__AVX512BW__) && defined(__BMI2__)
#include <immintrin.h>
#endif

#if defined(SPAN_STORES_LEVEL)
#define SPAN_STORES_LEVEL_BEGIN namespace SPAN_STORES_LEVEL {
#define SPAN_STORES_LEVEL_END }
#else
#define SPAN_STORES_LEVEL_BEGIN
#define SPAN_STORES_LEVEL_END
#endif

#if defined(SPAN_STORES_COPY)
#define SPAN_STORES_ONCE 0
#define SPAN_STORES_ONCE_DATA extern
#define SPAN_STORES_ONCE_CODE extern inline __attribute__((gnu_inline))
#else
#define SPAN_STORES_ONCE 1
#define SPAN_STORES_ONCE_DATA
#define SPAN_STORES_ONCE_CODE
#endif

#if defined(__x86_64__)
// Whether the processor runs a level's copies, as their resolvers ask it
// (and bench/copies.h): GCC asks by the level's name; clang 14 knows only
// features, and its copies are compiled for exactly these
// (screen/CMakeLists.txt).
#if defined(__clang__)
#define SPAN_STORES_RUNS_X86_64_V3                                                                      \
  (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2") && \
   __builtin_cpu_supports("fma"))
#define SPAN_STORES_RUNS_X86_64_V4                                                                          \
  (SPAN_STORES_RUNS_X86_64_V3 && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") && \
   __builtin_cpu_supports("avx512cd") && __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512vl"))
#define SPAN_STORES_RESOLVER __attribute__((used, no_sanitize("address", "undefined", "coverage")))
#else
#define SPAN_STORES_RUNS_X86_64_V3 __builtin_cpu_supports("x86-64-v3")
#define SPAN_STORES_RUNS_X86_64_V4 __builtin_cpu_supports("x86-64-v4")
#define SPAN_STORES_RESOLVER __attribute__((used, no_sanitize("address", "undefined")))
#endif
#endif

#if defined(SPAN_STORES_LEVEL) && !defined(SPAN_STORES_COPY)
// The routine, as the loader resolves it: the widest copy this processor
// runs. The resolver runs while the program is being loaded, before any
// constructor, so it asks the processor itself first, and before the
// sanitizers' runtime is ready, so it is built without their checks. Only
// the ifunc names it.
#define SPAN_STORES_PICK(routine)                                          \
  namespace x86_64_v4 {                                                    \
  decltype(routine) routine;                                               \
  }                                                                        \
  namespace x86_64_v3 {                                                    \
  decltype(routine) routine;                                               \
  }                                                                        \
  namespace x86_64 {                                                       \
  decltype(routine) routine;                                               \
  }                                                                        \
  static decltype(&routine) routine##Pick() __asm__(#routine ".resolver"); \
  SPAN_STORES_RESOLVER static decltype(&routine) routine##Pick() {         \
    __builtin_cpu_init();                                                  \
    if (SPAN_STORES_RUNS_X86_64_V4) return x86_64_v4::routine;             \
    if (SPAN_STORES_RUNS_X86_64_V3) return x86_64_v3::routine;             \
    return x86_64::routine;                                                \
  }                                                                        \
  decltype(routine) routine __attribute__((ifunc(#routine ".resolver")))
#else
#define SPAN_STORES_PICK(routine) static_assert(true)
#endif

typedef std::uint8_t SpanBytes16 __attribute__((vector_size(16)));

#if defined(__AVX512BW__) && defined(__BMI2__)

// With AVX-512, one byte-masked store for any span of up to 64 bytes, with no
// choice between length classes: the bytes past n are masked off, neither
// written nor touched, so the store may reach past the end of the frame.
// Longer spans take 64-byte stores from both ends, and over 256 bytes an
// aligned loop between them.
inline __attribute__((always_inline)) void StoreSpan(std::uint8_t* p, int n, std::uint8_t colour) {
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

#else

// Elsewhere, two overlapping stores of one width cover any length from that
// width to twice it, and blocks of 16-byte stores from both ends cover the
// lengths up to 256, so only longer spans loop, and that loop stores
// aligned. The blocks are written as 16-byte stores in the AVX2 level too,
// where the compiler joins neighbours into 32-byte ones as it sees fit:
// written as 32-byte vectors, the AVX2 copy of FillPolygonFast drew fewer
// triangles than the default copy on the processor it was measured on.

// `bytes` bytes of the fill at p, aligned or not, in 16-byte stores; `bytes`
// is a multiple of 16, known where the call is inlined.
inline __attribute__((always_inline)) void StoreBlock(std::uint8_t* p, int bytes, SpanBytes16 fill) {
  for (int at = 0; at < bytes; at += 16) std::memcpy(p + at, &fill, 16);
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
  const SpanBytes16 fill = SpanBytes16{} + colour;
  if (n <= 32) {
    StoreBlock(p, 16, fill);
    StoreBlock(end - 16, 16, fill);
  } else if (n <= 64) {
    StoreBlock(p, 32, fill);
    StoreBlock(end - 32, 32, fill);
  } else if (n <= 128) {
    StoreBlock(p, 64, fill);
    StoreBlock(end - 64, 64, fill);
  } else if (n <= 256) {
    StoreBlock(p, 128, fill);
    StoreBlock(end - 128, 128, fill);
  } else {
    // Aligned blocks between the two ends.
    StoreBlock(p, 64, fill);
    auto* q = reinterpret_cast<std::uint8_t*>((reinterpret_cast<std::uintptr_t>(p) + 64) & ~std::uintptr_t{63});
    for (; q + 64 < end; q += 64) StoreBlock(q, 64, fill);
    StoreBlock(end - 64, 64, fill);
  }
}

#endif
