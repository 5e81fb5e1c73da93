// The moves of one vector width that are no arithmetic of pixels: masks of a step's first lanes,
// partial loads and stores. The pixel arithmetic itself is written once over the vector width in
// RasterWidth.h.
// Only code compiled for the same target may call these: functions of that target
// (RasterPolygon.cpp) or a unit compiled for it (the units of ZEN_WIDTH_SOURCES).
#pragma once

#include "platform/Types.h"
#include "platform/render/RasterVector.h"

#include <cstdint>

// GCC 12 takes the intrinsics' deliberately undefined start values for uninitialised ones.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#if !defined(__clang__) // a warning of GCC's alone
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>
#pragma GCC diagnostic pop

#define ZEN_AVX2 [[gnu::target(ZEN_TARGET_AVX2), gnu::always_inline]] inline
#define ZEN_AVX512 [[gnu::target(ZEN_TARGET_AVX512), gnu::always_inline]] inline

namespace plat::simd {

// ---- AVX2: eight pixels a vector ----

// Lanes below `count` set: the masked loads and stores of a span's last, partial block.
ZEN_AVX2 __m256i CountMask8(int count) {
    return _mm256_cmpgt_epi32(_mm256_set1_epi32(count), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
}

// The lanes below `count` as the bits of a movemask.
ZEN_AVX2 int CountBits8(int count) {
    return count >= 8 ? 0xFF : (1 << count) - 1;
}

// The first `lanes` (1 to 4) of four 32-bit values stored at p, the rest of p left as it is.
ZEN_AVX2 void StoreLanes4(std::int32_t* p, int lanes, __m128i values) {
    if (lanes == 4) return _mm_storeu_si128(reinterpret_cast<__m128i*>(p), values);
    alignas(16) std::int32_t out[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(out), values);
    for (int k = 0; k < lanes; ++k) p[k] = out[k];
}

// The first `count` pixels at `p`, the lanes past them zero. A whole block is a plain load and
// store: the masked moves cost several times more on some processors (on AMD's cores a masked
// store is microcoded), and most blocks of a row are whole.
ZEN_AVX2 __m256i LoadPixels8(const TColor* p, int count) {
    if (count >= 8) return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    return _mm256_maskload_epi32(reinterpret_cast<const int*>(p), CountMask8(count));
}

ZEN_AVX2 void StorePixels8(TColor* p, int count, __m256i pixels) {
    if (count >= 8) return _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), pixels);
    _mm256_maskstore_epi32(reinterpret_cast<int*>(p), CountMask8(count), pixels);
}

// ---- AVX-512: sixteen pixels a vector ----

// The mask of the lanes below `count`.
ZEN_AVX512 __mmask16 CountMask16(int count) {
    return static_cast<__mmask16>(count >= 16 ? 0xFFFFu : (1u << count) - 1u);
}

} // namespace plat::simd
