// The pixel arithmetic of RasterPixel.h and the sampler's Mix, written out for AVX2 and
// AVX-512 in 16-bit lanes: one lane per channel, so a multiply serves a whole channel of eight
// or sixteen pixels. Every step is the scalar formula's own, and no lane can overflow:
//   Mix:   a·(256 − f) + b·f ≤ 255·256, then >> 8
//   Alpha: t = s·α + d·(255 − α) + 128 ≤ 65153, then (t + (t >> 8)) >> 8, which for every
//          16-bit t is (t · 257) >> 16: one high multiply
// Only code compiled for the same target may call these: functions of that target (RasterSample.cpp,
// RasterHull.cpp, RasterPolygon.cpp) or a unit compiled for it (RasterRowKernels.cpp).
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

// The u16 lanes of each pixel's alpha, spread over its four channel lanes.
ZEN_AVX2 __m256i AlphaLanes(__m256i channels) {
    const __m256i spread = _mm256_setr_epi8(6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15, 6, 7, 6,
                                            7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15);
    return _mm256_shuffle_epi8(channels, spread);
}

// Per-pixel weights (one 32-bit lane each, 0..256) as the u16 lanes that match the low and
// high halves of an unpacked pixel vector.
ZEN_AVX2 void WeightLanes(__m256i w, __m256i& low, __m256i& high) {
    const __m256i both = _mm256_or_si256(w, _mm256_slli_epi32(w, 16));
    low = _mm256_unpacklo_epi32(both, both);
    high = _mm256_unpackhi_epi32(both, both);
}

ZEN_AVX2 __m256i MixLanes(__m256i a, __m256i b, __m256i f) {
    const __m256i g = _mm256_sub_epi16(_mm256_set1_epi16(256), f);
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(a, g), _mm256_mullo_epi16(b, f)), 8);
}

ZEN_AVX2 __m256i AlphaLanesBlend(__m256i s, __m256i d) {
    const __m256i a = AlphaLanes(s);
    const __m256i ia = _mm256_sub_epi16(_mm256_set1_epi16(255), a);
    const __m256i t = _mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(s, a), _mm256_mullo_epi16(d, ia)),
                                       _mm256_set1_epi16(128));
    return _mm256_mulhi_epu16(t, _mm256_set1_epi16(257));
}

// Mul255 on every lane: x·y ≤ 65025, plus 128, rounded as above.
ZEN_AVX2 __m256i Mul255Lanes(__m256i x, __m256i y) {
    return _mm256_mulhi_epu16(_mm256_add_epi16(_mm256_mullo_epi16(x, y), _mm256_set1_epi16(128)),
                              _mm256_set1_epi16(257));
}

// AlphaPixel on eight pixels.
ZEN_AVX2 __m256i AlphaBlend(__m256i src, __m256i dst) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i low = AlphaLanesBlend(_mm256_unpacklo_epi8(src, zero), _mm256_unpacklo_epi8(dst, zero));
    const __m256i high = AlphaLanesBlend(_mm256_unpackhi_epi8(src, zero), _mm256_unpackhi_epi8(dst, zero));
    return _mm256_or_si256(_mm256_packus_epi16(low, high), _mm256_set1_epi32(static_cast<int>(0xFF000000u)));
}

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

// AlphaPixel of `src` over the first `count` pixels at `out` (eight where count is more). Where
// every source pixel is opaque the result is the source itself, and where every one is clear it
// is the target made opaque, so those blocks (most of a sprite) skip the arithmetic, with the
// same result.
ZEN_AVX2 void BlendOver8(TColor* out, int count, __m256i src) {
    const int lanes = CountBits8(count);
    const __m256i alpha = _mm256_srli_epi32(src, 24);
    const int opaque =
        _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(alpha, _mm256_set1_epi32(255))));
    if ((opaque & lanes) == lanes) return StorePixels8(out, count, src);
    const __m256i dst = LoadPixels8(out, count);
    const int clear =
        _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(alpha, _mm256_setzero_si256())));
    if ((clear & lanes) == lanes)
        return StorePixels8(out, count,
                            _mm256_or_si256(dst, _mm256_set1_epi32(static_cast<int>(0xFF000000u))));
    StorePixels8(out, count, AlphaBlend(src, dst));
}

