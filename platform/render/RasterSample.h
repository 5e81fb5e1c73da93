// Texture sampling along one span: texel coordinates step linearly from pixel to pixel.
#pragma once

#include "platform/Types.h"
#include "platform/render/RasterVector.h"

#include <cstdint>

namespace plat {

// One pattern's texels, rows top-down.
struct TPatternHulls;

struct TTexture {
    const TColor* Texels = nullptr;
    int Width = 0;
    int Height = 0;
    const TPatternHulls* Hulls = nullptr; // what of the pattern shows; null: judge nothing
};

// Texel coordinates in 16.16 fixed point: pixel i of the span samples
// (U + i·DU, V + i·DV). Texel centres lie at +0.5, so (0.5, 0.5) is texel (0, 0) exactly.
struct TSpanCoords {
    std::int64_t U = 0;
    std::int64_t V = 0;
    std::int64_t DU = 0;
    std::int64_t DV = 0;
};

inline constexpr std::int64_t kFixedOne = 65536;

// Each at the active vector width (ActiveKernels). Both clamp to the pattern's edge, so nothing ever reads a
// neighbouring pattern or past the image, whatever the coordinates. They write whole blocks: `out` must have
// room for n rounded up to a multiple of kVectorBlock.
void SampleNearest(const TTexture& texture, const TSpanCoords& coords, int n, TColor* out);
void SampleBilinear(const TTexture& texture, const TSpanCoords& coords, int n, TColor* out);
// Samples and alpha-blends (effect 4, untinted: turned sprites) straight into the n target
// pixels, in one pass with no row in between.
void SampleAlphaBlend(const TTexture& texture, const TSpanCoords& coords, int n, bool bilinear, TColor* dst);

// One span of a primitive: N target pixels from Dst on, the first sampled at (U, V) in 16.16.
struct TSampleSpan {
    TColor* Dst = nullptr;
    std::int64_t U = 0;
    std::int64_t V = 0;
    int N = 0;
};

// The spans of one primitive, all stepping by (DU, DV) a pixel, sampled and alpha-blended
// (effect 4) into the frame in one pass. Tinted: each sample's RGB is first multiplied by the
// tint's, and its alpha too when AlphaToo (the odd codes), as BlendRowsTinted tints.
struct TSpanBatch {
    TTexture Texture;
    std::int64_t DU = 0;
    std::int64_t DV = 0;
    bool Bilinear = false;
    bool Tinted = false;
    TColor Tint = 0xFFFFFFFFu;
    bool AlphaToo = false;
    const TSampleSpan* Spans = nullptr;
    int Count = 0;
};

// The whole list at the active vector width, picked once for the list: the same pixels as
// sampling each span and blending it apart.
void SampleBlendSpans(const TSpanBatch& batch);

} // namespace plat
