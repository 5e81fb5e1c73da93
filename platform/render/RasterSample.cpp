#include "platform/render/RasterSample.h"

#include "platform/render/RasterBlend.h"
#include "platform/render/RasterPixel.h"
#include "platform/render/RasterSampleKernels.h"
#include "platform/render/RasterSimd.h"
#include "platform/render/RasterVector.h"

#include <algorithm>
#include <cstring>

namespace plat {

namespace {

// What a chunk's loop does with its samples: writes them to a row, or blends them into the frame.
enum class TSampleOp { Nearest, Bilinear, NearestBlend, BilinearBlend };

// Spans are cut into chunks; each is checked once for 32-bit stepping.
constexpr int kChunk = 256;
template <typename Int> struct TCoords { Int U, V, DU, DV; };

// Only called with coordinates that FitsNarrow accepted when Int is 32 bits wide.
template <typename Int> ZEN_INLINE TCoords<Int> Narrowed(const TSpanCoords& c) {
    return {static_cast<Int>(c.U), static_cast<Int>(c.V), static_cast<Int>(c.DU), static_cast<Int>(c.DV)};
}

template <typename Int> ZEN_INLINE Int ClampTo(Int v, Int last) {
    return std::clamp<Int>(v, 0, last);
}

// Where a loop's samples go: written to a row, or alpha-blended straight into the frame.
struct TWriteSamples {
    static constexpr bool kBlend = false;
};
struct TBlendSamples {
    static constexpr bool kBlend = true;
};

// Hands a block of samples on: written whole (the row has room for whole blocks), or blended
// over the first `count` target pixels.
template <typename Sink>
ZEN_INLINE void Put(TColor* __restrict out, const TColor* __restrict samples, int count) {
    for (int k = 0; k < kVectorBlock; ++k) {
        if constexpr (Sink::kBlend) {
            if (k < count) out[k] = AlphaPixel(samples[k], out[k]);
        } else {
            out[k] = samples[k];
        }
    }
}

// One loop per sampling mode, with the texel loads inside, so that processors with gathers
// vectorise the whole of it. `Int` is the lane width of the coordinate steps.
template <typename Int, typename Sink>
ZEN_INLINE void NearestLoop(const TTexture& t, const TSpanCoords& c, int n, TColor* __restrict out) {
    const TColor* __restrict texels = t.Texels;
    const Int lastX = t.Width - 1;
    const Int lastY = t.Height - 1;
    const Int width = t.Width;
    const auto [u0, v0, du, dv] = Narrowed<Int>(c);
    ForEachBlock(n, [&](int offset, int count) ZEN_INLINE_LAMBDA {
        TColor samples[kVectorBlock];
        for (int k = 0; k < kVectorBlock; ++k) {
            const Int i = offset + k;
            const Int u = (u0 + du * i) >> 16;
            const Int v = (v0 + dv * i) >> 16;
            samples[k] = texels[ClampTo(v, lastY) * width + ClampTo(u, lastX)];
        }
        Put<Sink>(out + offset, samples, count);
    });
}

// a·(256 − f) + b·f over 256, two channels at a time (red and blue, or green and alpha);
// f runs from 0 (all a) to 256 (all b).
ZEN_INLINE constexpr TColor Mix(TColor a, TColor b, std::uint32_t f) {
    const std::uint32_t g = 256 - f;
    const std::uint32_t rb = ((a & 0x00FF00FFu) * g + (b & 0x00FF00FFu) * f) >> 8 & 0x00FF00FFu;
    const std::uint32_t ga = (((a >> 8) & 0x00FF00FFu) * g + ((b >> 8) & 0x00FF00FFu) * f) & 0xFF00FF00u;
    return rb | ga;
}

// Sampling at (u − 0.5, v − 0.5) puts texel centres on whole numbers, so a pixel on a texel
// centre gets that texel alone. Weights have 8 bits.
template <typename Int, typename Sink>
ZEN_INLINE void BilinearLoop(const TTexture& t, const TSpanCoords& c, int n, TColor* __restrict out) {
    const TColor* __restrict texels = t.Texels;
    const Int lastX = t.Width - 1;
    const Int lastY = t.Height - 1;
    const Int width = t.Width;
    const Int half = static_cast<Int>(kFixedOne / 2);
    const auto [u0, v0, du, dv] = Narrowed<Int>(c);
    ForEachBlock(n, [&](int offset, int count) ZEN_INLINE_LAMBDA {
        TColor samples[kVectorBlock];
        for (int k = 0; k < kVectorBlock; ++k) {
            const Int i = offset + k;
            const Int u = u0 + du * i - half;
            const Int v = v0 + dv * i - half;
            const Int x = u >> 16;
            const Int y = v >> 16;
            const Int col0 = ClampTo(x, lastX);
            const Int col1 = ClampTo<Int>(x + 1, lastX);
            const Int row0 = ClampTo(y, lastY) * width;
            const Int row1 = ClampTo<Int>(y + 1, lastY) * width;
            const auto fx = static_cast<std::uint32_t>((u >> 8) & 0xFF);
            const auto fy = static_cast<std::uint32_t>((v >> 8) & 0xFF);
            const TColor top = Mix(texels[row0 + col0], texels[row0 + col1], fx);
            const TColor bottom = Mix(texels[row1 + col0], texels[row1 + col1], fx);
            samples[k] = Mix(top, bottom, fy);
        }
        Put<Sink>(out + offset, samples, count);
    });
}

// The texel pair at (x, y) and (x + 1, y) in one load.
ZEN_INLINE std::uint64_t TexelPair(const TColor* texels, std::int64_t index) {
    std::uint64_t pair;
    std::memcpy(&pair, texels + index, sizeof pair);
    return pair;
}

// The first of the two columns (or rows) a sample falls between, and the weight of the second.
// Held inside 0 .. last − 1 so both always lie in the pattern; past an edge the weight goes
// wholly to the edge texel, which is the same as clamping each neighbour.
template <typename Int> struct TTap {
    Int First;
    std::uint32_t Weight; // 0 .. 256
};

template <typename Int> ZEN_INLINE TTap<Int> PairTap(Int coord, Int last) {
    const Int whole = coord >> 16;
    const auto weight = static_cast<std::uint32_t>((coord >> 8) & 0xFF);
    const Int first = std::clamp<Int>(whole, 0, last - 1);
    return {first, whole < 0 ? 0u : whole >= last ? 256u : weight};
}

// For patterns of at least 2×2 texels: two pair loads per pixel instead of four single ones.
template <typename Int, typename Sink>
ZEN_INLINE void BilinearPairLoop(const TTexture& t, const TSpanCoords& c, int n, TColor* __restrict out) {
    const TColor* __restrict texels = t.Texels;
    const Int lastX = t.Width - 1;
    const Int lastY = t.Height - 1;
    const Int width = t.Width;
    const Int half = static_cast<Int>(kFixedOne / 2);
    const auto [u0, v0, du, dv] = Narrowed<Int>(c);
    ForEachBlock(n, [&](int offset, int count) ZEN_INLINE_LAMBDA {
        TColor samples[kVectorBlock];
        for (int k = 0; k < kVectorBlock; ++k) {
            const Int i = offset + k;
            const TTap<Int> x = PairTap<Int>(u0 + du * i - half, lastX);
            const TTap<Int> y = PairTap<Int>(v0 + dv * i - half, lastY);
            const Int index = y.First * width + x.First;
            const std::uint64_t top = TexelPair(texels, index);
            const std::uint64_t bottom = TexelPair(texels, index + width);
            const TColor upper = Mix(static_cast<TColor>(top), static_cast<TColor>(top >> 32), x.Weight);
            const TColor lower =
                Mix(static_cast<TColor>(bottom), static_cast<TColor>(bottom >> 32), x.Weight);
            samples[k] = Mix(upper, lower, y.Weight);
        }
        Put<Sink>(out + offset, samples, count);
    });
}

template <typename Sink>
ZEN_INLINE void Bilinear(const TTexture& t, const TSpanCoords& c, int n, TColor* out) {
    const bool narrow = FitsNarrow(c, n);
    if (t.Width >= 2 && t.Height >= 2) {
        if (narrow)
            BilinearPairLoop<std::int32_t, Sink>(t, c, n, out);
        else
            BilinearPairLoop<std::int64_t, Sink>(t, c, n, out);
    } else if (narrow) {
        BilinearLoop<std::int32_t, Sink>(t, c, n, out);
    } else {
        BilinearLoop<std::int64_t, Sink>(t, c, n, out);
    }
}

template <typename Sink>
ZEN_INLINE void Nearest(const TTexture& t, const TSpanCoords& c, int n, TColor* out) {
    if (FitsNarrow(c, n))
        NearestLoop<std::int32_t, Sink>(t, c, n, out);
    else
        NearestLoop<std::int64_t, Sink>(t, c, n, out);
}

// Whether the explicit kernels take a chunk: 32-bit coordinates, and for bilinear sampling the
// pair taps of patterns of at least 2×2 texels. Anything else runs the loops above.
ZEN_INLINE bool ExplicitFits(TSampleOp op, const TTexture& t, const TSpanCoords& c, int n) {
    const bool bilinear = op == TSampleOp::Bilinear || op == TSampleOp::BilinearBlend;
    return FitsNarrow(c, n) && (!bilinear || (t.Width >= 2 && t.Height >= 2));
}

ZEN_INLINE void GenericChunk(TSampleOp op, const TTexture& t, const TSpanCoords& c, int n, TColor* out) {
    switch (op) {
    case TSampleOp::Nearest:
        Nearest<TWriteSamples>(t, c, n, out);
        break;
    case TSampleOp::Bilinear:
        Bilinear<TWriteSamples>(t, c, n, out);
        break;
    case TSampleOp::NearestBlend:
        Nearest<TBlendSamples>(t, c, n, out);
        break;
    case TSampleOp::BilinearBlend:
        Bilinear<TBlendSamples>(t, c, n, out);
        break;
    }
}

// ---- AVX2: eight pixels a step ----

// One axis of a pattern for PairTap on eight coordinates, set up once for a span.
struct TAxis8 {
    __m256i LastCentre; // the last texel's coordinate, size − 1 whole steps
    __m256i BeforeLast; // the last first column (or row) of a pair, size − 2
};

[[gnu::target(ZEN_TARGET_AVX2), gnu::always_inline]] inline TAxis8 Axis8(int size) {
    return {_mm256_set1_epi32((size - 1) << 16), _mm256_set1_epi32(size - 2)};
}

// PairTap on eight coordinates: the first column (or row) and the second one's weight. The
// coordinate is first held to the pattern: before it, the weight comes out 0; past its last
// texel, the first stays before the last and the weight comes out 256.
[[gnu::target(ZEN_TARGET_AVX2), gnu::always_inline]] inline void Taps8(__m256i coord, const TAxis8& axis,
                                                                       __m256i& first, __m256i& weight) {
    const __m256i held = _mm256_min_epi32(_mm256_max_epi32(coord, _mm256_setzero_si256()), axis.LastCentre);
    first = _mm256_min_epi32(_mm256_srai_epi32(held, 16), axis.BeforeLast);
    weight = _mm256_srli_epi32(_mm256_sub_epi32(held, _mm256_slli_epi32(first, 16)), 8);
}

// The texel pairs at texels + index[k] for the pixels a, b (the low half of a 256-bit vector)
// and c, d (its high half): each pair is one 64-bit load.
[[gnu::target(ZEN_TARGET_AVX2), gnu::always_inline]] inline __m256i
LoadPairs4(const TColor* texels, const std::int32_t* index, int a, int b, int c, int d) {
    // Copied out as 64 bits: a pair starts on any texel, so it is no aligned double.
    const auto pair = [&](int k) ZEN_INLINE_LAMBDA {
        double texelPair;
        std::memcpy(&texelPair, texels + index[k], sizeof texelPair);
        return texelPair;
    };
    const __m128d low = _mm_set_pd(pair(b), pair(a));
    const __m128d high = _mm_set_pd(pair(d), pair(c));
    return _mm256_insertf128_si256(_mm256_castsi128_si256(_mm_castpd_si128(low)), _mm_castpd_si128(high), 1);
}

// The texels at `index` and the ones right of them for eight pixels, in pixel order. Each pair
// is one 64-bit load (both always lie in the pattern, as PairTap holds the first column before
// the last): eight plain loads and a few shuffles are cheaper than gathering every texel alone,
// on every processor and by far on those whose gathers are microcoded.
[[gnu::target(ZEN_TARGET_AVX2), gnu::always_inline]] inline void
LoadPairs8(const TColor* texels, const std::int32_t* index, __m256i& left, __m256i& right) {
    // Pixels 0 1 | 4 5 and 2 3 | 6 7, each pixel's pair side by side.
    const __m256 first = _mm256_castsi256_ps(LoadPairs4(texels, index, 0, 1, 4, 5));
    const __m256 second = _mm256_castsi256_ps(LoadPairs4(texels, index, 2, 3, 6, 7));
    left = _mm256_castps_si256(_mm256_shuffle_ps(first, second, _MM_SHUFFLE(2, 0, 2, 0)));
    right = _mm256_castps_si256(_mm256_shuffle_ps(first, second, _MM_SHUFFLE(3, 1, 3, 1)));
}

// Whether `test` holds in every one of the first `count` lanes.
[[gnu::target(ZEN_TARGET_AVX2), gnu::always_inline]] inline bool EveryLane8(__m256i test, int count) {
    const int lanes = simd::CountBits8(count);
    return (_mm256_movemask_ps(_mm256_castsi256_ps(test)) & lanes) == lanes;
}

// Whether all four texels under each of the first `count` pixels are clear: the samples are then
// clear whatever their weights and tint, and the blend leaves the target as it is (made opaque),
// so the block is blended as clear without working the samples out.
[[gnu::target(ZEN_TARGET_AVX2), gnu::always_inline]] inline bool AllClear8(__m256i a, __m256i b, __m256i c,
                                                                           __m256i d, int count) {
    const __m256i any = _mm256_or_si256(_mm256_or_si256(a, b), _mm256_or_si256(c, d));
    const __m256i alpha = _mm256_srli_epi32(any, 24);
    return EveryLane8(_mm256_cmpeq_epi32(alpha, _mm256_setzero_si256()), count);
}

// Whether all four texels under each of the first `count` pixels are opaque: the samples are
// then opaque whatever their weights.
[[gnu::target(ZEN_TARGET_AVX2), gnu::always_inline]] inline bool AllOpaque8(__m256i a, __m256i b, __m256i c,
                                                                            __m256i d, int count) {
    const __m256i every = _mm256_and_si256(_mm256_and_si256(a, b), _mm256_and_si256(c, d));
    const __m256i alpha = _mm256_srli_epi32(every, 24);
    return EveryLane8(_mm256_cmpeq_epi32(alpha, _mm256_set1_epi32(0xFF)), count);
}

// AlphaPixel of eight samples still in their u16 channel lanes (as the mixes leave them) over the
// first `count` pixels at `out`: blended there without packing them first. Opaque samples are the
// result themselves.
[[gnu::target(ZEN_TARGET_AVX2), gnu::always_inline]] inline void
BlendLanesOver8(TColor* out, int count, __m256i low, __m256i high, bool opaque) {
    using namespace simd;
    if (opaque) return StorePixels8(out, count, _mm256_packus_epi16(low, high));
    const __m256i zero = _mm256_setzero_si256();
    const __m256i dst = LoadPixels8(out, count);
    const __m256i blended = _mm256_packus_epi16(AlphaLanesBlend(low, _mm256_unpacklo_epi8(dst, zero)),
                                                AlphaLanesBlend(high, _mm256_unpackhi_epi8(dst, zero)));
    StorePixels8(out, count, _mm256_or_si256(blended, _mm256_set1_epi32(static_cast<int>(0xFF000000u))));
}

template <bool Blend, bool Tint = false>
[[gnu::target(ZEN_TARGET_AVX2)]] void BilinearAvx2(const TTexture& t, const TSpanCoords& c, int n,
                                                   TColor* out, __m256i tints) {
    using namespace simd;
    // Held apart from the pattern: the stores to the frame might otherwise be taken to change it.
    const TColor* const texels = t.Texels;
    const TAxis8 columns = Axis8(t.Width);
    const TAxis8 rows = Axis8(t.Height);
    // A tint whose alpha is full leaves opaque samples opaque.
    const bool tintKeepsAlpha = !Tint || _mm256_extract_epi16(tints, 3) == 255;
    const __m256i zero = _mm256_setzero_si256();
    const __m256i width = _mm256_set1_epi32(t.Width);
    const auto [u0, v0, du, dv] = Narrowed<std::int32_t>(c);
    const std::int32_t half = static_cast<std::int32_t>(kFixedOne / 2);
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    __m256i u =
        _mm256_add_epi32(_mm256_set1_epi32(u0 - half), _mm256_mullo_epi32(_mm256_set1_epi32(du), lanes));
    __m256i v =
        _mm256_add_epi32(_mm256_set1_epi32(v0 - half), _mm256_mullo_epi32(_mm256_set1_epi32(dv), lanes));
    const __m256i stepU = _mm256_slli_epi32(_mm256_set1_epi32(du), 3);
    const __m256i stepV = _mm256_slli_epi32(_mm256_set1_epi32(dv), 3);
    alignas(32) std::int32_t above[8];
    alignas(32) std::int32_t below[8];
    for (int offset = 0; offset < n; offset += 8) {
        __m256i x, fx, y, fy;
        Taps8(u, columns, x, fx);
        Taps8(v, rows, y, fy);
        const __m256i index = _mm256_add_epi32(_mm256_mullo_epi32(y, width), x);
        _mm256_store_si256(reinterpret_cast<__m256i*>(above), index);
        _mm256_store_si256(reinterpret_cast<__m256i*>(below), _mm256_add_epi32(index, width));
        __m256i tl, tr, bl, br;
        LoadPairs8(texels, above, tl, tr);
        LoadPairs8(texels, below, bl, br);
        u = _mm256_add_epi32(u, stepU);
        v = _mm256_add_epi32(v, stepV);
        if constexpr (Blend) {
            if (AllClear8(tl, tr, bl, br, n - offset)) {
                BlendOver8(out + offset, n - offset, zero);
                continue;
            }
        }
        __m256i fxLow, fxHigh, fyLow, fyHigh;
        WeightLanes(fx, fxLow, fxHigh);
        WeightLanes(fy, fyLow, fyHigh);
        const __m256i low =
            MixLanes(MixLanes(_mm256_unpacklo_epi8(tl, zero), _mm256_unpacklo_epi8(tr, zero), fxLow),
                     MixLanes(_mm256_unpacklo_epi8(bl, zero), _mm256_unpacklo_epi8(br, zero), fxLow), fyLow);
        const __m256i high = MixLanes(
            MixLanes(_mm256_unpackhi_epi8(tl, zero), _mm256_unpackhi_epi8(tr, zero), fxHigh),
            MixLanes(_mm256_unpackhi_epi8(bl, zero), _mm256_unpackhi_epi8(br, zero), fxHigh), fyHigh);
        if constexpr (Blend) {
            const bool opaque = tintKeepsAlpha && AllOpaque8(tl, tr, bl, br, n - offset);
            if constexpr (Tint)
                BlendLanesOver8(out + offset, n - offset, Mul255Lanes(low, tints), Mul255Lanes(high, tints),
                                opaque);
            else
                BlendLanesOver8(out + offset, n - offset, low, high, opaque);
        } else {
            // Sampled into a row, which has room for whole blocks.
            static_assert(!Tint, "samples written to a row are never tinted");
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + offset), _mm256_packus_epi16(low, high));
        }
    }
}

