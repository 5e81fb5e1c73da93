#include "platform/render/RasterBlend.h"

#include "tests/support/VectorWidths.h"

#include <gtest/gtest.h>

#include <vector>

namespace plat {
namespace {

constexpr TColor kGuard = 0xFF123456u;

// Cases at every width, and cases that hold a vector width against the plain one.
class RasterBlend : public zentest::TAtEachWidth {};
class RasterBlendKernels : public zentest::TAtEachWidth {};
ZEN_AT_EACH_WIDTH(RasterBlend);
ZEN_AT_EACH_VECTOR_WIDTH(RasterBlendKernels);

// Rows are cut into whole vector blocks with a partial tail; whatever the width, every pixel of
// the rows must get the blend of its own source pixel and nothing past them may change.
TEST_P(RasterBlend, RowsOfAnyWidthBlendEveryPixelAndNothingElse) {
    const TBlendKind kinds[] = {TBlendKind::Replace,  TBlendKind::Add,      TBlendKind::Alpha,
                                TBlendKind::ColorAdd, TBlendKind::Multiply, TBlendKind::MulInvAlpha};
    const int widths[] = {1, 5, 15, 16, 17, 37, 64};
    constexpr int kStride = 80;
    constexpr int kRows = 3;
    for (const TBlendKind kind : kinds)
        for (const int width : widths)
            for (const int way : {0, 1, 2}) { // plain, tinted, one colour
                std::vector<TColor> frame(kStride * (kRows + 1), kGuard);
                std::vector<TColor> source(kStride * kRows);
                for (std::size_t i = 0; i < source.size(); ++i)
                    source[i] =
                        MakeColor(static_cast<std::uint8_t>(i * 7), static_cast<std::uint8_t>(i * 13),
                                  static_cast<std::uint8_t>(i * 29), static_cast<std::uint8_t>(i * 3));
                const TColor tint = MakeColor(200, 100, 50, 128);
                const TBlendRows rows{frame.data(), kStride, source.data(), kStride, width, kRows};
                if (way == 0) BlendRows(rows, kind);
                if (way == 1) BlendRowsTinted(rows, kind, tint, true);
                if (way == 2) BlendRowsColor(rows, kind, tint);
                for (int y = 0; y <= kRows; ++y)
                    for (int x = 0; x < kStride; ++x) {
                        const TColor got = frame[static_cast<std::size_t>(y * kStride + x)];
                        if (y == kRows || x >= width) {
                            ASSERT_EQ(got, kGuard)
                                << "width " << width << " way " << way << " at " << x << "," << y;
                            continue;
                        }
                        TColor expected = kGuard;
                        const TColor s = source[static_cast<std::size_t>(y * kStride + x)];
                        if (way == 0) BlendRows({&expected, 0, &s, 0, 1, 1}, kind);
                        if (way == 1) BlendRowsTinted({&expected, 0, &s, 0, 1, 1}, kind, tint, true);
                        if (way == 2) BlendRowsColor({&expected, 0, nullptr, 0, 1, 1}, kind, tint);
                        ASSERT_EQ(got, expected)
                            << "width " << width << " way " << way << " at " << x << "," << y;
                    }
            }
}

TEST_P(RasterBlend, AlphaBlendMatchesTheRoundedFormulaOnEveryChannel) {
    // Red and blue share one multiply in the alpha blend; each must still round on its own.
    for (std::uint32_t a = 0; a < 256; a += 15)
        for (std::uint32_t s = 0; s < 256; s += 17)
            for (std::uint32_t d = 0; d < 256; d += 51) {
                TColor dst = MakeColor(static_cast<std::uint8_t>(d), static_cast<std::uint8_t>(255 - d),
                                       static_cast<std::uint8_t>(d / 2), 255);
                const TColor src =
                    MakeColor(static_cast<std::uint8_t>(s), static_cast<std::uint8_t>(s / 3),
                              static_cast<std::uint8_t>(255 - s), static_cast<std::uint8_t>(a));
                const TColor before = dst;
                BlendRow(&dst, &src, 1, TBlendKind::Alpha);
                for (const int shift : {0, 8, 16}) {
                    const std::uint32_t sc = (src >> shift) & 0xFF, dc = (before >> shift) & 0xFF;
                    const std::uint32_t exact = (2 * (sc * a + dc * (255 - a)) + 255) / 510;
                    ASSERT_EQ((dst >> shift) & 0xFF, exact) << "a " << a << " s " << sc << " d " << dc;
                }
                ASSERT_EQ(AlphaOf(dst), 255);
            }
}

// Every channel value against every alpha, in rows of every tail length: each vector width gives
// the plain width's pixels and leaves the pixels past a row alone.
TEST_P(RasterBlendKernels, EveryWidthBlendsAsThePlainWidth) {
    std::vector<TColor> source;
    for (std::uint32_t a = 0; a < 256; ++a)
        for (std::uint32_t c = 0; c < 256; c += 3)
            source.push_back(MakeColor(static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(255 - c),
                                       static_cast<std::uint8_t>(c * 7), static_cast<std::uint8_t>(a)));
    std::vector<TColor> target(source.size());
    for (std::size_t i = 0; i < target.size(); ++i) target[i] = static_cast<TColor>(i * 2654435761u);
    for (const int width : {1, 7, 8, 9, 15, 16, 17, 31, 33, 107}) {
        const int height = static_cast<int>(source.size()) / (width + 3) - 1;
        const auto rows = [&](std::vector<TColor>& frame) {
            return TBlendRows{frame.data(), width + 3, source.data(), width + 3, width, height};
        };
        std::vector<TColor> expected = target;
        std::vector<TColor> got = target;
        zentest::AtPlainWidth([&] { BlendRows(rows(expected), TBlendKind::Alpha); });
        BlendRows(rows(got), TBlendKind::Alpha);
        ASSERT_TRUE(got == expected) << "width " << width;
        // Each pixel tinted by a colour of its own.
        for (const bool alphaToo : {false, true}) {
            expected = target;
            got = target;
            const int n = width * height;
            zentest::AtPlainWidth([&] { ModulateRowVarying(expected.data(), source.data(), n, alphaToo); });
            ModulateRowVarying(got.data(), source.data(), n, alphaToo);
            ASSERT_TRUE(got == expected) << "width " << width << ", modulated, alpha too " << alphaToo;
        }
        // The floor's copy and the shadows' multiply.
        for (const TBlendKind kind : {TBlendKind::Replace, TBlendKind::Multiply, TBlendKind::Add}) {
            expected = target;
            got = target;
            zentest::AtPlainWidth([&] { BlendRows(rows(expected), kind); });
            BlendRows(rows(got), kind);
            ASSERT_TRUE(got == expected) << "width " << width << ", kind " << static_cast<int>(kind);
        }
        // The tinted blends of the lights (colour-add) and of the text (alpha).
        for (const TBlendKind kind : {TBlendKind::ColorAdd, TBlendKind::Alpha, TBlendKind::Add})
            for (const TColor tint : {0xFF40A0FFu, 0x80FFFFFFu, 0x00FFFFFFu, 0xFF000000u, 0xC0123456u})
                for (const bool alphaToo : {false, true}) {
                    expected = target;
                    got = target;
                    zentest::AtPlainWidth([&] { BlendRowsTinted(rows(expected), kind, tint, alphaToo); });
                    BlendRowsTinted(rows(got), kind, tint, alphaToo);
                    ASSERT_TRUE(got == expected)
                        << "width " << width << ", kind " << static_cast<int>(kind) << ", tint " << std::hex
                        << tint << ", alpha too " << alphaToo;
                }
        // One colour over the rows: the night's shade and the boxes' (alpha), with alphas whose
        // roundings fall on every side.
        for (const TBlendKind kind : {TBlendKind::Alpha, TBlendKind::Replace, TBlendKind::Multiply})
            for (const std::uint32_t alpha : {0u, 1u, 2u, 37u, 64u, 99u, 127u, 128u, 129u, 200u, 254u, 255u})
                for (const TColor rgb : {0x00000000u, 0x00FFFFFFu, 0x00123456u, 0x00FF0080u}) {
                    const TColor color = rgb | alpha << 24;
                    expected = target;
                    got = target;
                    zentest::AtPlainWidth([&] { BlendRowsColor(rows(expected), kind, color); });
                    BlendRowsColor(rows(got), kind, color);
                    ASSERT_TRUE(got == expected) << "width " << width << ", kind " << static_cast<int>(kind)
                                                 << ", colour " << std::hex << color;
                }
    }
}

} // namespace
} // namespace plat
