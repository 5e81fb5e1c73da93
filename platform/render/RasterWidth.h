// The vector operations of a unit compiled for one vector width (the units of ZEN_WIDTH_SOURCES
// in platform/render/CMakeLists.txt), most of them a line, by one name for both widths, and the
// pixel arithmetic written once over them: the kernels written over these are the same lines for
// eight pixels a step (AVX2) and for sixteen (AVX-512).
// Include it only there; ZEN_WIDTH names the width's namespace for the unit's entry points. Every
// operation takes or gives the width's own vector type, so no unit of another width, or of none,
// can share a copy of one.
#pragma once

#include "platform/Types.h"
#include "platform/render/RasterSimd.h"

#include <cstdint>
#include <cstring>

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
ZEN_INLINE TPixels Zero() {
    return _mm512_setzero_si512();
}
ZEN_INLINE TPixels And(TPixels a, TPixels b) {
    return _mm512_and_si512(a, b);
}
ZEN_INLINE TPixels Sub16(TPixels a, TPixels b) {
    return _mm512_sub_epi16(a, b);
}
ZEN_INLINE TPixels ShiftDown16(TPixels v, int bits) {
    return _mm512_srli_epi16(v, bits);
}
ZEN_INLINE TPixels Sub32(TPixels a, TPixels b) {
    return _mm512_sub_epi32(a, b);
}
ZEN_INLINE TPixels Min32(TPixels a, TPixels b) {
    return _mm512_min_epi32(a, b);
}
ZEN_INLINE TPixels Max32(TPixels a, TPixels b) {
    return _mm512_max_epi32(a, b);
}
ZEN_INLINE TPixels ShiftUp32(TPixels v, int bits) {
    return _mm512_slli_epi32(v, bits);
}
ZEN_INLINE TPixels ShiftDown32(TPixels v, int bits) {
    return _mm512_srli_epi32(v, bits);
}
// The low (high) 32-bit lanes of each 128-bit quarter of a and b, interleaved.
ZEN_INLINE TPixels InterleaveLow32(TPixels a, TPixels b) {
    return _mm512_unpacklo_epi32(a, b);
}
ZEN_INLINE TPixels InterleaveHigh32(TPixels a, TPixels b) {
    return _mm512_unpackhi_epi32(a, b);
}
// The u16 lanes of each pixel's alpha, spread over its four channel lanes.
ZEN_INLINE TPixels AlphaLanes(TPixels channels) {
    return _mm512_shuffle_epi8(channels, _mm512_broadcast_i32x4(_mm_setr_epi8(6, 7, 6, 7, 6, 7, 6, 7, 14, 15,
                                                                              14, 15, 14, 15, 14, 15)));
}
// Whether each of the first `count` 32-bit lanes of a equals b's.
ZEN_INLINE bool FirstEqual32(TPixels a, TPixels b, int count) {
    return _mm512_mask_cmpeq_epi32_mask(FirstOf(count), a, b) == FirstOf(count);
}
// The texels at texels + index and the ones right of them: each pair is one 64-bit gather lane,
// which halves the loads of gathering every texel alone.
ZEN_INLINE void TexelPairs(const TColor* texels, TPixels index, TPixels& left, TPixels& right) {
    const __m512i low = _mm512_i32gather_epi64(_mm512_castsi512_si256(index), texels, 4);
    const __m512i high = _mm512_i32gather_epi64(_mm512_extracti64x4_epi64(index, 1), texels, 4);
    const __m512i firsts = _mm512_setr_epi32(0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30);
    left = _mm512_permutex2var_epi32(low, firsts, high);
    right = _mm512_permutex2var_epi32(low, _mm512_add_epi32(firsts, _mm512_set1_epi32(1)), high);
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
ZEN_INLINE TPixels Zero() {
    return _mm256_setzero_si256();
}
ZEN_INLINE TPixels And(TPixels a, TPixels b) {
    return _mm256_and_si256(a, b);
}
ZEN_INLINE TPixels Sub16(TPixels a, TPixels b) {
    return _mm256_sub_epi16(a, b);
}
ZEN_INLINE TPixels ShiftDown16(TPixels v, int bits) {
    return _mm256_srli_epi16(v, bits);
}
ZEN_INLINE TPixels Sub32(TPixels a, TPixels b) {
    return _mm256_sub_epi32(a, b);
}
ZEN_INLINE TPixels Min32(TPixels a, TPixels b) {
    return _mm256_min_epi32(a, b);
}
ZEN_INLINE TPixels Max32(TPixels a, TPixels b) {
    return _mm256_max_epi32(a, b);
}
ZEN_INLINE TPixels ShiftUp32(TPixels v, int bits) {
    return _mm256_slli_epi32(v, bits);
}
ZEN_INLINE TPixels ShiftDown32(TPixels v, int bits) {
    return _mm256_srli_epi32(v, bits);
}
ZEN_INLINE TPixels InterleaveLow32(TPixels a, TPixels b) {
    return _mm256_unpacklo_epi32(a, b);
}
ZEN_INLINE TPixels InterleaveHigh32(TPixels a, TPixels b) {
    return _mm256_unpackhi_epi32(a, b);
}
ZEN_INLINE TPixels AlphaLanes(TPixels channels) {
    const __m256i spread = _mm256_setr_epi8(6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15, 6, 7, 6,
                                            7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15);
    return _mm256_shuffle_epi8(channels, spread);
}
ZEN_INLINE bool FirstEqual32(TPixels a, TPixels b, int count) {
    const int lanes = simd::CountBits8(count);
    return (_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(a, b))) & lanes) == lanes;
}
// The texel pairs at texels + at[k] for the pixels a, b (the low half of a vector) and c, d (its
// high half), each copied out as 64 bits: a pair starts on any texel, so it is no aligned double.
ZEN_INLINE TPixels PairsOf4(const TColor* texels, const std::int32_t* at, int a, int b, int c, int d) {
    const auto pair = [&](int k) ZEN_INLINE_LAMBDA {
        double texelPair;
        std::memcpy(&texelPair, texels + at[k], sizeof texelPair);
        return texelPair;
    };
    const __m128d low = _mm_set_pd(pair(b), pair(a));
    const __m128d high = _mm_set_pd(pair(d), pair(c));
    return _mm256_insertf128_si256(_mm256_castsi128_si256(_mm_castpd_si128(low)), _mm_castpd_si128(high), 1);
}
// Eight plain 64-bit loads and a few shuffles: cheaper than gathering every texel alone, on every
// processor and by far on those whose gathers are microcoded.
ZEN_INLINE void TexelPairs(const TColor* texels, TPixels index, TPixels& left, TPixels& right) {
    alignas(32) std::int32_t at[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(at), index);
    // Pixels 0 1 | 4 5 and 2 3 | 6 7, each pixel's pair side by side.
    const __m256 first = _mm256_castsi256_ps(PairsOf4(texels, at, 0, 1, 4, 5));
    const __m256 second = _mm256_castsi256_ps(PairsOf4(texels, at, 2, 3, 6, 7));
    left = _mm256_castps_si256(_mm256_shuffle_ps(first, second, _MM_SHUFFLE(2, 0, 2, 0)));
    right = _mm256_castps_si256(_mm256_shuffle_ps(first, second, _MM_SHUFFLE(3, 1, 3, 1)));
}
#else
#error "compiled once for each vector width: see platform/render/CMakeLists.txt"
#endif