// ---- AVX-512: sixteen pixels a step ----

[[gnu::target(ZEN_TARGET_AVX512), gnu::always_inline]] inline __m512i Tinted16(__m512i samples,
                                                                               __m512i tints) {
    const __m512i zero = _mm512_setzero_si512();
    return _mm512_packus_epi16(simd::Mul255Lanes(_mm512_unpacklo_epi8(samples, zero), tints),
                               simd::Mul255Lanes(_mm512_unpackhi_epi8(samples, zero), tints));
}

template <bool Blend, bool Tint = false>
[[gnu::target(ZEN_TARGET_AVX512), gnu::always_inline]] inline void Finish16(__m512i samples, TColor* out,
                                                                            int count, __m512i tints) {
    using namespace simd;
    if constexpr (Tint) samples = Tinted16(samples, tints);
    if constexpr (Blend) {
        BlendOver16(out, count, samples);
    } else {
        _mm512_storeu_si512(out, samples); // the row has room for whole blocks
    }
}

[[gnu::target(ZEN_TARGET_AVX512), gnu::always_inline]] inline void Taps16(__m512i coord, int size,
                                                                          __m512i& first, __m512i& weight) {
    const __m512i zero = _mm512_setzero_si512();
    const __m512i whole = _mm512_srai_epi32(coord, 16);
    const __m512i beforeLast = _mm512_set1_epi32(size - 2);
    weight = _mm512_and_si512(_mm512_srli_epi32(coord, 8), _mm512_set1_epi32(0xFF));
    weight =
        _mm512_mask_mov_epi32(weight, _mm512_cmpgt_epi32_mask(whole, beforeLast), _mm512_set1_epi32(256));
    weight = _mm512_mask_mov_epi32(weight, _mm512_cmplt_epi32_mask(whole, zero), zero);
    first = _mm512_min_epi32(_mm512_max_epi32(whole, zero), beforeLast);
}

