#include "platform/render/RasterBlend.h"

#include "platform/render/RasterPixel.h"
#include "platform/render/RasterRowKernels.h"
#include "platform/render/RasterSimd.h"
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

// The row loops. `pixel(source, target)` gives the blended pixel; it and `source` (which turns
// a texel into the source colour, tinting it or not) are inlined into plain loops over whole
// blocks so that GCC vectorises them.
template <typename SourceFn, typename PixelFn>
ZEN_INLINE void SourceLoop(const TBlendRows& rows, SourceFn source, PixelFn pixel) {
    for (int row = 0; row < rows.Height; ++row) {
        TColor* __restrict dst = rows.Dst + static_cast<std::ptrdiff_t>(row) * rows.DstStride;
        const TColor* __restrict src = rows.Src + static_cast<std::ptrdiff_t>(row) * rows.SrcStride;
        ForEachBlock(rows.Width, [&](int offset, int count) ZEN_INLINE_LAMBDA {
            TColor* __restrict d = dst + offset;
            const TColor* __restrict s = src + offset;
            for (int i = 0; i < kVectorBlock; ++i)
                if (i < count) d[i] = pixel(source(s[i]), d[i]);
        });
    }
}

// One colour over every pixel: its products with its own alpha are worked out once per row.
template <typename PixelFn> ZEN_INLINE void ColorLoop(const TBlendRows& rows, TColor color, PixelFn pixel) {
    for (int row = 0; row < rows.Height; ++row) {
        TColor* __restrict dst = rows.Dst + static_cast<std::ptrdiff_t>(row) * rows.DstStride;
        ForEachBlock(rows.Width, [&](int offset, int count) ZEN_INLINE_LAMBDA {
            TColor* __restrict d = dst + offset;
            for (int i = 0; i < kVectorBlock; ++i)
                if (i < count) d[i] = pixel(color, d[i]);
        });
    }
}

// A pixel blend from a blend of one channel, `channel(source, sourceAlpha, target)`.
template <typename ChannelFn> ZEN_INLINE auto PerChannel(ChannelFn channel) {
    return [channel](TColor c, TColor d) ZEN_INLINE_LAMBDA {
        const std::uint32_t a = c >> 24;
        return Pack(channel(Channel(c, 0), a, Channel(d, 0)), channel(Channel(c, 8), a, Channel(d, 8)),
                    channel(Channel(c, 16), a, Channel(d, 16)));
    };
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

// Runs `loop(pixel)` with the pixel blend of the kind.
template <typename LoopFn> ZEN_INLINE void BlendAll(TBlendKind blend, LoopFn loop) {
    switch (blend) {
    case TBlendKind::Replace:
        loop([](TColor c, TColor) ZEN_INLINE_LAMBDA { return c | kOpaque; });
        break;
    case TBlendKind::Add:
        loop(PerChannel([](auto s, auto, auto d) ZEN_INLINE_LAMBDA { return Saturate(s + d); }));
        break;
    case TBlendKind::Alpha:
        loop([](TColor c, TColor d) ZEN_INLINE_LAMBDA { return AlphaPixel(c, d); });
        break;
    case TBlendKind::AlphaAdd:
        loop(PerChannel([](auto s, auto a, auto d) ZEN_INLINE_LAMBDA { return Saturate(Mul255(s, a) + d); }));
        break;
    case TBlendKind::Color:
        loop(PerChannel([](auto s, auto, auto d)
                            ZEN_INLINE_LAMBDA { return Saturate(Mul255(s, s) + Mul255(d, 255 - s)); }));
        break;
    case TBlendKind::ColorAdd:
        loop(PerChannel([](auto s, auto, auto d) ZEN_INLINE_LAMBDA { return Saturate(Mul255(s, s) + d); }));
        break;
    case TBlendKind::Multiply:
        loop(PerChannel([](auto s, auto, auto d) ZEN_INLINE_LAMBDA { return Mul255(d, s); }));
        break;
    case TBlendKind::MulAlpha:
        loop(PerChannel([](auto, auto a, auto d) ZEN_INLINE_LAMBDA { return Mul255(d, a); }));
        break;
    case TBlendKind::MulInvColor:
        loop(PerChannel([](auto s, auto, auto d) ZEN_INLINE_LAMBDA { return Mul255(d, 255 - s); }));
        break;
    case TBlendKind::MulInvAlpha:
        loop(PerChannel([](auto, auto a, auto d) ZEN_INLINE_LAMBDA { return Mul255(d, 255 - a); }));
        break;
    }
}

namespace {

ZEN_INLINE void AlphaRowsGeneric(const TBlendRows& rows) {
    SourceLoop(
        rows, [](TColor t) ZEN_INLINE_LAMBDA { return t; },
        [](TColor c, TColor d) ZEN_INLINE_LAMBDA { return AlphaPixel(c, d); });
}

void AlphaRows(TKernels kernels, const TBlendRows& rows) {
    switch (kernels) {
    case TKernels::Avx512:
        return avx512::AlphaRows(rows);
    case TKernels::Avx2:
        return avx2::AlphaRows(rows);
    case TKernels::Baseline:
        return AlphaRowsGeneric(rows);
    }
}

// The two tinted blends with kernels of their own; false for the others, and for every blend at
// the plain width.
bool TintedRows(TKernels kernels, const TBlendRows& rows, TBlendKind blend, TColor tint, bool alphaToo) {
    if (kernels == TKernels::Baseline || (blend != TBlendKind::ColorAdd && blend != TBlendKind::Alpha))
        return false;
    const bool colorAdd = blend == TBlendKind::ColorAdd;
    if (kernels == TKernels::Avx2)
        avx2::TintedRows(rows, colorAdd, tint, alphaToo);
    else
        avx512::TintedRows(rows, colorAdd, tint, alphaToo);
    return true;
}

// Stores the source's pixels (or the fill) over the n ≥ 8 pixels of a row, made opaque: whole
// blocks, and the last pixels as the block ending at the row's end, which rewrites a few with
// what they already got. A replacing blend depends on nothing it overwrites, so a masked store,
// slow on some processors, is never needed.
template <bool FromSource>
[[gnu::target(ZEN_TARGET_AVX2), gnu::always_inline]] inline void ReplaceBlock8(TColor* dst, const TColor* src,
                                                                               __m256i fill) {
    const __m256i pixels = FromSource ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src)) : fill;
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst),
                        _mm256_or_si256(pixels, _mm256_set1_epi32(static_cast<int>(kOpaque))));
}

