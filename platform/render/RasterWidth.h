// The vector operations of a unit compiled for one vector width (the units of ZEN_WIDTH_SOURCES
// in platform/render/CMakeLists.txt), each a line, by one name for both widths: the kernels
// written over them are the same lines for eight pixels a step (AVX2) and for sixteen (AVX-512).
// Include it only there; ZEN_WIDTH names the width's namespace for the unit's entry points. Every
// operation takes or gives the width's own vector type, so no unit of another width, or of none,
// can share a copy of one.
#pragma once

#include "platform/Types.h"
#include "platform/render/RasterSimd.h"

#include <cstdint>

namespace plat::vec {

#if defined(__AVX512BW__)
#define ZEN_WIDTH avx512
using TPixels = __m512i;
constexpr int kStepShift = 4;
ZEN_INLINE __mmask16 FirstOf(int count) {
    return simd::CountMask16(count);
}
ZEN_INLINE TPixels Repeat16(std::int16_t v) {
    return _mm512_set1_epi16(v);
}
ZEN_INLINE TPixels Repeat32(std::int32_t v) {
    return _mm512_set1_epi32(v);
}
ZEN_INLINE TPixels Repeat64(std::int64_t v) {
    return _mm512_set1_epi64(v);
}
ZEN_INLINE TPixels LaneNumbers() {
    return _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
}
// The first `count` pixels at p (all of a step where count is more), the lanes past them zero.
ZEN_INLINE TPixels Load(const TColor* p, int count) {
    return _mm512_maskz_loadu_epi32(FirstOf(count), p);
}
ZEN_INLINE void Store(TColor* p, int count, TPixels v) {
    _mm512_mask_storeu_epi32(p, FirstOf(count), v);
}
// A whole step, where the row has room for it.
ZEN_INLINE void StoreWhole(TColor* p, TPixels v) {
    _mm512_storeu_si512(p, v);
}
// AlphaPixel of v over the first `count` pixels at p.
ZEN_INLINE void BlendOver(TColor* p, int count, TPixels v) {
    simd::BlendOver16(p, count, v);
}
// The same blended in full whatever the alpha, which for a clear or an opaque pixel gives what
// BlendOver's shortcuts give, and spares the branches a sprite's rim keeps mispredicting.
ZEN_INLINE void BlendOverInFull(TColor* p, int count, TPixels v) {
    Store(p, count, simd::AlphaBlend(v, Load(p, count)));
}
ZEN_INLINE TPixels LowChannels(TPixels v) {
    return _mm512_unpacklo_epi8(v, _mm512_setzero_si512());
}
ZEN_INLINE TPixels HighChannels(TPixels v) {
    return _mm512_unpackhi_epi8(v, _mm512_setzero_si512());
}
ZEN_INLINE TPixels Packed(TPixels low, TPixels high) {
    return _mm512_packus_epi16(low, high);
}
ZEN_INLINE TPixels Or(TPixels a, TPixels b) {
    return _mm512_or_si512(a, b);
}
ZEN_INLINE TPixels Add16(TPixels a, TPixels b) {
    return _mm512_add_epi16(a, b);
}
ZEN_INLINE TPixels MulLow16(TPixels a, TPixels b) {
    return _mm512_mullo_epi16(a, b);
}
ZEN_INLINE TPixels MulHigh16(TPixels a, TPixels b) {
    return _mm512_mulhi_epu16(a, b);
}
ZEN_INLINE TPixels Add32(TPixels a, TPixels b) {
    return _mm512_add_epi32(a, b);
}
ZEN_INLINE TPixels MulLow32(TPixels a, TPixels b) {
    return _mm512_mullo_epi32(a, b);
}
ZEN_INLINE TPixels Whole16(TPixels v) {
    return _mm512_srai_epi32(v, 16);
}
ZEN_INLINE TPixels Steps(TPixels v) {
    return _mm512_slli_epi32(v, kStepShift);
}
ZEN_INLINE TPixels Held(TPixels v, TPixels last) {
    return _mm512_min_epi32(_mm512_max_epi32(v, _mm512_setzero_si512()), last);
}
ZEN_INLINE TPixels Gather(const TColor* texels, TPixels index) {
    return _mm512_i32gather_epi32(index, texels, 4);
}
// The texels of the first `count` lanes, the others left unread and zero.
ZEN_INLINE TPixels GatherFirst(const TColor* texels, TPixels index, int count) {
    return _mm512_mask_i32gather_epi32(_mm512_setzero_si512(), FirstOf(count), index, texels, 4);
}
#elif defined(__AVX2__)
#define ZEN_WIDTH avx2
using TPixels = __m256i;
constexpr int kStepShift = 3;
ZEN_INLINE TPixels Repeat16(std::int16_t v) {
    return _mm256_set1_epi16(v);
}
ZEN_INLINE TPixels Repeat32(std::int32_t v) {
    return _mm256_set1_epi32(v);
}
ZEN_INLINE TPixels Repeat64(std::int64_t v) {
    return _mm256_set1_epi64x(v);
}
ZEN_INLINE TPixels LaneNumbers() {
    return _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
}
ZEN_INLINE TPixels Load(const TColor* p, int count) {
    return simd::LoadPixels8(p, count);
}
ZEN_INLINE void Store(TColor* p, int count, TPixels v) {
    simd::StorePixels8(p, count, v);
}
ZEN_INLINE void StoreWhole(TColor* p, TPixels v) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}
ZEN_INLINE void BlendOver(TColor* p, int count, TPixels v) {
    simd::BlendOver8(p, count, v);
}
// Eight lanes gain less from blending in full than they lose to it.
ZEN_INLINE void BlendOverInFull(TColor* p, int count, TPixels v) {
    simd::BlendOver8(p, count, v);
}
ZEN_INLINE TPixels LowChannels(TPixels v) {
    return _mm256_unpacklo_epi8(v, _mm256_setzero_si256());
}
ZEN_INLINE TPixels HighChannels(TPixels v) {
    return _mm256_unpackhi_epi8(v, _mm256_setzero_si256());
}
ZEN_INLINE TPixels Packed(TPixels low, TPixels high) {
    return _mm256_packus_epi16(low, high);
}
ZEN_INLINE TPixels Or(TPixels a, TPixels b) {
    return _mm256_or_si256(a, b);
}
ZEN_INLINE TPixels Add16(TPixels a, TPixels b) {
    return _mm256_add_epi16(a, b);
}
ZEN_INLINE TPixels MulLow16(TPixels a, TPixels b) {
    return _mm256_mullo_epi16(a, b);
}
ZEN_INLINE TPixels MulHigh16(TPixels a, TPixels b) {
    return _mm256_mulhi_epu16(a, b);
}
ZEN_INLINE TPixels Add32(TPixels a, TPixels b) {
    return _mm256_add_epi32(a, b);
}
ZEN_INLINE TPixels MulLow32(TPixels a, TPixels b) {
    return _mm256_mullo_epi32(a, b);
}
ZEN_INLINE TPixels Whole16(TPixels v) {
    return _mm256_srai_epi32(v, 16);
}
ZEN_INLINE TPixels Steps(TPixels v) {
    return _mm256_slli_epi32(v, kStepShift);
}
ZEN_INLINE TPixels Held(TPixels v, TPixels last) {
    return _mm256_min_epi32(_mm256_max_epi32(v, _mm256_setzero_si256()), last);
}
ZEN_INLINE TPixels Gather(const TColor* texels, TPixels index) {
    return _mm256_i32gather_epi32(reinterpret_cast<const int*>(texels), index, 4);
}
ZEN_INLINE TPixels GatherFirst(const TColor* texels, TPixels index, int count) {
    return _mm256_mask_i32gather_epi32(_mm256_setzero_si256(), reinterpret_cast<const int*>(texels), index,
                                       simd::CountMask8(count), 4);
}
#else
#error "compiled once for each vector width: see platform/render/CMakeLists.txt"
#endif

// Pixels a step.
constexpr int kStep = 1 << kStepShift;

// The tint on a step of samples, as BlendRowsTinted tints: each channel times the tint's lane.
ZEN_INLINE TPixels Tinted(TPixels samples, TPixels tints) {
    return Packed(simd::Mul255Lanes(LowChannels(samples), tints),
                  simd::Mul255Lanes(HighChannels(samples), tints));
}

} // namespace plat::vec