// Pixels a step.
constexpr int kStep = 1 << kStepShift;

// ---- The pixel arithmetic of RasterPixel.h and the sampler's Mix, in 16-bit lanes ----
// One lane per channel, so a multiply serves a whole channel of a step. Every step is the scalar
// formula's own, and no lane can overflow:
//   Mix:   a·(256 − f) + b·f ≤ 255·256, then >> 8
//   Alpha: t = s·α + d·(255 − α) + 128 ≤ 65153, then (t + (t >> 8)) >> 8, which for every
//          16-bit t is (t · 257) >> 16: one high multiply

// Per-pixel weights (one 32-bit lane each, 0..256) as the u16 lanes that match LowChannels and
// HighChannels of a step of pixels.
ZEN_INLINE void WeightLanes(TPixels w, TPixels& low, TPixels& high) {
    const TPixels both = Or(w, ShiftUp32(w, 16));
    low = InterleaveLow32(both, both);
    high = InterleaveHigh32(both, both);
}

ZEN_INLINE TPixels MixLanes(TPixels a, TPixels b, TPixels f) {
    const TPixels g = Sub16(Repeat16(256), f);
    return ShiftDown16(Add16(MulLow16(a, g), MulLow16(b, f)), 8);
}

ZEN_INLINE TPixels AlphaLanesBlend(TPixels s, TPixels d) {
    const TPixels a = AlphaLanes(s);
    const TPixels ia = Sub16(Repeat16(255), a);
    const TPixels t = Add16(Add16(MulLow16(s, a), MulLow16(d, ia)), Repeat16(128));
    return MulHigh16(t, Repeat16(257));
}

// Mul255 on every lane: x·y ≤ 65025, plus 128, rounded as above.
ZEN_INLINE TPixels Mul255Lanes(TPixels x, TPixels y) {
    return MulHigh16(Add16(MulLow16(x, y), Repeat16(128)), Repeat16(257));
}

// The alpha of every pixel made full.
ZEN_INLINE TPixels MadeOpaque(TPixels v) {
    return Or(v, Repeat32(static_cast<std::int32_t>(0xFF000000u)));
}

// AlphaPixel on a step of pixels.
ZEN_INLINE TPixels AlphaBlend(TPixels src, TPixels dst) {
    const TPixels low = AlphaLanesBlend(LowChannels(src), LowChannels(dst));
    const TPixels high = AlphaLanesBlend(HighChannels(src), HighChannels(dst));
    return MadeOpaque(Packed(low, high));
}

// The tint on a step of samples, as BlendRowsTinted tints: each channel times the tint's lane.
ZEN_INLINE TPixels Tinted(TPixels samples, TPixels tints) {
    return Packed(Mul255Lanes(LowChannels(samples), tints), Mul255Lanes(HighChannels(samples), tints));
}

// AlphaPixel of `src` over the first `count` pixels at `out`. Where every source pixel is opaque
// the result is the source itself, and where every one is clear it is the target made opaque, so
// those steps (most of a sprite) skip the arithmetic, with the same result.
ZEN_INLINE void BlendOver(TColor* p, int count, TPixels v) {
    const TPixels alpha = ShiftDown32(v, 24);
    if (FirstEqual32(alpha, Repeat32(255), count)) return Store(p, count, v);
    const TPixels dst = Load(p, count);
    if (FirstEqual32(alpha, Zero(), count)) return Store(p, count, MadeOpaque(dst));
    Store(p, count, AlphaBlend(v, dst));
}

#if defined(__AVX512BW__)
// BlendOver blended in full whatever the alpha, which for a clear or an opaque pixel gives what
// BlendOver's shortcuts give, and spares the branches a sprite's rim keeps mispredicting.
ZEN_INLINE void BlendOverInFull(TColor* p, int count, TPixels v) {
    Store(p, count, AlphaBlend(v, Load(p, count)));
}
#else
// Eight lanes gain less from blending in full than they lose to it.
ZEN_INLINE void BlendOverInFull(TColor* p, int count, TPixels v) {
    BlendOver(p, count, v);
}
#endif

} // namespace plat::vec
