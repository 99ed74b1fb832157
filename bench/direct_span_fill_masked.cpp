// FillDirectSpans with AVX-512's byte-masked store; see bench/fills.h. The
// same source as the plain fill, compiled here for AVX-512 alone: every
// function defined between the pragmas is, so the masked store can go inline
// into the loop over the rows.

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "bench/fills.h"
#include "screen/mode13h.h"
#include "screen/span_stores.h"

namespace bench {

#if defined(__x86_64__)

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx512f,avx512bw,avx512vl,bmi2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx512f,avx512bw,avx512vl,bmi2")  // SPAN_STORES_MASKED_TARGET
#endif

namespace {

inline __attribute__((always_inline)) void StoreRun(std::uint8_t* p, int n, std::uint8_t colour) {
  StoreSpanMasked(p, n, colour);
}

#include "bench/direct_span_body.h"

}  // namespace

void FillDirectSpansMasked(const Vertex* v, int n, std::uint8_t colour) { DirectSpans(v, n, colour); }

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

bool HasMaskedStores() {
  return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
         __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("bmi2");
}

#else

void FillDirectSpansMasked(const Vertex* v, int n, std::uint8_t colour) { FillDirectSpans(v, n, colour); }
bool HasMaskedStores() { return false; }

#endif

}  // namespace bench
