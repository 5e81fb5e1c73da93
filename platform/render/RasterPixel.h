// Pixel arithmetic shared by the blend and the sampler, inlined into their loops.
#pragma once

#include "platform/Types.h"
#include "platform/render/RasterVector.h"

#include <cstdint>

namespace plat {

// Alpha blending with red and blue side by side in one 32-bit lane: two multiplies fewer per
// pixel, and on each channel exactly (s·α + d·(255 − α)) / 255 rounded, since no field carries
// into the next.
ZEN_INLINE TColor AlphaPixel(TColor c, TColor d) {
    const std::uint32_t a = c >> 24;
    const std::uint32_t ia = 255 - a;
    std::uint32_t rb = (c & 0x00FF00FFu) * a + (d & 0x00FF00FFu) * ia + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    std::uint32_t g = ((c >> 8) & 0xFFu) * a + ((d >> 8) & 0xFFu) * ia + 128;
    g = (g + (g >> 8)) >> 8;
    return rb | g << 8 | 0xFF000000u;
}

} // namespace plat