// The texels at `index` and the ones right of them for sixteen pixels: each pair is one 64-bit
// load (both always lie in the pattern, as PairTap holds the first column before the last), which
// halves the loads of gathering every texel alone.
[[gnu::target(ZEN_TARGET_AVX512), gnu::always_inline]] inline void
GatherPairs16(const TColor* texels, __m512i index, __m512i& left, __m512i& right) {
    const __m512i low = _mm512_i32gather_epi64(_mm512_castsi512_si256(index), texels, 4);
    const __m512i high = _mm512_i32gather_epi64(_mm512_extracti64x4_epi64(index, 1), texels, 4);
    const __m512i firsts = _mm512_setr_epi32(0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30);
    const __m512i seconds = _mm512_add_epi32(firsts, _mm512_set1_epi32(1));
    left = _mm512_permutex2var_epi32(low, firsts, high);
    right = _mm512_permutex2var_epi32(low, seconds, high);
}

// Whether all four texels under each of the first `count` pixels are clear: the samples are then
// clear whatever their weights and tint, and the blend leaves the target as it is (made opaque),
// so the block is blended as clear without working the samples out.
[[gnu::target(ZEN_TARGET_AVX512), gnu::always_inline]] inline bool AllClear16(__m512i a, __m512i b, __m512i c,
                                                                              __m512i d, int count) {
    const __m512i any = _mm512_or_si512(_mm512_or_si512(a, b), _mm512_or_si512(c, d));
    return _mm512_mask_test_epi32_mask(simd::CountMask16(count), any,
                                       _mm512_set1_epi32(static_cast<int>(0xFF000000u))) == 0;
}

