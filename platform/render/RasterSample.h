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

// Both clamp to the pattern's edge, so nothing ever reads a neighbouring pattern or past the
// image, whatever the coordinates. They write whole blocks: `out` must have room for n rounded
// up to a multiple of kVectorBlock.
void SampleNearest(const TTexture& texture, const TSpanCoords& coords, int n, TColor* out);
void SampleBilinear(const TTexture& texture, const TSpanCoords& coords, int n, TColor* out);
// Samples and alpha-blends (effect 4, untinted: turned sprites) straight into the n target
// pixels, in one pass with no row in between.
void SampleAlphaBlend(const TTexture& texture, const TSpanCoords& coords, int n, bool bilinear, TColor* dst);

// The kernels behind these: see TKernels.
enum class TSampleOp { Nearest, Bilinear, NearestBlend, BilinearBlend };
// One chunk of at most 256 pixels through the given set (nothing when the processor lacks it).
void SampleWith(TKernels kernels, TSampleOp op, const TTexture& texture, const TSpanCoords& coords, int n,
                TColor* out);

} // namespace plat
