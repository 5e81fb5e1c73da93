#include "platform/render/RasterSample.h"

#include "platform/render/RasterBlend.h"
#include "tests/support/VectorWidths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace plat {
namespace {

// The sampling calls, as one.
enum class TSampleOp { Nearest, Bilinear, NearestBlend, BilinearBlend };

void Sample(TSampleOp op, const TTexture& texture, const TSpanCoords& coords, int n, TColor* out) {
    switch (op) {
    case TSampleOp::Nearest:
        return SampleNearest(texture, coords, n, out);
    case TSampleOp::Bilinear:
        return SampleBilinear(texture, coords, n, out);
    case TSampleOp::NearestBlend:
        return SampleAlphaBlend(texture, coords, n, false, out);
    case TSampleOp::BilinearBlend:
        return SampleAlphaBlend(texture, coords, n, true, out);
    }
}

// Cases at every width, and cases that hold a vector width against the plain one.
class RasterSample : public zentest::TAtEachWidth {};
class RasterSampleKernels : public zentest::TAtEachWidth {};
ZEN_AT_EACH_WIDTH(RasterSample);
ZEN_AT_EACH_VECTOR_WIDTH(RasterSampleKernels);

// Each vector width must give the plain width's pixels bit for bit, whatever the pattern's
// size, the coordinates (off either edge, stepping either way, turned) and the span's length;
// and a blending kernel must leave the pixels past the span alone.
TEST_P(RasterSampleKernels, EveryWidthGivesThePlainPixels) {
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
                zentest::AtPlainWidth([&] { Sample(op, texture, coords, n, expected.data()); });
                Sample(op, texture, coords, n, got.data());
                const bool blend = op == TSampleOp::NearestBlend || op == TSampleOp::BilinearBlend;
                const auto shown = static_cast<std::ptrdiff_t>(blend ? target.size() : n);
                ASSERT_TRUE(std::equal(got.begin(), got.begin() + shown, expected.begin()))
                    << "op " << static_cast<int>(op) << ", n " << n << ", u " << coords.U << " v " << coords.V
                    << " du " << coords.DU << " dv " << coords.DV;
                if (blend) {
                    ASSERT_TRUE(std::equal(got.begin() + n, got.end(), target.begin() + n));
                }
            }
        }
    }
}

// One span drawn alone, as the spans were drawn one call each: sampled at the plain width in
// chunks of at most 256, then blended (tinted) by alpha.
void DrawAloneAtThisWidth(const TSpanBatch& b, const TSampleSpan& s, TColor* dst) {
    TSpanCoords c{s.U, s.V, b.DU, b.DV};
    for (int done = 0; done < s.N; done += 256) {
        const int m = std::min(256, s.N - done);
        std::vector<TColor> samples(256);
        if (b.Tinted) {
            Sample(b.Bilinear ? TSampleOp::Bilinear : TSampleOp::Nearest, b.Texture, c, m, samples.data());
            BlendRowsTinted({dst + done, 0, samples.data(), 0, m, 1}, TBlendKind::Alpha, b.Tint, b.AlphaToo);
        } else {
            Sample(b.Bilinear ? TSampleOp::BilinearBlend : TSampleOp::NearestBlend, b.Texture, c, m,
                   dst + done);
        }
        c.U += c.DU * m;
        c.V += c.DV * m;
    }
}

void DrawAlone(const TSpanBatch& b, const TSampleSpan& s, TColor* dst) {
    zentest::AtPlainWidth([&] { DrawAloneAtThisWidth(b, s, dst); });
}