// ---- AVX-512: sixteen pixels a vector ----

ZEN_AVX512 __m512i AlphaLanes(__m512i channels) {
    const __m512i spread =
        _mm512_broadcast_i32x4(_mm_setr_epi8(6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15));
    return _mm512_shuffle_epi8(channels, spread);
}

ZEN_AVX512 void WeightLanes(__m512i w, __m512i& low, __m512i& high) {
    const __m512i both = _mm512_or_si512(w, _mm512_slli_epi32(w, 16));
    low = _mm512_unpacklo_epi32(both, both);
    high = _mm512_unpackhi_epi32(both, both);
}

ZEN_AVX512 __m512i MixLanes(__m512i a, __m512i b, __m512i f) {
    const __m512i g = _mm512_sub_epi16(_mm512_set1_epi16(256), f);
    return _mm512_srli_epi16(_mm512_add_epi16(_mm512_mullo_epi16(a, g), _mm512_mullo_epi16(b, f)), 8);
}

ZEN_AVX512 __m512i AlphaLanesBlend(__m512i s, __m512i d) {
    const __m512i a = AlphaLanes(s);
    const __m512i ia = _mm512_sub_epi16(_mm512_set1_epi16(255), a);
    const __m512i t = _mm512_add_epi16(_mm512_add_epi16(_mm512_mullo_epi16(s, a), _mm512_mullo_epi16(d, ia)),
                                       _mm512_set1_epi16(128));
    return _mm512_mulhi_epu16(t, _mm512_set1_epi16(257));
}

ZEN_AVX512 __m512i Mul255Lanes(__m512i x, __m512i y) {
    return _mm512_mulhi_epu16(_mm512_add_epi16(_mm512_mullo_epi16(x, y), _mm512_set1_epi16(128)),
                              _mm512_set1_epi16(257));
}

ZEN_AVX512 __m512i AlphaBlend(__m512i src, __m512i dst) {
    const __m512i zero = _mm512_setzero_si512();
    const __m512i low = AlphaLanesBlend(_mm512_unpacklo_epi8(src, zero), _mm512_unpacklo_epi8(dst, zero));
    const __m512i high = AlphaLanesBlend(_mm512_unpackhi_epi8(src, zero), _mm512_unpackhi_epi8(dst, zero));
    return _mm512_or_si512(_mm512_packus_epi16(low, high), _mm512_set1_epi32(static_cast<int>(0xFF000000u)));
}

ZEN_AVX512 __mmask16 CountMask16(int count) {
    return static_cast<__mmask16>(count >= 16 ? 0xFFFFu : (1u << count) - 1u);
}

// As BlendOver8, for up to sixteen pixels.
ZEN_AVX512 void BlendOver16(TColor* out, int count, __m512i src) {
    const __mmask16 mask = CountMask16(count);
    const __m512i alpha = _mm512_srli_epi32(src, 24);
    if (_mm512_mask_cmpeq_epi32_mask(mask, alpha, _mm512_set1_epi32(255)) == mask)
        return _mm512_mask_storeu_epi32(out, mask, src);
    const __m512i dst = _mm512_maskz_loadu_epi32(mask, out);
    if (_mm512_mask_cmpeq_epi32_mask(mask, alpha, _mm512_setzero_si512()) == mask)
        return _mm512_mask_storeu_epi32(
            out, mask, _mm512_or_si512(dst, _mm512_set1_epi32(static_cast<int>(0xFF000000u))));
    _mm512_mask_storeu_epi32(out, mask, AlphaBlend(src, dst));
}

} // namespace plat::simd