// The bilinear samples of sixteen pixels from their four texels, mixed across by fx, then down
// by fy's u16 lanes (WeightLanes), in u16 channel lanes, and packed.
[[gnu::target(ZEN_TARGET_AVX512), gnu::always_inline]] inline __m512i
Mix16(__m512i tl, __m512i tr, __m512i bl, __m512i br, __m512i fx, __m512i fyLow, __m512i fyHigh) {
    using namespace simd;
    const __m512i zero = _mm512_setzero_si512();
    __m512i fxLow, fxHigh;
    WeightLanes(fx, fxLow, fxHigh);
    const __m512i low =
        MixLanes(MixLanes(_mm512_unpacklo_epi8(tl, zero), _mm512_unpacklo_epi8(tr, zero), fxLow),
                 MixLanes(_mm512_unpacklo_epi8(bl, zero), _mm512_unpacklo_epi8(br, zero), fxLow), fyLow);
    const __m512i high =
        MixLanes(MixLanes(_mm512_unpackhi_epi8(tl, zero), _mm512_unpackhi_epi8(tr, zero), fxHigh),
                 MixLanes(_mm512_unpackhi_epi8(bl, zero), _mm512_unpackhi_epi8(br, zero), fxHigh), fyHigh);
    return _mm512_packus_epi16(low, high);
}

