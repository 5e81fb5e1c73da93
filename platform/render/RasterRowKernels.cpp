// Compiled once a width (platform/render/CMakeLists.txt): with AVX2, and with AVX-512, over the
// width's operations (RasterWidth.h): one body for both. Everything here but the width's entry
// points is internal: an inline function shared with another unit, compiled here for a wider
// processor, could be the copy the linker keeps for all of them.
#include "platform/render/RasterRowKernels.h"

#include "platform/render/RasterWidth.h"

#include <cstddef>
#include <cstdint>

namespace plat {
namespace {

using namespace vec;

constexpr TColor kOpaque = 0xFF000000u;

constexpr std::uint32_t Channel(TColor c, int shift) {
    return (c >> shift) & 0xFFu;
}

TColor* RowOf(TColor* first, int stride, int row) {
    return first + static_cast<std::ptrdiff_t>(row) * stride;
}
const TColor* RowOf(const TColor* first, int stride, int row) {
    return first + static_cast<std::ptrdiff_t>(row) * stride;
}

// Source rows blended into the target rows in the channels' 16-bit lanes: `lanes(source, target)`
// gives the lanes of the result, which is made opaque.
template <typename LanesFn> ZEN_INLINE void SourceLanesRows(const TBlendRows& rows, const LanesFn& lanes) {
    const TPixels opaque = Repeat32(static_cast<std::int32_t>(kOpaque));
    for (int row = 0; row < rows.Height; ++row) {
        TColor* dst = RowOf(rows.Dst, rows.DstStride, row);
        const TColor* src = RowOf(rows.Src, rows.SrcStride, row);
        for (int i = 0; i < rows.Width; i += kStep) {
            const int count = rows.Width - i;
            const TPixels s = Load(src + i, count);
            const TPixels d = Load(dst + i, count);
            const TPixels low = lanes(LowChannels(s), LowChannels(d));
            const TPixels high = lanes(HighChannels(s), HighChannels(d));
            Store(dst + i, count, Or(Packed(low, high), opaque));
        }
    }
}

// Tinted sources (the lights' colour-add, the text's alpha blend): the tint's channels as the
// u16 lanes of one pixel, repeated.
constexpr std::int64_t TintLanes(TColor tint, bool alphaToo) {
    const std::uint64_t alpha = alphaToo ? Channel(tint, 24) : 255u;
    return static_cast<std::int64_t>(Channel(tint, 0) | std::uint64_t{Channel(tint, 8)} << 16 |
                                     std::uint64_t{Channel(tint, 16)} << 32 | alpha << 48);
}

// ColorAdd: Saturate(Mul255(s, s) + d), the saturation done by the pack. Alpha: AlphaPixel.
template <bool ColorAdd> struct TTintedLanes {
    TPixels Tints;
    ZEN_INLINE TPixels operator()(TPixels t, TPixels d) const {
        const TPixels s = Mul255Lanes(t, Tints);
        if constexpr (ColorAdd)
            return Add16(Mul255Lanes(s, s), d);
        else
            return AlphaLanesBlend(s, d);
    }
};

// The colour's share of an alpha blend, c·α + 128 on each channel, as the u16 lanes of one pixel,
// repeated; the alpha lane is left 0, as the result is made opaque.
constexpr std::int64_t ColorShareLanes(TColor color) {
    const std::uint32_t a = Channel(color, 24);
    const auto share = [&](int shift) { return std::uint64_t{Channel(color, shift) * a + 128}; };
    return static_cast<std::int64_t>(share(0) | share(8) << 16 | share(16) << 32);
}

// (d·(255 − α) + c·α + 128) / 255 on the channel lanes of the target.
ZEN_INLINE TPixels ColorAlphaLanes(TPixels d, TPixels keep, TPixels share) {
    return MulHigh16(Add16(MulLow16(d, keep), share), Repeat16(257));
}

} // namespace

namespace ZEN_WIDTH {

void AlphaRows(const TBlendRows& rows) {
    for (int row = 0; row < rows.Height; ++row) {
        TColor* dst = RowOf(rows.Dst, rows.DstStride, row);
        const TColor* src = RowOf(rows.Src, rows.SrcStride, row);
        for (int i = 0; i < rows.Width; i += kStep)
            BlendOver(dst + i, rows.Width - i, Load(src + i, rows.Width - i));
    }
}

// The target multiplied by the source, channel by channel (the shadows' and the light maps'
// blend), in 16-bit lanes: one multiply for a channel, where the compiler's loop spends a 32-bit
// lane on each.
void MultiplyRows(const TBlendRows& rows) {
    SourceLanesRows(rows, [](TPixels s, TPixels d) ZEN_INLINE_LAMBDA { return Mul255Lanes(d, s); });
}

void TintedRows(const TBlendRows& rows, bool colorAdd, TColor tint, bool alphaToo) {
    const TPixels tints = Repeat64(TintLanes(tint, alphaToo));
    if (colorAdd)
        SourceLanesRows(rows, TTintedLanes<true>{tints});
    else
        SourceLanesRows(rows, TTintedLanes<false>{tints});
}

// One colour alpha-blended over the rows (the night's and the boxes' shades): the colour's share
// is the same in every pixel, so a channel costs one multiply by 255 − α and the rounding
// division, in 16-bit lanes. The compiler's loop works each channel in a 32-bit lane of its own.
void ColorAlphaRows(const TBlendRows& rows, TColor color) {
    const TPixels share = Repeat64(ColorShareLanes(color));
    const TPixels keep = Repeat16(static_cast<std::int16_t>(255 - Channel(color, 24)));
    const TPixels opaque = Repeat32(static_cast<std::int32_t>(kOpaque));
    for (int row = 0; row < rows.Height; ++row) {
        TColor* dst = RowOf(rows.Dst, rows.DstStride, row);
        for (int i = 0; i < rows.Width; i += kStep) {
            const int count = rows.Width - i;
            const TPixels d = Load(dst + i, count);
            const TPixels blended = Packed(ColorAlphaLanes(LowChannels(d), keep, share),
                                           ColorAlphaLanes(HighChannels(d), keep, share));
            Store(dst + i, count, Or(blended, opaque));
        }
    }
}

} // namespace ZEN_WIDTH
} // namespace plat
