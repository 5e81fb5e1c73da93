// The sampler's kernels, nearest and bilinear, written once over the vector width in
// RasterSampleKernels.cpp, which is compiled once for AVX2 and once for AVX-512 (eight and
// sixteen pixels a step from the same lines), and the checks and taps they share with the sampler
// (RasterSample.cpp). A width's kernels run only where the processor has it, and give the plain
// width's pixels.
#pragma once

#include "platform/Types.h"
#include "platform/render/RasterSample.h"
#include "platform/render/RasterVector.h"

#include <algorithm>
#include <cstdint>

namespace plat {

// Coordinates within this bound step in 32-bit lanes without overflow.
inline constexpr std::int64_t kNarrowLimit = std::int64_t{1} << 30;

// Whether the coordinates of n pixels step in 32-bit lanes. Whole blocks are stepped, so the
// check covers the block past the span's end too.
ZEN_INLINE bool FitsNarrow(const TSpanCoords& c, int n) {
    const std::int64_t steps = n + kVectorBlock;
    const std::int64_t uEnd = c.U + c.DU * steps;
    const std::int64_t vEnd = c.V + c.DV * steps;
    const auto fits = [](std::int64_t v) ZEN_INLINE_LAMBDA { return v > -kNarrowLimit && v < kNarrowLimit; };
    return fits(c.U) && fits(uEnd) && fits(c.V) && fits(vEnd);
}

// Whether the explicit kernels take the span whole: its coordinates step in 32 bits to its end,
// and bilinear sampling has the pair taps of a pattern of at least 2×2 texels.
ZEN_INLINE bool SpanFits(const TSpanBatch& b, const TSpanCoords& c, int n) {
    return FitsNarrow(c, n) && (!b.Bilinear || (b.Texture.Width >= 2 && b.Texture.Height >= 2));
}

// Whether a coordinate's first and last sample (and so every one between) lies in 0 .. size − 1.
ZEN_INLINE bool SamplesInside(std::int64_t start, std::int64_t step, int n, int size) {
    std::int64_t run = 0;
    std::int64_t end = 0;
    if (__builtin_mul_overflow(step, std::int64_t{n} - 1, &run) || __builtin_add_overflow(start, run, &end))
        return false;
    const std::int64_t limit = std::int64_t{size} << 16;
    return start >= 0 && start < limit && end >= 0 && end < limit;
}

// The tint's channels as the u16 lanes of one pixel, repeated; the alpha lane keeps the alpha
// unless the tint's alpha is taken too.
constexpr std::int64_t TintLanes(TColor tint, bool alphaToo) {
    const std::uint64_t alpha = alphaToo ? tint >> 24 : 255u;
    return static_cast<std::int64_t>((tint & 0xFFu) | std::uint64_t{(tint >> 8) & 0xFFu} << 16 |
                                     std::uint64_t{(tint >> 16) & 0xFFu} << 32 | alpha << 48);
}

// The first of the two columns (or rows) a bilinear sample falls between, and the weight of the
// second. Held inside 0 .. last − 1 so both always lie in the pattern; past an edge the weight
// goes wholly to the edge texel, which is the same as clamping each neighbour.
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

// One span of a batch as it would be drawn alone (RasterSample.cpp): the spans no kernel takes.
void SpanByChunks(const TSpanBatch& b, const TSampleSpan& s);

namespace avx2 {
// At most 256 nearest samples whose coordinates FitsNarrow, written to `out` (room for whole
// steps) or alpha-blended over it.
void NearestChunk(const TTexture& t, const TSpanCoords& c, int n, TColor* out, bool blend);
// Every span of a nearest-sampled batch, tinted or not, in one call.
void NearestSpans(const TSpanBatch& b);
// At most 256 bilinear samples whose coordinates and pattern SpanFits, written or blended.
void BilinearChunk(const TTexture& t, const TSpanCoords& c, int n, TColor* out, bool blend);
// Every span of a bilinear-sampled batch, tinted or not, in one call.
void BilinearSpans(const TSpanBatch& b);
} // namespace avx2

namespace avx512 {
void NearestChunk(const TTexture& t, const TSpanCoords& c, int n, TColor* out, bool blend);
void NearestSpans(const TSpanBatch& b);
void BilinearChunk(const TTexture& t, const TSpanCoords& c, int n, TColor* out, bool blend);
void BilinearSpans(const TSpanBatch& b);
} // namespace avx512

} // namespace plat
