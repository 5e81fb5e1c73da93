#include "platform/render/RasterSample.h"

#include "platform/render/RasterBlend.h"
#include "platform/render/RasterPixel.h"
#include "platform/render/RasterSampleKernels.h"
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

// A width's kernels, by their entry points (RasterSampleKernels.h).
struct TWidthKernels {
    void (*NearestChunk)(const TTexture&, const TSpanCoords&, int, TColor*, bool);
    void (*BilinearChunk)(const TTexture&, const TSpanCoords&, int, TColor*, bool);
    void (*NearestSpans)(const TSpanBatch&);
    void (*BilinearSpans)(const TSpanBatch&);
};

constexpr TWidthKernels kAvx2Kernels{avx2::NearestChunk, avx2::BilinearChunk, avx2::NearestSpans,
                                     avx2::BilinearSpans};
constexpr TWidthKernels kAvx512Kernels{avx512::NearestChunk, avx512::BilinearChunk, avx512::NearestSpans,
                                       avx512::BilinearSpans};

ZEN_INLINE void ExplicitChunk(const TWidthKernels& k, TSampleOp op, const TTexture& t, const TSpanCoords& c,
                              int n, TColor* out) {
    if (!ExplicitFits(op, t, c, n)) return GenericChunk(op, t, c, n, out);
    switch (op) {
    case TSampleOp::Nearest:
        return k.NearestChunk(t, c, n, out, false);
    case TSampleOp::Bilinear:
        return k.BilinearChunk(t, c, n, out, false);
    case TSampleOp::NearestBlend:
        return k.NearestChunk(t, c, n, out, true);
    case TSampleOp::BilinearBlend:
        return k.BilinearChunk(t, c, n, out, true);
    }
}

// The chunks no kernel takes run the loops above compiled for the width, as these are.
[[gnu::target(ZEN_TARGET_AVX2)]] void ChunkAvx2(TSampleOp op, const TTexture& t, const TSpanCoords& c, int n,
                                                TColor* out) {
    ExplicitChunk(kAvx2Kernels, op, t, c, n, out);
}

[[gnu::target(ZEN_TARGET_AVX512)]] void ChunkAvx512(TSampleOp op, const TTexture& t, const TSpanCoords& c,
                                                    int n, TColor* out) {
    ExplicitChunk(kAvx512Kernels, op, t, c, n, out);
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

void SpansAt(const TWidthKernels& k, const TSpanBatch& b) {
    b.Bilinear ? k.BilinearSpans(b) : k.NearestSpans(b);
}

void Spans(const TSpanBatch& b) {
    switch (ActiveKernels()) {
    case TKernels::Avx512:
        return SpansAt(kAvx512Kernels, b);
    case TKernels::Avx2:
        return SpansAt(kAvx2Kernels, b);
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