template <bool Blend, bool Tint = false>
[[gnu::target(ZEN_TARGET_AVX512)]] void BilinearAvx512(const TTexture& t, const TSpanCoords& c, int n,
                                                       TColor* out, __m512i tints) {
    using namespace simd;
    const __m512i zero = _mm512_setzero_si512();
    const __m512i width = _mm512_set1_epi32(t.Width);
    const auto [u0, v0, du, dv] = Narrowed<std::int32_t>(c);
    const std::int32_t half = static_cast<std::int32_t>(kFixedOne / 2);
    const __m512i lanes = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    __m512i u =
        _mm512_add_epi32(_mm512_set1_epi32(u0 - half), _mm512_mullo_epi32(_mm512_set1_epi32(du), lanes));
    __m512i v =
        _mm512_add_epi32(_mm512_set1_epi32(v0 - half), _mm512_mullo_epi32(_mm512_set1_epi32(dv), lanes));
    const __m512i stepU = _mm512_slli_epi32(_mm512_set1_epi32(du), 4);
    const __m512i stepV = _mm512_slli_epi32(_mm512_set1_epi32(dv), 4);
    for (int offset = 0; offset < n; offset += 16) {
        __m512i x, fx, y, fy;
        Taps16(u, t.Width, x, fx);
        Taps16(v, t.Height, y, fy);
        const __m512i index = _mm512_add_epi32(_mm512_mullo_epi32(y, width), x);
        __m512i tl, tr, bl, br;
        GatherPairs16(t.Texels, index, tl, tr);
        GatherPairs16(t.Texels, _mm512_add_epi32(index, width), bl, br);
        u = _mm512_add_epi32(u, stepU);
        v = _mm512_add_epi32(v, stepV);
        if constexpr (Blend) {
            if (AllClear16(tl, tr, bl, br, n - offset)) {
                BlendOver16(out + offset, n - offset, zero);
                continue;
            }
        }
        __m512i fyLow, fyHigh;
        WeightLanes(fy, fyLow, fyHigh);
        Finish16<Blend, Tint>(Mix16(tl, tr, bl, br, fx, fyLow, fyHigh), out + offset, n - offset, tints);
    }
}

