// A sprite-like pattern for the renderer's tests and benchmarks: a coloured disc with a soft rim
// and clear corners, as most of a sprite's box is clear.
#pragma once

#include "platform/Types.h"
#include "platform/render/AGFImage.h"

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace zentest {

inline std::vector<plat::TColor> DiscTexels(int size) {
    std::vector<plat::TColor> texels;
    const double r = size / 2.0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double d = std::hypot(x + 0.5 - r, y + 0.5 - r) / r;
            const auto alpha = static_cast<std::uint8_t>(d >= 1 ? 0 : d < 0.8 ? 255 : (1 - d) * 5 * 255);
            texels.push_back(plat::MakeColor(static_cast<std::uint8_t>(x * 255 / size),
                                             static_cast<std::uint8_t>(y * 255 / size), 160, alpha));
        }
    return texels;
}

inline plat::TAGFImage DiscImage(int size) {
    plat::TAGFImage image;
    image.Assign(size, size, 1, DiscTexels(size));
    return image;
}

} // namespace zentest
