#include "platform/render/RasterSample.h"

#include "platform/render/RasterPixel.h"
#include "platform/render/RasterVector.h"

#include <algorithm>
#include <cstring>

namespace plat {

namespace {

// Spans are cut into chunks; each is checked once for 32-bit stepping.
constexpr int kChunk = 256;
// Coordinates within this bound step in 32-bit lanes without overflow.
constexpr std::int64_t kNarrowLimit = std::int64_t{1} << 30;

// Whole blocks are stepped, so the check covers the block past the span's end too.
ZEN_INLINE bool FitsNarrow(const TSpanCoords& c, int n) {
    const std::int64_t steps = n + kVectorBlock;
    const std::int64_t uEnd = c.U + c.DU * steps;
    const std::int64_t vEnd = c.V + c.DV * steps;
    const auto fits = [](std::int64_t v) ZEN_INLINE_LAMBDA { return v > -kNarrowLimit && v < kNarrowLimit; };
    return fits(c.U) && fits(uEnd) && fits(c.V) && fits(vEnd);
}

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

ZEN_VECTOR_CLONES void BilinearChunk(const TTexture& t, const TSpanCoords& c, int n, TColor* out) {
    Bilinear<TWriteSamples>(t, c, n, out);
}

ZEN_VECTOR_CLONES void NearestChunk(const TTexture& t, const TSpanCoords& c, int n, TColor* out) {
    Nearest<TWriteSamples>(t, c, n, out);
}

ZEN_VECTOR_CLONES void BilinearBlendChunk(const TTexture& t, const TSpanCoords& c, int n, TColor* dst) {
    Bilinear<TBlendSamples>(t, c, n, dst);
}

ZEN_VECTOR_CLONES void NearestBlendChunk(const TTexture& t, const TSpanCoords& c, int n, TColor* dst) {
    Nearest<TBlendSamples>(t, c, n, dst);
}

template <typename ChunkFn>
void ByChunks(const TTexture& t, const TSpanCoords& coords, int n, TColor* out, ChunkFn chunk) {
    if (t.Texels == nullptr || t.Width <= 0 || t.Height <= 0) return;
    TSpanCoords c = coords;
    for (int done = 0; done < n; done += kChunk) {
        const int m = std::min(kChunk, n - done);
        chunk(t, c, m, out + done);
        c.U += c.DU * m;
        c.V += c.DV * m;
    }
}

} // namespace

void SampleNearest(const TTexture& texture, const TSpanCoords& coords, int n, TColor* out) {
    ByChunks(texture, coords, n, out, NearestChunk);
}

void SampleBilinear(const TTexture& texture, const TSpanCoords& coords, int n, TColor* out) {
    ByChunks(texture, coords, n, out, BilinearChunk);
}

void SampleAlphaBlend(const TTexture& texture, const TSpanCoords& coords, int n, bool bilinear, TColor* dst) {
    if (bilinear)
        ByChunks(texture, coords, n, dst, BilinearBlendChunk);
    else
        ByChunks(texture, coords, n, dst, NearestBlendChunk);
}

} // namespace plat