template <bool FromSource>
[[gnu::target(ZEN_TARGET_AVX2), gnu::always_inline]] inline void ReplaceRow8(TColor* dst, const TColor* src,
                                                                             __m256i fill, int n) {
    int i = 0;
    for (; i + 8 <= n; i += 8) ReplaceBlock8<FromSource>(dst + i, src + i, fill);
    if (i < n) ReplaceBlock8<FromSource>(dst + n - 8, src + n - 8, fill);
}

// A replacing blend is the first to write a band's rows (the floor, the clear), whose lines are
// then fetched from memory before they can be written: asking for a row a few rows ahead, for
// writing, overlaps those fetches with the stores.
constexpr int kPrefetchRows = 6;

ZEN_INLINE void PrefetchRowAhead(const TBlendRows& rows, int row) {
    if (row + kPrefetchRows >= rows.Height) return;
    const TColor* ahead = rows.Dst + static_cast<std::ptrdiff_t>(row + kPrefetchRows) * rows.DstStride;
    for (int i = 0; i < rows.Width; i += 16) __builtin_prefetch(ahead + i, 1);
    __builtin_prefetch(ahead + rows.Width - 1, 1);
}

// The floor's copy from its cached tiles and the rows of every replacing pattern.
[[gnu::target(ZEN_TARGET_AVX2)]] void ReplaceRowsAvx2(const TBlendRows& rows) {
    for (int row = 0; row < rows.Height; ++row) {
        TColor* dst = rows.Dst + static_cast<std::ptrdiff_t>(row) * rows.DstStride;
        const TColor* src = rows.Src + static_cast<std::ptrdiff_t>(row) * rows.SrcStride;
        PrefetchRowAhead(rows, row);
        if (rows.Width < 8) {
            for (int i = 0; i < rows.Width; ++i) dst[i] = src[i] | kOpaque;
            continue;
        }
        ReplaceRow8<true>(dst, src, _mm256_setzero_si256(), rows.Width);
    }
}

// The blends of source rows with kernels of their own besides the alpha blend's: replacing, where
// the compiler's loop would finish each row pixel by pixel, and multiplying. False for the others.
// Processors with sixteen-lane vectors copy with the eight-pixel kernel too: the floor's copy
// waits on memory, which the rows asked for ahead overlap, where the compiler's wider loop only
// waits.
bool SourceRows(TKernels kernels, const TBlendRows& rows, TBlendKind blend) {
    if (kernels == TKernels::Baseline) return false;
    if (blend == TBlendKind::Replace) ReplaceRowsAvx2(rows);
    if (blend == TBlendKind::Multiply)
        kernels == TKernels::Avx2 ? avx2::MultiplyRows(rows) : avx512::MultiplyRows(rows);
    return blend == TBlendKind::Replace || blend == TBlendKind::Multiply;
}

ZEN_INLINE void SourceLoops(const TBlendRows& rows, TBlendKind blend) {
    BlendAll(blend, [&](auto pixel) ZEN_INLINE_LAMBDA {
        SourceLoop(
            rows, [](TColor t) ZEN_INLINE_LAMBDA { return t; }, pixel);
    });
}

} // namespace