// The widest step for which the left texels of a block's sixteen samples lie within 31 of the
// first one's (15 steps and one for the coordinates' fractions), so that every pair lies in the
// 32 texels of two vectors read from there.
constexpr std::int64_t kMostRowWindowStep = (std::int64_t{29} << 16) / 15;

// Whether RowWindowBilinearAvx512 takes spans of these steps.
ZEN_INLINE bool AlongRows(std::int64_t du, std::int64_t dv) {
    return dv == 0 && du >= 0 && du <= kMostRowWindowStep;
}

// Spans that run along a pattern's row (no step down it) at most kMostRowWindowStep a pixel: a
// rect's, scaled or not. Each sample is BilinearAvx512's own, from the same taps, the same pairs
// and the same mixes; but the two rows a span reads are the same for all its pixels, and a block's
// pairs lie in 32 texels of each, so they are read straight and picked out by permutes where the
// general kernel gathers every pair alone.
template <bool Blend, bool Tint = false>
[[gnu::target(ZEN_TARGET_AVX512)]] void RowWindowBilinearAvx512(const TTexture& t, const TSpanCoords& c,
                                                                int n, TColor* out, __m512i tints) {
    using namespace simd;
    const auto [u0, v0, du, dv] = Narrowed<std::int32_t>(c);
    const std::int32_t half = static_cast<std::int32_t>(kFixedOne / 2);
    const TTap<std::int32_t> row = PairTap<std::int32_t>(v0 - half, t.Height - 1);
    const TColor* const top = t.Texels + static_cast<std::ptrdiff_t>(row.First) * t.Width;
    const TColor* const bottom = top + t.Width;
    __m512i fyLow, fyHigh;
    WeightLanes(_mm512_set1_epi32(static_cast<int>(row.Weight)), fyLow, fyHigh);
    const __m512i lanes = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    __m512i u =
        _mm512_add_epi32(_mm512_set1_epi32(u0 - half), _mm512_mullo_epi32(_mm512_set1_epi32(du), lanes));
    const __m512i stepU = _mm512_slli_epi32(_mm512_set1_epi32(du), 4);
    const __m512i one = _mm512_set1_epi32(1);
    for (int offset = 0; offset < n; offset += 16) {
        __m512i x, fx;
        Taps16(u, t.Width, x, fx);
        u = _mm512_add_epi32(u, stepU);
        // The steps go forward, so the first lane's column is the block's least.
        const int first = _mm_cvtsi128_si32(_mm512_castsi512_si128(x));
        const int rest = t.Width - first; // at least the pair of the last column but one
        const __mmask16 lowMask = CountMask16(rest);
        const __mmask16 highMask = rest > 16 ? CountMask16(rest - 16) : 0;
        const __m512i left = _mm512_sub_epi32(x, _mm512_set1_epi32(first));
        const __m512i right = _mm512_add_epi32(left, one);
        const __m512i topLow = _mm512_maskz_loadu_epi32(lowMask, top + first);
        const __m512i topHigh = _mm512_maskz_loadu_epi32(highMask, top + first + 16);
        const __m512i bottomLow = _mm512_maskz_loadu_epi32(lowMask, bottom + first);
        const __m512i bottomHigh = _mm512_maskz_loadu_epi32(highMask, bottom + first + 16);
        const __m512i tl = _mm512_permutex2var_epi32(topLow, left, topHigh);
        const __m512i tr = _mm512_permutex2var_epi32(topLow, right, topHigh);
        const __m512i bl = _mm512_permutex2var_epi32(bottomLow, left, bottomHigh);
        const __m512i br = _mm512_permutex2var_epi32(bottomLow, right, bottomHigh);
        if constexpr (Blend) {
            if (AllClear16(tl, tr, bl, br, n - offset)) {
                BlendOver16(out + offset, n - offset, _mm512_setzero_si512());
                continue;
            }
        }
        Finish16<Blend, Tint>(Mix16(tl, tr, bl, br, fx, fyLow, fyHigh), out + offset, n - offset, tints);
    }
}

