#include "platform/render/RasterBlend.h"

#include "platform/render/RasterVector.h"

#include <algorithm>

namespace plat {

namespace {

constexpr TColor kOpaque = 0xFF000000u;

constexpr std::uint32_t Channel(TColor c, int shift) {
    return (c >> shift) & 0xFFu;
}

constexpr TColor Pack(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return r | g << 8 | b << 16 | kOpaque;
}

// One loop per blend: `source` turns a texel into the source colour (tinting it or not),
// `channel(source, sourceAlpha, target)` blends one channel. Both are inlined into a plain
// loop over the row so that GCC vectorises it.
template <typename SourceFn, typename ChannelFn>
ZEN_INLINE void BlendLoop(const TBlendRows& rows, SourceFn source, ChannelFn channel) {
    for (int row = 0; row < rows.Height; ++row) {
        TColor* dst = rows.Dst + static_cast<std::ptrdiff_t>(row) * rows.DstStride;
        const TColor* src = rows.Src + static_cast<std::ptrdiff_t>(row) * rows.SrcStride;
        ForEachBlock(dst, src, rows.Width, [&](TColor* __restrict d, const TColor* __restrict s) {
            for (int i = 0; i < kVectorBlock; ++i) {
                const TColor c = source(s[i]);
                const std::uint32_t a = c >> 24;
                const std::uint32_t r = channel(Channel(c, 0), a, Channel(d[i], 0));
                const std::uint32_t g = channel(Channel(c, 8), a, Channel(d[i], 8));
                const std::uint32_t b = channel(Channel(c, 16), a, Channel(d[i], 16));
                d[i] = Pack(r, g, b);
            }
        });
    }
}

// (x·f + y·(255 − f)) / 255 with one rounding: exact at f = 0 and f = 255, never above 255.
constexpr std::uint32_t Lerp255(std::uint32_t x, std::uint32_t y, std::uint32_t f) {
    const std::uint32_t t = x * f + y * (255 - f) + 128;
    return (t + (t >> 8)) >> 8;
}

constexpr std::uint32_t Saturate(std::uint32_t v) {
    return std::min(v, 255u);
}

} // namespace

TEffect DecodeEffect(int code) {
    const bool odd = (code & 1) != 0;
    TBlendKind blend = TBlendKind::Replace;
    switch (code & ~1) {
    case 2:
        blend = TBlendKind::Add;
        break;
    case 4:
        blend = TBlendKind::Alpha;
        break;
    case 6:
        blend = TBlendKind::AlphaAdd;
        break;
    case 8:
        blend = TBlendKind::Color;
        break;
    case 10:
        blend = TBlendKind::ColorAdd;
        break;
    case 16:
        blend = TBlendKind::Multiply;
        break;
    case 20:
        blend = TBlendKind::MulAlpha;
        break;
    case 32:
        blend = TBlendKind::MulInvColor;
        break;
    case 36:
        blend = TBlendKind::MulInvAlpha;
        break;
    default:
        return {}; // 0 and every unknown code replace
    }
    return {blend, odd};
}

template <typename SourceFn>
ZEN_INLINE void BlendAll(const TBlendRows& rows, TBlendKind blend, SourceFn source) {
    switch (blend) {
    case TBlendKind::Replace:
        // The channel is the source's own; the loop's Pack keeps the frame opaque.
        BlendLoop(rows, source, [](auto s, auto, auto) { return s; });
        break;
    case TBlendKind::Add:
        BlendLoop(rows, source, [](auto s, auto, auto d) { return Saturate(s + d); });
        break;
    case TBlendKind::Alpha:
        BlendLoop(rows, source, [](auto s, auto a, auto d) { return Lerp255(s, d, a); });
        break;
    case TBlendKind::AlphaAdd:
        BlendLoop(rows, source, [](auto s, auto a, auto d) { return Saturate(Mul255(s, a) + d); });
        break;
    case TBlendKind::Color:
        BlendLoop(rows, source,
                  [](auto s, auto, auto d) { return Saturate(Mul255(s, s) + Mul255(d, 255 - s)); });
        break;
    case TBlendKind::ColorAdd:
        BlendLoop(rows, source, [](auto s, auto, auto d) { return Saturate(Mul255(s, s) + d); });
        break;
    case TBlendKind::Multiply:
        BlendLoop(rows, source, [](auto s, auto, auto d) { return Mul255(d, s); });
        break;
    case TBlendKind::MulAlpha:
        BlendLoop(rows, source, [](auto, auto a, auto d) { return Mul255(d, a); });
        break;
    case TBlendKind::MulInvColor:
        BlendLoop(rows, source, [](auto s, auto, auto d) { return Mul255(d, 255 - s); });
        break;
    case TBlendKind::MulInvAlpha:
        BlendLoop(rows, source, [](auto, auto a, auto d) { return Mul255(d, 255 - a); });
        break;
    }
}

ZEN_VECTOR_CLONES void BlendRows(const TBlendRows& rows, TBlendKind blend) {
    BlendAll(rows, blend, [](TColor t) { return t; });
}

ZEN_VECTOR_CLONES void BlendRowsTinted(const TBlendRows& rows, TBlendKind blend, TColor tint, bool alphaToo) {
    const std::uint32_t cr = Channel(tint, 0);
    const std::uint32_t cg = Channel(tint, 8);
    const std::uint32_t cb = Channel(tint, 16);
    const std::uint32_t ca = alphaToo ? Channel(tint, 24) : 255u;
    BlendAll(rows, blend, [=](TColor t) {
        return Mul255(Channel(t, 0), cr) | Mul255(Channel(t, 8), cg) << 8 | Mul255(Channel(t, 16), cb) << 16 |
               Mul255(Channel(t, 24), ca) << 24;
    });
}

ZEN_VECTOR_CLONES void ModulateRow(TColor* px, int n, TColor color, bool alphaToo) {
    const std::uint32_t cr = Channel(color, 0);
    const std::uint32_t cg = Channel(color, 8);
    const std::uint32_t cb = Channel(color, 16);
    const std::uint32_t ca = alphaToo ? Channel(color, 24) : 255u;
    for (int i = 0; i < n; ++i) {
        const TColor t = px[i];
        px[i] = Mul255(Channel(t, 0), cr) | Mul255(Channel(t, 8), cg) << 8 |
                Mul255(Channel(t, 16), cb) << 16 | Mul255(Channel(t, 24), ca) << 24;
    }
}

ZEN_VECTOR_CLONES void ModulateRowVarying(TColor* px, const TColor* colors, int n, bool alphaToo) {
    const std::uint32_t alphaMask = alphaToo ? 0u : 255u;
    for (int i = 0; i < n; ++i) {
        const TColor t = px[i];
        const TColor c = colors[i];
        px[i] = Mul255(Channel(t, 0), Channel(c, 0)) | Mul255(Channel(t, 8), Channel(c, 8)) << 8 |
                Mul255(Channel(t, 16), Channel(c, 16)) << 16 |
                Mul255(Channel(t, 24), Channel(c, 24) | alphaMask) << 24;
    }
}

} // namespace plat
