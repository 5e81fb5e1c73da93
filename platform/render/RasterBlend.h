// Blending of source pixels into the frame: every effect code is a pair of blend factors,
// result = source × source factor + target × target factor, each channel saturated at 255.
#pragma once

#include "platform/Types.h"
#include "platform/render/RasterVector.h"

#include <cstdint>

namespace plat {

// The blend of an even effect code; the comment gives (source factor, target factor).
enum class TBlendKind : std::uint8_t {
    Replace,     // 0: the source replaces the target
    Add,         // 2: one, one
    Alpha,       // 4: srcα, 1 − srcα
    AlphaAdd,    // 6: srcα, one
    Color,       // 8: src colour, 1 − src colour
    ColorAdd,    // 10: src colour, one
    Multiply,    // 16: zero, src colour
    MulAlpha,    // 20: zero, srcα
    MulInvColor, // 32: zero, 1 − src colour
    MulInvAlpha, // 36: zero, 1 − srcα
};

struct TEffect {
    TBlendKind Blend = TBlendKind::Replace;
    // Odd codes: a textured primitive multiplies its texel alpha by the vertex alpha.
    bool VertexAlpha = false;
};

// An unknown code draws as 0, so a bad number from content never hides what is drawn.
TEffect DecodeEffect(int code);

// x × y / 255, rounded to nearest; exact for 0 and 255.
constexpr std::uint32_t Mul255(std::uint32_t x, std::uint32_t y) {
    const std::uint32_t t = x * y + 128;
    return (t + (t >> 8)) >> 8;
}

// Rows of pixels: Height rows of Width, each Stride pixels after the one before.
struct TBlendRows {
    TColor* Dst = nullptr;
    int DstStride = 0;
    const TColor* Src = nullptr;
    int SrcStride = 0;
    int Width = 0;
    int Height = 1;
};

// Blends source rows into target rows, at the active vector width (ActiveKernels), as the two
// below. The frame's alpha is always kept at 255: no effect reads the target's alpha, and a
// screenshot must never come out see-through.
void BlendRows(const TBlendRows& rows, TBlendKind blend);
// The same with each source pixel first tinted, in the one pass: its RGB multiplied by the
// tint's RGB, and its alpha by the tint's alpha when `alphaToo` (the odd codes).
void BlendRowsTinted(const TBlendRows& rows, TBlendKind blend, TColor tint, bool alphaToo);
// One colour blended over the target rows (Src is not read).
void BlendRowsColor(const TBlendRows& rows, TBlendKind blend, TColor color);

// Blends colors[i] into *pixels[i] for each of the n, as BlendRow does a pixel at a time; the
// pixels must all be different. The points of a line, in one call where a call a point costs
// more than its blend.
void BlendScattered(TColor* const* pixels, const TColor* colors, int n, TBlendKind blend);

inline void BlendRow(TColor* dst, const TColor* src, int n, TBlendKind blend) {
    BlendRows({dst, 0, src, 0, n, 1}, blend);
}

// Tints each pixel by its own colour as BlendRowsTinted tints by one.
void ModulateRowVarying(TColor* px, const TColor* colors, int n, bool alphaToo);

} // namespace plat