[[gnu::target(ZEN_TARGET_AVX2)]] void ChunkAvx2(TSampleOp op, const TTexture& t, const TSpanCoords& c, int n,
                                                TColor* out) {
    if (!ExplicitFits(op, t, c, n)) return GenericChunk(op, t, c, n, out);
    switch (op) {
    case TSampleOp::Nearest:
        return avx2::NearestChunk(t, c, n, out, false);
    case TSampleOp::Bilinear:
        return BilinearAvx2<false>(t, c, n, out, _mm256_setzero_si256());
    case TSampleOp::NearestBlend:
        return avx2::NearestChunk(t, c, n, out, true);
    case TSampleOp::BilinearBlend:
        return BilinearAvx2<true>(t, c, n, out, _mm256_setzero_si256());
    }
}

[[gnu::target(ZEN_TARGET_AVX512)]] void ChunkAvx512(TSampleOp op, const TTexture& t, const TSpanCoords& c,
                                                    int n, TColor* out) {
    if (!ExplicitFits(op, t, c, n)) return GenericChunk(op, t, c, n, out);
    switch (op) {
    case TSampleOp::Nearest:
        return avx512::NearestChunk(t, c, n, out, false);
    case TSampleOp::Bilinear:
        if (AlongRows(c.DU, c.DV))
            return RowWindowBilinearAvx512<false>(t, c, n, out, _mm512_setzero_si512());
        return BilinearAvx512<false>(t, c, n, out, _mm512_setzero_si512());
    case TSampleOp::NearestBlend:
        return avx512::NearestChunk(t, c, n, out, true);
    case TSampleOp::BilinearBlend:
        if (AlongRows(c.DU, c.DV)) return RowWindowBilinearAvx512<true>(t, c, n, out, _mm512_setzero_si512());
        return BilinearAvx512<true>(t, c, n, out, _mm512_setzero_si512());
    }
}

void Chunk(TSampleOp op, const TTexture& t, const TSpanCoords& c, int n, TColor* out) {
    switch (ActiveKernels()) {
    case TKernels::Avx512:
        return ChunkAvx512(op, t, c, n, out);
    case TKernels::Avx2:
        return ChunkAvx2(op, t, c, n, out);
    case TKernels::Baseline:
        return GenericChunk(op, t, c, n, out);
    }
}