// A primitive's spans in one call, at every width, give each span's pixels drawn alone: long spans past a
// chunk, far coordinates (the 64-bit path), patterns too small for the pair taps, tinted or not, the tint's
// alpha taken or not; and the pixels between the spans stay as they were.
TEST_P(RasterSample, ABatchOfSpansGivesEachSpanDrawnAlone) {
    struct Case {
        const char* Name;
        int Width, Height;
        bool Bilinear, Tinted, AlphaToo;
        double Reach;
    };
    const Case cases[] = {
        {"sprite bilinear", 64, 64, true, false, false, 150},
        {"sprite nearest", 64, 64, false, false, false, 150},
        {"tinted", 64, 64, true, true, false, 150},
        {"tinted with alpha", 64, 64, true, true, true, 150},
        {"tinted nearest", 64, 64, false, true, true, 150},
        {"one row", 5, 1, true, true, false, 20},
        {"far off", 64, 64, true, true, false, 40000},
        {"far off nearest", 64, 64, false, false, false, 40000},
    };
    std::mt19937 random(29);
    const auto fixed = [&](double from, double to) {
        return static_cast<std::int64_t>(std::uniform_real_distribution<double>(from, to)(random) *
                                         kFixedOne);
    };
    constexpr int kRow = 1024;
    constexpr int kRows = 12;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<TColor> texels(static_cast<std::size_t>(c.Width * c.Height));
        for (std::size_t i = 0; i < texels.size(); ++i)
            texels[i] = i % 3 == 0 ? random() : (random() & 0x00FFFFFFu) | (i % 3 == 1 ? 0xFF000000u : 0u);
        for (int trial = 0; trial < 40; ++trial) {
            std::vector<TColor> frame(static_cast<std::size_t>(kRow * kRows));
            for (TColor& t : frame) t = random();
            std::vector<TSampleSpan> spans;
            for (int row = 0; row < kRows; ++row) {
                const int n = 1 + static_cast<int>(random() % 800);
                spans.push_back({frame.data() + row * kRow + random() % (kRow - n), fixed(-c.Reach, c.Reach),
                                 fixed(-c.Reach, c.Reach), n});
            }
            TSpanBatch batch;
            batch.Texture = {texels.data(), c.Width, c.Height};
            batch.DU = fixed(-3, 3);
            batch.DV = trial % 4 == 0 ? 0 : fixed(-3, 3);
            batch.Bilinear = c.Bilinear;
            batch.Tinted = c.Tinted;
            batch.Tint = static_cast<TColor>(random());
            batch.AlphaToo = c.AlphaToo;
            batch.Spans = spans.data();
            batch.Count = static_cast<int>(spans.size());
            std::vector<TColor> expected = frame;
            for (const TSampleSpan& s : spans) DrawAlone(batch, s, expected.data() + (s.Dst - frame.data()));
            SampleBlendSpans(batch);
            ASSERT_EQ(frame, expected) << "trial " << trial;
        }
    }
}

// Nearest-sampled spans whose every sample lies in the pattern, up to its first and last column
// and row, and spans one 16.16 unit past those edges at one end: one call each, through every
// width, gives the span drawn alone. The pattern sits between guard texels of another colour,
// so a sample read one texel off the pattern shows; every texel has some alpha, so every read shows.
TEST_P(RasterSample, NearestSpansUpToThePatternsEdgesGiveEachSpanDrawnAlone) {
    constexpr int kWidth = 37;
    constexpr int kHeight = 23;
    constexpr std::int64_t one = kFixedOne;
    constexpr std::int64_t lastU = kWidth * one - 1; // the last sample on the last column
    constexpr std::int64_t lastV = kHeight * one - 1;
    struct Case {
        const char* Name;
        std::int64_t U, V; // the sample of the span's first pixel, or of its last when FromLast
        std::int64_t DU, DV;
        int N;
        bool FromLast;
    };
    const Case cases[] = {
        {"across the middle", 5 * one + 20000, 3 * one + 45000, 40000, 17000, 40, false},
        {"first sample on the first column", 0, 10 * one, 50000, 3000, 33, false},
        {"last sample on the last column", lastU, 12 * one + 100, 70000, -9000, 17, true},
        {"first sample on the first row", 20 * one, 0, -30000, 40000, 16, false},
        {"last sample on the last row", 30 * one, lastV, -20000, 60000, 20, true},
        {"from the last texel back to the first", lastU, lastV, -101034, -62805, 25, false},
        {"one pixel on the last texel", lastU, lastV, one, one, 1, false},
        {"standing on the top right texel", 36 * one, 0, 0, 0, 50, false},
        {"longer than a chunk, on the last row", 0, 22 * one + 5, 8000, 0, 300, false},
        {"first sample one unit before the first column", -1, 10 * one, 50000, 3000, 33, false},
        {"last sample one unit past the last column", lastU + 1, 12 * one + 100, 70000, -9000, 17, true},
        {"first sample one unit above the first row", 20 * one, -1, -30000, 40000, 16, false},
        {"last sample one unit past the last row", 30 * one, lastV + 1, -20000, 60000, 20, true},
        {"first sample one unit past the last column", lastU + 1, 12 * one + 100, -70000, 9000, 17, false},
        {"last sample one unit before the first column", -1, 10 * one, -50000, 3000, 33, true},
        {"first sample one unit past the last row", 30 * one, lastV + 1, 20000, -60000, 20, false},
        {"last sample one unit above the first row", 20 * one, -1, 30000, -40000, 16, true},
    };
    constexpr std::size_t kGuard = 2 * kWidth;
    std::mt19937 random(31);
    std::vector<TColor> texels(kWidth * kHeight + 2 * kGuard, 0xFF00FF00u);
    for (std::size_t i = kGuard; i < kGuard + kWidth * kHeight; ++i) texels[i] = random() | 0x10000000u;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        for (const bool tinted : {false, true}) {
            std::vector<TColor> frame(512);
            for (TColor& t : frame) t = random();
            const std::int64_t back = c.FromLast ? c.N - 1 : 0;
            const TSampleSpan span{frame.data() + 9, c.U - c.DU * back, c.V - c.DV * back, c.N};
            TSpanBatch batch;
            batch.Texture = {texels.data() + kGuard, kWidth, kHeight};
            batch.DU = c.DU;
            batch.DV = c.DV;
            batch.Tinted = tinted;
            batch.Tint = 0xC080A0E0u;
            batch.AlphaToo = true;
            batch.Spans = &span;
            batch.Count = 1;
            std::vector<TColor> expected = frame;
            DrawAlone(batch, span, expected.data() + 9);
            SampleBlendSpans(batch);
            ASSERT_EQ(frame, expected) << (tinted ? "tinted" : "untinted");
        }
    }
}

