#include "platform/render/RasterSample.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace plat {
namespace {

// Every kernel set the processor has must give the baseline's pixels bit for bit, whatever the
// pattern's size, the coordinates (off either edge, stepping either way, turned) and the span's
// length; and a blending kernel must leave the pixels past the span alone.
TEST(RasterSample, EveryKernelSetGivesTheBaselinePixels) {
    struct Case {
        const char* Name;
        int Width, Height;
    };
    const Case textures[] = {{"one texel", 1, 1}, {"one row", 5, 1},  {"one column", 1, 6}, {"2x2", 2, 2},
                             {"odd", 7, 3},       {"sprite", 64, 64}, {"floor", 130, 130}};
    const TSampleOp ops[] = {TSampleOp::Nearest, TSampleOp::Bilinear, TSampleOp::NearestBlend,
                             TSampleOp::BilinearBlend};
    std::mt19937 random(23);
    const auto fixed = [&](double from, double to) {
        return static_cast<std::int64_t>(std::uniform_real_distribution<double>(from, to)(random) *
                                         kFixedOne);
    };
    int compared = 0;
    for (const TKernels kernels : {TKernels::Avx2, TKernels::Avx512}) {
        if (!KernelsAvailable(kernels)) continue;
        for (const Case& c : textures) {
            SCOPED_TRACE(c.Name);
            // Random alpha in the top half; below it opaque and clear blocks, as a sprite has.
            std::vector<TColor> texels(static_cast<std::size_t>(c.Width * c.Height));
            for (std::size_t i = 0; i < texels.size(); ++i) {
                texels[i] = random();
                const auto row = static_cast<int>(i) / c.Width;
                const auto column = static_cast<int>(i) % c.Width;
                if (2 * row >= c.Height)
                    texels[i] = (texels[i] & 0x00FFFFFFu) | ((column / 8) % 2 ? 0xFF000000u : 0u);
            }
            const TTexture texture{texels.data(), c.Width, c.Height};
            for (int trial = 0; trial < 300; ++trial) {
                // Mostly coordinates around the pattern, some far off it (the 64-bit path).
                const double reach = trial % 10 == 0 ? 40000.0 : 2.0 * (c.Width + c.Height);
                const TSpanCoords coords{fixed(-reach, reach), fixed(-reach, reach), fixed(-3, 3),
                                         trial % 3 == 0 ? 0 : fixed(-3, 3)};
                const int n = 1 + static_cast<int>(random() % 256);
                std::vector<TColor> target(static_cast<std::size_t>(n) + 32);
                for (TColor& t : target) t = random();
                for (const TSampleOp op : ops) {
                    std::vector<TColor> expected = target;
                    std::vector<TColor> got = target;
                    SampleWith(TKernels::Baseline, op, texture, coords, n, expected.data());
                    SampleWith(kernels, op, texture, coords, n, got.data());
                    const bool blend = op == TSampleOp::NearestBlend || op == TSampleOp::BilinearBlend;
                    const auto shown = static_cast<std::ptrdiff_t>(blend ? target.size() : n);
                    ASSERT_TRUE(std::equal(got.begin(), got.begin() + shown, expected.begin()))
                        << "kernels " << static_cast<int>(kernels) << ", op " << static_cast<int>(op)
                        << ", n " << n << ", u " << coords.U << " v " << coords.V << " du " << coords.DU
                        << " dv " << coords.DV;
                    if (blend) {
                        ASSERT_TRUE(std::equal(got.begin() + n, got.end(), target.begin() + n));
                    }
                    ++compared;
                }
            }
        }
    }
    if (compared == 0) GTEST_SKIP() << "this processor has neither AVX2 nor AVX-512";
}

} // namespace
} // namespace plat