void ByChunks(TSampleOp op, const TTexture& t, const TSpanCoords& coords, int n, TColor* out) {
    if (t.Texels == nullptr || t.Width <= 0 || t.Height <= 0) return;
    TSpanCoords c = coords;
    for (int done = 0; done < n; done += kChunk) {
        const int m = std::min(kChunk, n - done);
        Chunk(op, t, c, m, out + done);
        c.U += c.DU * m;
        c.V += c.DV * m;
    }
}

} // namespace

// One span as it would be drawn alone: sampled by chunks, then blended (tinted) chunk by chunk.
// Spans the explicit kernels do not take, and every span on the baseline, go this way.
void SpanByChunks(const TSpanBatch& b, const TSampleSpan& s) {
    TSpanCoords c{s.U, s.V, b.DU, b.DV};
    if (!b.Tinted)
        return ByChunks(b.Bilinear ? TSampleOp::BilinearBlend : TSampleOp::NearestBlend, b.Texture, c, s.N,
                        s.Dst);
    TColor samples[kChunk]; // whole blocks of a chunk fit: kChunk is a multiple of kVectorBlock
    for (int done = 0; done < s.N; done += kChunk) {
        const int m = std::min(kChunk, s.N - done);
        ByChunks(b.Bilinear ? TSampleOp::Bilinear : TSampleOp::Nearest, b.Texture, c, m, samples);
        BlendRowsTinted({s.Dst + done, 0, samples, 0, m, 1}, TBlendKind::Alpha, b.Tint, b.AlphaToo);
        c.U += c.DU * m;
        c.V += c.DV * m;
    }
}

namespace {

void SpansBaseline(const TSpanBatch& b) {
    for (int i = 0; i < b.Count; ++i) SpanByChunks(b, b.Spans[i]);
}

template <bool Tint> [[gnu::target(ZEN_TARGET_AVX2)]] void SpansAvx2(const TSpanBatch& b) {
    const __m256i tints = _mm256_set1_epi64x(TintLanes(b.Tint, b.AlphaToo));
    if (!b.Bilinear) return avx2::NearestSpans(b);
    for (int i = 0; i < b.Count; ++i) {
        const TSampleSpan& s = b.Spans[i];
        const TSpanCoords c{s.U, s.V, b.DU, b.DV};
        if (!SpanFits(b, c, s.N))
            SpanByChunks(b, s);
        else
            BilinearAvx2<true, Tint>(b.Texture, c, s.N, s.Dst, tints);
    }
}

template <bool Tint> [[gnu::target(ZEN_TARGET_AVX512)]] void SpansAvx512(const TSpanBatch& b) {
    const __m512i tints = _mm512_set1_epi64(TintLanes(b.Tint, b.AlphaToo));
    if (!b.Bilinear) return avx512::NearestSpans(b);
    const bool alongRows = AlongRows(b.DU, b.DV);
    for (int i = 0; i < b.Count; ++i) {
        const TSampleSpan& s = b.Spans[i];
        const TSpanCoords c{s.U, s.V, b.DU, b.DV};
        if (!SpanFits(b, c, s.N))
            SpanByChunks(b, s);
        else if (alongRows)
            RowWindowBilinearAvx512<true, Tint>(b.Texture, c, s.N, s.Dst, tints);
        else
            BilinearAvx512<true, Tint>(b.Texture, c, s.N, s.Dst, tints);
    }
}

void Spans(const TSpanBatch& b) {
    switch (ActiveKernels()) {
    case TKernels::Avx512:
        return b.Tinted ? SpansAvx512<true>(b) : SpansAvx512<false>(b);
    case TKernels::Avx2:
        return b.Tinted ? SpansAvx2<true>(b) : SpansAvx2<false>(b);
    case TKernels::Baseline:
        return SpansBaseline(b);
    }
}

bool BatchDrawable(const TSpanBatch& b) {
    return b.Texture.Texels != nullptr && b.Texture.Width > 0 && b.Texture.Height > 0;
}

} // namespace

void SampleNearest(const TTexture& texture, const TSpanCoords& coords, int n, TColor* out) {
    ByChunks(TSampleOp::Nearest, texture, coords, n, out);
}

void SampleBilinear(const TTexture& texture, const TSpanCoords& coords, int n, TColor* out) {
    ByChunks(TSampleOp::Bilinear, texture, coords, n, out);
}

void SampleAlphaBlend(const TTexture& texture, const TSpanCoords& coords, int n, bool bilinear, TColor* dst) {
    ByChunks(bilinear ? TSampleOp::BilinearBlend : TSampleOp::NearestBlend, texture, coords, n, dst);
}

void SampleBlendSpans(const TSpanBatch& batch) {
    if (BatchDrawable(batch)) Spans(batch);
}

} // namespace plat