// Bilinear spans that run along the pattern's rows (a rect's, scaled or not), at steps from
// standing still to past two texels a pixel, from before the first column to past the last and
// on rows from above the first to below the last: one call each, at each vector width, sampled
// alone or blended in a batch, tinted or not, gives the plain width's pixels. The pattern sits between
// guard texels of another colour, so a texel read off its row shows.
TEST_P(RasterSampleKernels, BilinearSpansAlongTheRowsGiveThePlainPixels) {
    constexpr int kWidth = 37;
    constexpr int kHeight = 23;
    constexpr std::int64_t one = kFixedOne;
    constexpr std::int64_t half = one / 2;
    struct Case {
        const char* Name;
        std::int64_t U, V;
        int N;
    };
    const Case cases[] = {
        {"on texel centres", 3 * one + half, 5 * one + half, 30},
        {"between texels", 2 * one + 20000, 9 * one + 7000, 33},
        {"from before the first column", -5 * one + 123, 11 * one + 40000, 60},
        {"up to the last column", 20 * one + 9000, 2 * one + half, 17},
        {"past the last column", 30 * one + 61000, 4 * one + 100, 45},
        {"above the first row", 4 * one, -3 * one + 5000, 40},
        {"on the last row", one + 300, (kHeight - 1) * one + half, 16},
        {"below the last row", 6 * one + 777, (kHeight + 2) * one, 15},
        {"one pixel", 10 * one + 1, 10 * one + 1, 1},
        {"longer than a chunk", -one, 7 * one + 31000, 300},
    };
    // Still, upscaled, unscaled, the zoomed-out view's, and around two texels a pixel.
    const std::int64_t steps[] = {0, 40000, one, 79536, 126702, 126703, 2 * one, 140000};
    constexpr std::size_t kGuard = 2 * kWidth;
    std::mt19937 random(37);
    std::vector<TColor> texels(kWidth * kHeight + 2 * kGuard, 0xFF00FF00u);
    for (std::size_t i = kGuard; i < kGuard + kWidth * kHeight; ++i) texels[i] = random() | 0x10000000u;
    // Clear and opaque runs, as a sprite's rim has.
    for (std::size_t i = kGuard; i < kGuard + kWidth * kHeight; i += 7) texels[i] &= 0x00FFFFFFu;
    const TTexture texture{texels.data() + kGuard, kWidth, kHeight};
    for (const Case& c : cases) {
        for (const std::int64_t du : steps) {
            SCOPED_TRACE(std::string(c.Name) + ", step " + std::to_string(du));
            std::vector<TColor> frame(512);
            for (TColor& t : frame) t = random();
            const TSpanCoords coords{c.U, c.V, du, 0};
            if (c.N <= 256) {
                for (const TSampleOp op : {TSampleOp::Bilinear, TSampleOp::BilinearBlend}) {
                    std::vector<TColor> expected = frame;
                    std::vector<TColor> got = frame;
                    zentest::AtPlainWidth([&] { Sample(op, texture, coords, c.N, expected.data() + 9); });
                    Sample(op, texture, coords, c.N, got.data() + 9);
                    const std::size_t shown = op == TSampleOp::Bilinear ? 9 + c.N : got.size();
                    ASSERT_TRUE(std::equal(got.begin(), got.begin() + shown, expected.begin()))
                        << "op " << static_cast<int>(op);
                }
            }
            for (const bool tinted : {false, true}) {
                const TSampleSpan span{frame.data() + 9, c.U, c.V, c.N};
                TSpanBatch batch;
                batch.Texture = texture;
                batch.DU = du;
                batch.Bilinear = true;
                batch.Tinted = tinted;
                batch.Tint = 0xC080A0E0u;
                batch.Spans = &span;
                batch.Count = 1;
                std::vector<TColor> target = frame;
                std::vector<TColor> expected = frame;
                DrawAlone(batch, span, expected.data() + 9);
                SampleBlendSpans(batch);
                ASSERT_EQ(frame, expected) << (tinted ? "tinted" : "untinted");
                frame = target;
            }
        }
    }
}

} // namespace
} // namespace plat