void BlendRows(const TBlendRows& rows, TBlendKind blend) {
    const TKernels kernels = ActiveKernels();
    // The sprites' and the floor's blend, in the explicit kernels.
    if (blend == TBlendKind::Alpha) return AlphaRows(kernels, rows);
    if (SourceRows(kernels, rows, blend)) return;
    AtWidth(kernels, [&]() ZEN_INLINE_LAMBDA { SourceLoops(rows, blend); });
}

void BlendScattered(TColor* const* pixels, const TColor* colors, int n, TBlendKind blend) {
    BlendAll(blend, [&](auto pixel) ZEN_INLINE_LAMBDA {
        for (int i = 0; i < n; ++i) *pixels[i] = pixel(colors[i], *pixels[i]);
    });
}

namespace {

ZEN_INLINE void TintedLoops(const TBlendRows& rows, TBlendKind blend, TColor tint, bool alphaToo) {
    const std::uint32_t cr = Channel(tint, 0);
    const std::uint32_t cg = Channel(tint, 8);
    const std::uint32_t cb = Channel(tint, 16);
    const std::uint32_t ca = alphaToo ? Channel(tint, 24) : 255u;
    const auto tinted = [=](TColor t) ZEN_INLINE_LAMBDA {
        return Mul255(Channel(t, 0), cr) | Mul255(Channel(t, 8), cg) << 8 | Mul255(Channel(t, 16), cb) << 16 |
               Mul255(Channel(t, 24), ca) << 24;
    };
    BlendAll(blend, [&](auto pixel) ZEN_INLINE_LAMBDA { SourceLoop(rows, tinted, pixel); });
}

} // namespace

void BlendRowsTinted(const TBlendRows& rows, TBlendKind blend, TColor tint, bool alphaToo) {
    const TKernels kernels = ActiveKernels();
    if (TintedRows(kernels, rows, blend, tint, alphaToo)) return;
    AtWidth(kernels, [&]() ZEN_INLINE_LAMBDA { TintedLoops(rows, blend, tint, alphaToo); });
}

namespace {

ZEN_INLINE void ColorLoops(const TBlendRows& rows, TBlendKind blend, TColor color) {
    BlendAll(blend, [&](auto pixel) ZEN_INLINE_LAMBDA { ColorLoop(rows, color, pixel); });
}

// One colour replacing the rows: the clear, and the boxes' and the bars' fills.
[[gnu::target(ZEN_TARGET_AVX2)]] void ColorReplaceRowsAvx2(const TBlendRows& rows, TColor color) {
    const __m256i fill = _mm256_set1_epi32(static_cast<int>(color));
    for (int row = 0; row < rows.Height; ++row) {
        TColor* dst = rows.Dst + static_cast<std::ptrdiff_t>(row) * rows.DstStride;
        PrefetchRowAhead(rows, row);
        if (rows.Width < 8) {
            for (int i = 0; i < rows.Width; ++i) dst[i] = color | kOpaque;
            continue;
        }
        ReplaceRow8<false>(dst, dst, fill, rows.Width); // the source is not read
    }
}

// The colour blends with kernels of their own; false for the others. With sixteen-pixel vectors
// only the alpha blend has a kernel of its own: for the replacing fill, the compiler's loop at
// that width is as quick.
bool ColorRows(TKernels kernels, const TBlendRows& rows, TBlendKind blend, TColor color) {
    if (kernels == TKernels::Avx512 && blend == TBlendKind::Alpha) {
        avx512::ColorAlphaRows(rows, color);
        return true;
    }
    if (kernels != TKernels::Avx2) return false;
    if (blend == TBlendKind::Alpha) {
        avx2::ColorAlphaRows(rows, color);
        return true;
    }
    if (blend == TBlendKind::Replace) {
        ColorReplaceRowsAvx2(rows, color);
        return true;
    }
    return false;
}

} // namespace

void BlendRowsColor(const TBlendRows& rows, TBlendKind blend, TColor color) {
    const TKernels kernels = ActiveKernels();
    if (ColorRows(kernels, rows, blend, color)) return;
    AtWidth(kernels, [&]() ZEN_INLINE_LAMBDA { ColorLoops(rows, blend, color); });
}

namespace {

ZEN_INLINE void ModulateLoop(TColor* px, const TColor* colors, int n, bool alphaToo) {
    const std::uint32_t alphaMask = alphaToo ? 0u : 255u;
    for (int i = 0; i < n; ++i) {
        const TColor t = px[i];
        const TColor c = colors[i];
        px[i] = Mul255(Channel(t, 0), Channel(c, 0)) | Mul255(Channel(t, 8), Channel(c, 8)) << 8 |
                Mul255(Channel(t, 16), Channel(c, 16)) << 16 |
                Mul255(Channel(t, 24), Channel(c, 24) | alphaMask) << 24;
    }
}

} // namespace

void ModulateRowVarying(TColor* px, const TColor* colors, int n, bool alphaToo) {
    AtWidth(ActiveKernels(), [&]() ZEN_INLINE_LAMBDA { ModulateLoop(px, colors, n, alphaToo); });
}

} // namespace plat
