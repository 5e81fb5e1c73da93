/*
 * Pins down the software renderer pixel by pixel against a headless backend, which records what is
 * presented in place of a window. Tests draw into a frame of 800 × 600 and compare single pixels,
 * or the set of pixels that changed, with values worked out by hand or by a plain reference
 * calculation. The first fixture gives each test a new renderer and an opaque black frame; the
 * image tests at the end build their own renderers. Calls outside a begun scene draw at once,
 * while those inside wait in the frame, and later tests compare the two paths.
 */
#include "platform/render/PowerDraw.h"

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/render/AGFImage.h"
#include "platform/render/RasterBlend.h"
#include "tests/support/VectorWidths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <utility>

namespace plat {
namespace {

// The ends of the int range go into rects, lines, circles, pattern numbers and gamma settings
// below, where a difference such as kIntMax − kIntMin no longer fits an int.
constexpr int kIntMin = std::numeric_limits<int>::min();
constexpr int kIntMax = std::numeric_limits<int>::max();
// Colours are laid out as alpha, blue, green, red from the top byte down, so 0xFF0000C8 is an
// opaque red of 200. This black is also what the frame holds after Clear(0), because clearing
// forces alpha to 255.
constexpr TColor kBlack = 0xFF000000u;
constexpr TColor kWhite = 0xFFFFFFFFu;

// Texels go in row by row and pattern after pattern, w × h × count of them.
TAGFImage MakeImage(int w, int h, int count, std::vector<TColor> texels) {
    TAGFImage image;
    image.Assign(w, h, count, std::move(texels));
    return image;
}

// Texels numbered so every one is distinct and opaque: red = x, green = y, blue = pattern.
TAGFImage NumberedImage(int w, int h, int count = 1) {
    // The sums must stay within a byte to remain distinct; the largest image made here is 100 ×
    // 100, whose last texel has red 109 and green 119.
    std::vector<TColor> texels;
    for (int p = 0; p < count; ++p)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) texels.push_back(MakeColor(10 + x, 20 + y, 30 + p, 255));
    return MakeImage(w, h, count, texels);
}

// Renderer and backend live inside the fixture, so each test starts from default settings, and one
// that changes Antialias or the gamma need not put it back.
class PowerDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetBackend(&headless);
        draw.Clear(0);
    }
    // Runs before the members are destroyed, so no pointer to headless stays installed once it is
    // gone.
    void TearDown() override { SetBackend(nullptr); }

    TColor At(int x, int y) const { return draw.BackBuffer().At(x, y); }
    // Pixels that differ from `background`, as (x, y) pairs.
    std::set<std::pair<int, int>> Changed(TColor background = kBlack) const {
        // Collecting coordinates instead of a count lets a test compare exact shapes. A pixel
        // drawn in the background colour itself does not appear, so a test has to pick colours
        // that differ from it.
        std::set<std::pair<int, int>> changed;
        const TFramebuffer& frame = draw.BackBuffer();
        for (int y = 0; y < frame.Height; ++y)
            for (int x = 0; x < frame.Width; ++x)
                if (frame.At(x, y) != background) changed.insert({x, y});
        return changed;
    }
    bool FrameIs(TColor color) const { return Changed(color).empty(); }

    // Declared before draw, so it is built first and destroyed last.
    THeadlessBackend headless;
    TPowerDraw draw;
};
// Every case at every width.
class PowerDrawAtEachWidth : public zentest::TEachWidthOf<PowerDrawTest> {};
ZEN_AT_EACH_WIDTH(PowerDrawAtEachWidth);

// ---- effect codes ----

constexpr TColor kTarget = MakeColor(100, 150, 40, 255);

// One row of an effect table: Expected is the whole pixel, alpha included, left after one draw of
// that effect over kTarget.
struct EffectCase {
    const char* Name;
    int Effect;
    TColor Expected;
};

TEST_P(PowerDrawAtEachWidth, UntexturedEffectsTakeAlphaFromTheVertexWhetherOddOrEven) {
    // The rows can be worked out by hand from this source over kTarget. In red, effect 4 gives
    // (120·102 + 100·153) / 255 = 108 = 0x6C, effect 2 gives 120 + 100 = 220 = 0xDC, and effect 20
    // gives 100·102 / 255 = 40 = 0x28. Blue under effect 2 would be 290 and stops at 255.
    const TColor source = MakeColor(120, 60, 250, 102);
    const EffectCase cases[] = {
        {"0 replace", 0, 0xFFFA3C78},
        {"1 as 0", 1, 0xFFFA3C78},
        {"2 one/one", 2, 0xFFFFD2DC},
        {"3 as 2", 3, 0xFFFFD2DC},
        {"4 alpha", 4, 0xFF7C726C},
        {"5 as 4", 5, 0xFF7C726C},
        {"6 alpha/one", 6, 0xFF8CAE94},
        {"7 as 6", 7, 0xFF8CAE94},
        {"8 colour/inv", 8, 0xFFF6816D},
        {"10 colour/one", 10, 0xFFFFA49C},
        {"16 zero/colour", 16, 0xFF27232F},
        {"20 zero/alpha", 20, 0xFF103C28},
        {"32 zero/inv colour", 32, 0xFF017335},
        {"36 zero/inv alpha", 36, 0xFF185A3C},
        {"37 as 36", 37, 0xFF185A3C},
        {"unknown 12 as 0", 12, 0xFFFA3C78},
        {"unknown 64 as 0", 64, 0xFFFA3C78},
        {"unknown 99 as 0", 99, 0xFFFA3C78},
        {"negative as 0", -3, 0xFFFA3C78},
    };
    for (const EffectCase& c : cases) {
        // Effects read the pixel beneath, so the target is laid down afresh or the rows would
        // build on each other.
        draw.Clear(kTarget);
        draw.FillRect(Bounds(5, 5, 1, 1), source, c.Effect);
        EXPECT_EQ(At(5, 5), c.Expected) << c.Name;
        EXPECT_EQ(At(6, 5), kTarget) << c.Name << ": only the rect is drawn";
    }
}

// Each row is drawn as a rect and as an unturned quad, in both sampling modes. A single texel over
// a single pixel leaves no neighbours to mix, so the results must agree exactly.
TEST_P(PowerDrawAtEachWidth, TexturedEffectsMultiplyTexelAlphaByVertexAlphaOnlyForOddCodes) {
    // Texel (200, 100, 250) α 204 tinted by (255, 128, 64) α 128: colour (200, 50, 63),
    // alpha 204 for even codes and 102 for odd ones.
    const TAGFImage image = MakeImage(1, 1, 1, {MakeColor(200, 100, 250, 204)});
    // Red under effect 4 uses alpha 204: (200·204 + 100·51) / 255 = 180 = 0xB4. Effect 5 uses
    // 204·128 / 255 = 102 instead: (200·102 + 100·153) / 255 = 140 = 0x8C. Pairs whose factors
    // leave alpha out, such as 2 and 3 or 16 and 17, come out equal.
    const TColor tint = MakeColor(255, 128, 64, 128);
    const EffectCase cases[] = {
        {"0", 0, 0xFF3F32C8},   {"1", 1, 0xFF3F32C8},   {"2", 2, 0xFF67C8FF},   {"3", 3, 0xFF67C8FF},
        {"4", 4, 0xFF3A46B4},   {"5", 5, 0xFF316E8C},   {"6", 6, 0xFF5ABEFF},   {"7", 7, 0xFF41AAB4},
        {"8", 8, 0xFF2E83B3},   {"9", 9, 0xFF2E83B3},   {"10", 10, 0xFF38A0FF}, {"11", 11, 0xFF38A0FF},
        {"16", 16, 0xFF0A1D4E}, {"17", 17, 0xFF0A1D4E}, {"20", 20, 0xFF207850}, {"21", 21, 0xFF103C28},
        {"32", 32, 0xFF1E7916}, {"33", 33, 0xFF1E7916}, {"36", 36, 0xFF081E14}, {"37", 37, 0xFF185A3C},
    };
    for (const bool antialias : {true, false}) {
        draw.Antialias = antialias;
        for (const EffectCase& c : cases) {
            draw.Clear(kTarget);
            draw.RenderImageColor(&image, Bounds(7, 3, 1, 1), 0, tint, c.Effect);
            EXPECT_EQ(At(7, 3), c.Expected) << "effect " << c.Name << " antialias " << antialias;
            draw.Clear(kTarget);
            draw.TextureMap(&image, RotatedQuad(1, 1, 0, 0, 7, 3, 0), Color4(tint), 0, c.Effect);
            EXPECT_EQ(At(7, 3), c.Expected) << "quad, effect " << c.Name << " antialias " << antialias;
        }
    }
}

TEST_P(PowerDrawAtEachWidth, AlphaOfTheTintCountsOnlyForOddCodes) {
    // The game tints sprites $0FFFFFFF with effect 4 and expects them fully shown; an alpha
    // image drawn with alpha 0 (effect 5) must vanish.
    const TAGFImage image = MakeImage(1, 1, 1, {MakeColor(9, 99, 199, 255)});
    draw.Clear(kWhite);
    draw.RenderImageColor(&image, Bounds(0, 0, 1, 1), 0, 0x0FFFFFFF, 4);
    EXPECT_EQ(At(0, 0), MakeColor(9, 99, 199, 255));
    draw.RenderImageColor(&image, Bounds(1, 0, 1, 1), 0, 0x00FFFFFF, 5);
    EXPECT_EQ(At(1, 0), kWhite);
    // The texel is multiplied by colour 0 but keeps its own alpha of 255, so black replaces the
    // white fully; the tint's alpha of 0 does not hide it.
    draw.RenderImageColor(&image, Bounds(2, 0, 1, 1), 0, 0x00000000, 4);
    EXPECT_EQ(At(2, 0), kBlack) << "colour 0 gives black";
}

TEST_P(PowerDrawAtEachWidth, ClearKeepsTheFrameOpaque) {
    draw.Clear(0x0FFFFFFF);
    EXPECT_TRUE(FrameIs(kWhite));
    // Effect 36 scales the frame by the inverse of the source alpha. The alpha of 0 given here
    // would show at once if it were written into the frame.
    draw.FillRect(Bounds(0, 0, 4, 4), 0x00123456, 36);
    EXPECT_EQ(AlphaOf(At(1, 1)), 255) << "no effect lowers the frame's alpha";
}

// ---- patterns and sampling ----

TEST_P(PowerDrawAtEachWidth, PatternNumbersAreClampedToTheImage) {
    // Blue is 30 plus the pattern number, so one channel tells which pattern was drawn: asking for
    // 1000 out of three must give 32.
    const TAGFImage image = NumberedImage(1, 1, 3);
    const struct {
        const char* Name;
        int Pattern;
        int Drawn;
    } cases[] = {{"negative", -5, 0}, {"first", 0, 0},       {"middle", 1, 1},      {"last", 2, 2},
                 {"one past", 3, 2},  {"far past", 1000, 2}, {"lowest", kIntMin, 0}};
    for (const auto& c : cases) {
        draw.RenderImage(&image, Bounds(0, 0, 1, 1), c.Pattern, 0);
        EXPECT_EQ(BlueOf(At(0, 0)), 30 + c.Drawn) << c.Name;
        draw.TextureMap(&image, RotatedQuad(1, 1, 0, 0, 1, 0, 0), Color4(kWhite), c.Pattern, 0);
        EXPECT_EQ(BlueOf(At(1, 0)), 30 + c.Drawn) << c.Name << " (quad)";
    }
}

TEST_P(PowerDrawAtEachWidth, AtZoomOneEveryTexelLandsOnItsPixelInBothSamplingModes) {
    const TAGFImage image = NumberedImage(5, 4);
    for (const bool antialias : {true, false}) {
        draw.Antialias = antialias;
        draw.Clear(0);
        draw.RenderImage(&image, Bounds(10, 20, 5, 4), 0, 0);
        // Pivot (2, 2) placed at (102, 202) puts the quad's top left corner at (100, 200). Rect
        // and quad cover 5 × 4 pixels each, which makes the 40 changed pixels counted below.
        draw.TextureMap(&image, RotatedQuad(5, 4, 2, 2, 102, 202, 0), Color4(kWhite), 0, 0);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 5; ++x) {
                EXPECT_EQ(At(10 + x, 20 + y), MakeColor(10 + x, 20 + y, 30, 255)) << x << "," << y;
                EXPECT_EQ(At(100 + x, 200 + y), MakeColor(10 + x, 20 + y, 30, 255)) << x << "," << y;
            }
        EXPECT_EQ(Changed().size(), 40u) << "a rect covers [Left, Right) × [Top, Bottom)";
    }
}

TEST_P(PowerDrawAtEachWidth, ScaledPatternsAreFilteredOnlyWhenAntialiased) {
    const TAGFImage image = MakeImage(2, 1, 1, {MakeColor(0, 0, 0, 255), MakeColor(200, 200, 200, 255)});
    draw.Antialias = false;
    draw.RenderImage(&image, Bounds(0, 0, 4, 1), 0, 0);
    EXPECT_EQ(RedOf(At(0, 0)), 0);
    EXPECT_EQ(RedOf(At(1, 0)), 0);
    EXPECT_EQ(RedOf(At(2, 0)), 200);
    EXPECT_EQ(RedOf(At(3, 0)), 200);
    draw.Antialias = true;
    draw.RenderImage(&image, Bounds(0, 1, 4, 1), 0, 0);
    // Pixel centres fall at texel coordinates 0.25, 0.75, 1.25, 1.75; the edges clamp.
    EXPECT_EQ(RedOf(At(0, 1)), 0);
    // Centre 0.75 lies a quarter of the way from the first texel's centre at 0.5 to the second's
    // at 1.5, so red is 200 · 0.25 = 50. Centre 1.25 lies three quarters along and gives 150.
    EXPECT_EQ(RedOf(At(1, 1)), 50);
    EXPECT_EQ(RedOf(At(2, 1)), 150);
    EXPECT_EQ(RedOf(At(3, 1)), 200);
}

// A plain bilinear filter with clamped edges, in doubles, for comparison. The renderer's 8-bit
// weights and truncating mixes may fall a few levels short of it, never more.
double ReferenceBilinear(const TAGFImage& image, double u, double v, int shift) {
    const int w = image.PatternWidth(), h = image.PatternHeight();
    const TColor* texels = image.PatternTexels(0);
    // Coordinates past the edge repeat the edge texel. The shift picks one channel: 0 red, 8
    // green, 16 blue.
    const auto at = [&](int x, int y) {
        return static_cast<double>((texels[std::clamp(y, 0, h - 1) * w + std::clamp(x, 0, w - 1)] >> shift) &
                                   0xFF);
    };
    // Texel centres sit at half coordinates, so half a texel comes off first. The next step needs
    // floor rather than a cast: u = 0.25 gives x = −0.25, x0 = −1 and fx = 0.75, where a cast
    // would give x0 = 0 and a negative weight.
    const double x = u - 0.5, y = v - 0.5;
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const double fx = x - x0, fy = y - y0;
    const double top = at(x0, y0) * (1 - fx) + at(x0 + 1, y0) * fx;
    const double bottom = at(x0, y0 + 1) * (1 - fx) + at(x0 + 1, y0 + 1) * fx;
    return top * (1 - fy) + bottom * fy;
}

TEST_P(PowerDrawAtEachWidth, BilinearSamplesFollowAPlainFilterUpToTheClampedEdges) {
    const TAGFImage image =
        MakeImage(3, 2, 1,
                  {MakeColor(0, 250, 10, 255), MakeColor(120, 0, 90, 255), MakeColor(250, 60, 0, 255),
                   MakeColor(40, 200, 250, 255), MakeColor(200, 100, 30, 255), MakeColor(10, 10, 160, 255)});
    const struct {
        const char* Name;
        TRect Dest;
    } cases[] = {{"stretched", Bounds(0, 0, 9, 5)},
                 {"odd stretch", Bounds(20, 30, 13, 7)},
                 {"shrunk", Bounds(50, 50, 2, 1)}};
    for (const auto& c : cases) {
        // Antialias stays at its default, which must be the filtered mode for this comparison to
        // hold.
        draw.RenderImage(&image, c.Dest, 0, 0);
        const double w = c.Dest.Right - c.Dest.Left, h = c.Dest.Bottom - c.Dest.Top;
        for (int y = c.Dest.Top; y < c.Dest.Bottom; ++y)
            for (int x = c.Dest.Left; x < c.Dest.Right; ++x) {
                // Carries the pixel centre back into the image of 3 × 2 texels. In the shrunk case
                // the first pixel lands on u = 0.5 · 3 / 2 = 0.75 and v = 0.5 · 2 / 1 = 1, halfway
                // between the two rows.
                const double u = (x + 0.5 - c.Dest.Left) * 3 / w, v = (y + 0.5 - c.Dest.Top) * 2 / h;
                for (const int shift : {0, 8, 16})
                    EXPECT_NEAR((At(x, y) >> shift) & 0xFF, ReferenceBilinear(image, u, v, shift), 4.0)
                        << c.Name << " pixel " << x << "," << y << " channel " << shift / 8;
            }
    }
}

// Every texel different, and alpha varied so that blends show a wrong sample.
TAGFImage VariedImage(int w, int h, std::uint32_t seed) {
    std::vector<TColor> texels;
    std::uint32_t state = seed;
    for (int i = 0; i < w * h; ++i) {
        // A linear congruential step that wraps at 32 bits. Its increment is odd and its
        // multiplier leaves 1 when divided by 4, which gives the full period of 2^32, so no texel
        // repeats within an image. The same seed rebuilds the same image.
        state = state * 1664525u + 1013904223u;
        texels.push_back(state);
    }
    return MakeImage(w, h, 1, texels);
}

// The floor's tiles: a grid of one pattern at one drawn size, cut by every screen edge.
void DrawTileGrid(TPowerDraw& draw, const TAGFImage& image, int size, int effect, bool cached) {
    // Starting above and left of the frame leaves the first row and column partly hidden: for size
    // 40 the first tile begins at (−27, −13). The size must be positive, or the loops would not
    // advance.
    for (int top = -size / 3; top < 600; top += size)
        for (int left = -size / 2 - 7; left < 800; left += size) {
            const TRect box{left, top, left + size, top + size};
            if (cached)
                draw.RenderTile(&image, box, 0, effect);
            else
                draw.RenderImage(&image, box, 0, effect);
        }
}

TEST_P(PowerDrawAtEachWidth, CachedTilesAreThePixelsOfTheSampler) {
    // Opaque bands, as a floor has, beside see-through ones: blending the opaque ones is a copy.
    std::vector<TColor> texels = VariedImage(130, 130, 7).Texels();
    // Rows 0–29, 50–79 and 100–129 become opaque; the rows between keep their varied alpha.
    for (std::size_t i = 0; i < texels.size(); ++i)
        if (i / 130 % 50 < 30) texels[i] |= kBlack;
    TAGFImage image = MakeImage(130, 130, 1, texels);
    const std::vector<TColor> background = [] {
        std::vector<TColor> pixels(800 * 600);
        for (std::size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = static_cast<TColor>(i * 2654435761u) | kBlack;
        return pixels;
    }();
    // Both paths start from the same varied background, and the result is returned as a copy
    // because the next call overwrites the back buffer.
    const auto drawn = [&](int size, int effect, bool cached) {
        draw.BackBuffer().Pixels = background;
        DrawTileGrid(draw, image, size, effect, cached);
        return draw.BackBuffer().Pixels;
    };
    const long double zooms[] = {0.31L, 0.5L, 0.73L, 0.824L, 0.9L, 0.926L, 1.0L, 1.37L, 2.0L, 3.1L};
    for (const bool bilinear : {true, false}) {
        draw.Antialias = bilinear;
        for (const long double zoom : zooms) {
            // The size is cut down to whole pixels from 132, two more than the pattern, so even at
            // zoom 1 the tile is stretched, from 130 texels to 132 pixels.
            const int size = static_cast<int>(132 * zoom);
            for (const int effect : {4, 5, 2, 0}) {
                SCOPED_TRACE(testing::Message() << "bilinear " << bilinear << ", zoom "
                                                << static_cast<double>(zoom) << ", effect " << effect);
                // Equality is asked for without a tolerance: the cached path may not differ by a
                // single level in any channel.
                EXPECT_TRUE(drawn(size, effect, true) == drawn(size, effect, false));
            }
        }
    }
    // New texels in the same image are sampled anew, even where the old ones were held.
    draw.Antialias = true;
    const std::vector<TColor> before = drawn(107, 4, true);
    // The object and its dimensions stay the same and only the texels change, so neither of these
    // can tell a cache that its contents are stale.
    image.Assign(130, 130, 1, VariedImage(130, 130, 8).Texels());
    EXPECT_TRUE(drawn(107, 4, true) == drawn(107, 4, false));
    // The check above would also hold if both paths drew the old texels; this one rules that out.
    EXPECT_FALSE(drawn(107, 4, true) == before);
}

TEST_P(PowerDrawAtEachWidth, NullAndEmptyImagesDrawNothing) {
    const TAGFImage empty;
    for (const TAGFImage* image : {static_cast<const TAGFImage*>(nullptr), &empty}) {
        draw.RenderImage(image, Bounds(0, 0, 10, 10), 0, 0);
        // Pattern numbers 3 and −1 are out of range as well, and an empty image has no last
        // pattern to clamp them to.
        draw.RenderImageColor(image, Bounds(0, 0, 10, 10), 3, kWhite, 10);
        draw.TextureMap(image, RotatedQuad(10, 10, 5, 5, 50, 50, 17), Color4(kWhite), -1, 4);
    }
    EXPECT_TRUE(FrameIs(kBlack));
}

// ---- rotation ----

TEST_P(PowerDrawAtEachWidth, RotatedQuadTurnsClockwiseAboutThePivot) {
    const struct {
        const char* Name;
        int Angle;
        TQuad Expected;
    } cases[] = {
        {"none", 0, {{{90, 80}, {100, 80}, {100, 100}, {90, 100}}}},
        {"quarter", 64, {{{120, 90}, {120, 100}, {100, 100}, {100, 90}}}},
        {"half", 128, {{{110, 120}, {100, 120}, {100, 100}, {110, 100}}}},
        {"three quarters", 192, {{{80, 110}, {80, 100}, {100, 100}, {100, 110}}}},
        {"-64 is 192", -64, {{{80, 110}, {80, 100}, {100, 100}, {100, 110}}}},
        {"320 is 64", 320, {{{120, 90}, {120, 100}, {100, 100}, {100, 90}}}},
        {"full turn", 256, {{{90, 80}, {100, 80}, {100, 100}, {90, 100}}}},
    };
    for (const auto& c : cases) {
        // The pivot is the rectangle's bottom right corner, placed at (100, 100). Corner 0 lies at
        // (−10, −20) from it; a quarter turn maps (x, y) to (−y, x), here (20, −10), giving (120,
        // 90). A full turn counts 256 steps, which is why −64 equals 192 and 320 equals 64.
        const TQuad q = RotatedQuad(10, 20, 10, 20, 100, 100, c.Angle);
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(q[i].X, c.Expected[i].X) << c.Name << " corner " << i;
            EXPECT_EQ(q[i].Y, c.Expected[i].Y) << c.Name << " corner " << i;
        }
    }
    const TQuad eighth = RotatedQuad(2, 0, 0, 0, 0, 0, 32);
    EXPECT_NEAR(eighth[1].X, std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(eighth[1].Y, std::sqrt(2.0), 1e-12) << "clockwise: +x turns toward +y (down)";
}

TEST_P(PowerDrawAtEachWidth, QuarterTurnsMapTexelForPixelExactly) {
    const TAGFImage image = NumberedImage(3, 2);
    const int cx = 50, cy = 60;
    const struct {
        const char* Name;
        int Angle;
        // X and Y tell where texel (u, v) lands relative to the pivot. At 64 the centre (2.5, 1.5)
        // of texel (2, 1) turns to (−1.5, 2.5), which lies in pixel (−2, 2): that is −1 − v and u.
        // The −1 is there because a whole pixel is mapped, not its corner point.
        int (*X)(int u, int v);
        int (*Y)(int u, int v);
    } cases[] = {
        {"0", 0, [](int u, int) { return u; }, [](int, int v) { return v; }},
        {"64", 64, [](int, int v) { return -1 - v; }, [](int u, int) { return u; }},
        {"128", 128, [](int u, int) { return -1 - u; }, [](int, int v) { return -1 - v; }},
        {"192", 192, [](int, int v) { return v; }, [](int u, int) { return -1 - u; }},
        {"-64", -64, [](int, int v) { return v; }, [](int u, int) { return -1 - u; }},
    };
    for (const bool antialias : {true, false}) {
        draw.Antialias = antialias;
        for (const auto& c : cases) {
            draw.Clear(0);
            draw.TextureMap(&image, RotatedQuad(3, 2, 0, 0, cx, cy, c.Angle), Color4(kWhite), 0, 0);
            for (int v = 0; v < 2; ++v)
                for (int u = 0; u < 3; ++u)
                    EXPECT_EQ(At(cx + c.X(u, v), cy + c.Y(u, v)), MakeColor(10 + u, 20 + v, 30, 255))
                        << "angle " << c.Name << " texel " << u << "," << v << " antialias " << antialias;
            // Together with the checks above, six changed pixels mean that nothing is drawn
            // outside the turned 3 × 2 area.
            EXPECT_EQ(Changed().size(), 6u) << "angle " << c.Name;
        }
    }
}

TEST_P(PowerDrawAtEachWidth, TurnedSpritesBlendTheirSampledTexels) {
    // Uniform texel alpha 128: the alpha blend of each pixel must be exactly the sampled texel
    // (read back through effect 0, which replaces) over the background.
    std::vector<TColor> texels;
    for (int i = 0; i < 20 * 12; ++i)
        texels.push_back(MakeColor(static_cast<std::uint8_t>(i * 7), static_cast<std::uint8_t>(i * 3),
                                   static_cast<std::uint8_t>(255 - i), 128));
    const TAGFImage image = MakeImage(20, 12, 1, texels);
    const TColor background = MakeColor(30, 140, 220, 255);
    for (const bool antialias : {true, false})
        for (const int angle : {0, 13, 64, 100, 200}) {
            draw.Antialias = antialias;
            // A quad of 20 × 12 about its centre reaches less than 12 pixels from (40, 40) at any
            // angle, so the window from 20 to 59 scanned below holds all of it.
            const TQuad quad = RotatedQuad(20, 12, 10, 6, 40, 40, angle);
            draw.Clear(background);
            draw.TextureMap(&image, quad, Color4(0x0FFFFFFF), 0, 0);
            // A copy, since the frame is cleared and drawn again before these pixels are read.
            const TFramebuffer sampled = draw.BackBuffer();
            draw.Clear(background);
            draw.TextureMap(&image, quad, Color4(0x0FFFFFFF), 0, 4);
            for (int y = 20; y < 60; ++y)
                for (int x = 20; x < 60; ++x) {
                    const TColor s = sampled.At(x, y);
                    if (s == (background | kBlack)) continue; // outside the quad (or a texel alike)
                    for (const int shift : {0, 8, 16}) {
                        const std::uint32_t sc = (s >> shift) & 0xFF, bc = (background >> shift) & 0xFF;
                        // Division by 255 rounded to nearest in integers. For a sample of 200 over
                        // 30 the sum is 200·128 + 30·127 = 29410, and (58820 + 255) / 510 = 115,
                        // as 29410 / 255 is about 115.3.
                        const std::uint32_t expected = (2 * (sc * 128 + bc * 127) + 255) / 510;
                        ASSERT_EQ((At(x, y) >> shift) & 0xFF, expected)
                            << "angle " << angle << " antialias " << antialias << " at " << x << "," << y;
                    }
                }
        }
}

// ---- coverage and clipping ----

TEST_P(PowerDrawAtEachWidth, EmptyAndInvertedRectsDrawNothing) {
    const TAGFImage image = NumberedImage(2, 2);
    // Two rects without area, two turned inside out, and one whose width of kIntMin − kIntMax does
    // not fit an int, so its emptiness cannot be found by subtracting in int.
    const TRect rects[] = {
        {10, 10, 10, 20}, {10, 10, 20, 10}, {10, 10, 5, 20}, {10, 10, 20, 5}, {kIntMax, 0, kIntMin, 5}};
    for (const TRect& r : rects) {
        draw.FillRect(r, kWhite, 0);
        draw.FillRect4(r, {kWhite, 0xFF00FF00, kWhite, kWhite}, 2);
        draw.WireRect(r, kWhite, 0);
        draw.WireRect4(r, kWhite, kWhite, kWhite, kWhite, 2);
        draw.RenderImage(&image, r, 0, 0);
    }
    EXPECT_TRUE(FrameIs(kBlack));
}

TEST_P(PowerDrawAtEachWidth, HugeGeometryIsClippedToTheFrame) {
    const TAGFImage image = NumberedImage(2, 2);
    // Its width and height are 2^32 − 1, more than an int holds.
    const TRect everything{kIntMin, kIntMin, kIntMax, kIntMax};
    draw.FillRect(everything, kWhite, 0);
    EXPECT_TRUE(FrameIs(kWhite));
    draw.RenderImage(&image, everything, 0, 0);
    // No texel of the image is white, so each of the 480,000 pixels must differ once the image
    // covers the frame.
    EXPECT_EQ(Changed(kWhite).size(), 800u * 600u);
    draw.FillRect4(everything, Color4(0xFF0000FF), 0);
    EXPECT_TRUE(FrameIs(0xFF0000FF));
    // The product of two such coordinates is past the range of a double and becomes infinite, so
    // edge arithmetic on the unclipped corners would break down.
    const double big = 1e300;
    draw.FillQuad({{{-big, -big}, {big, -big}, {big, big}, {-big, big}}}, Color4(0xFF00FF00), 0);
    EXPECT_TRUE(FrameIs(0xFF00FF00));
    // From here on the calls only have to return; no pixel is compared. Walking the line below
    // from end to end would take 2^32 − 1 steps.
    draw.TextureMap(&image, RotatedQuad(kIntMax, kIntMax, 0, 0, kIntMin, kIntMin, 33), Color4(kWhite), 0, 4);
    draw.Line(kIntMin, kIntMin, kIntMax, kIntMax, kWhite, kWhite, 0);
    draw.Circle(400, 300, kIntMax, kWhite, 2);
    draw.Circle(kIntMin, kIntMax, kIntMax, kWhite, 2);
    draw.SmoothLine(-big, 3, big, 7, kWhite);
    draw.WireRect(everything, kWhite, 2);
}

TEST_P(PowerDrawAtEachWidth, NotANumberAndInfiniteCoordinatesAreSafe) {
    const TAGFImage image = NumberedImage(2, 2);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // An ordering comparison with NaN is false whichever way it is put, so a clip test written as
    // a rejection lets the value through unless it is looked for.
    draw.FillQuad({{{nan, 0}, {10, 0}, {10, 10}, {0, 10}}}, Color4(kWhite), 0);
    draw.TextureMap(&image, {{{0, 0}, {10, nan}, {10, 10}, {0, 10}}}, Color4(kWhite), 0, 0);
    draw.SmoothLine(nan, 0, 10, 10, kWhite);
    EXPECT_TRUE(FrameIs(kBlack)) << "a primitive with a coordinate that is no number is dropped";
    // Infinite corners are kept, unlike NaN, and the quad covers the frame as one with huge finite
    // corners does.
    draw.FillQuad({{{-inf, -inf}, {inf, -inf}, {inf, inf}, {-inf, inf}}}, Color4(kWhite), 0);
    EXPECT_TRUE(FrameIs(kWhite));
    draw.SmoothLine(-inf, 5, inf, 5, 0xFF0000FF);
}

TEST_P(PowerDrawAtEachWidth, OffScreenGeometryLeavesTheFrameAlone) {
    const TAGFImage image = NumberedImage(4, 4);
    // The first three rects just touch the frame: one covers x from −4 to −1, the next starts at
    // column 800, the third at row 600. Counting the right or bottom edge as inside would draw a
    // strip.
    draw.RenderImage(&image, Bounds(-4, 0, 4, 4), 0, 0);
    draw.RenderImage(&image, Bounds(800, 0, 4, 4), 0, 0);
    draw.RenderImage(&image, Bounds(0, 600, 4, 4), 0, 0);
    draw.RenderImage(&image, Bounds(0, -60, 4, 4), 0, 0);
    draw.TextureMap(&image, RotatedQuad(4, 4, 2, 2, -10, -10, 40), Color4(kWhite), 0, 0);
    draw.FillRect(Bounds(-100, -100, 100, 100), kWhite, 0);
    draw.Line(-10, -10, -1, 500, kWhite, kWhite, 0);
    draw.PutPixel(800, 0, kWhite, 0);
    draw.PutPixel(-1, 5, kWhite, 0);
    draw.Circle(-20, 300, 10, kWhite, 0);
    EXPECT_TRUE(FrameIs(kBlack));
    // Columns −2 and −1 and rows 600 and 601 fall away, leaving 2 × 2 pixels. Pixel (0, 598)
    // therefore shows texel (2, 0), with red 10 + 2 = 12, and not the image's first texel.
    draw.RenderImage(&image, Bounds(-2, 598, 4, 4), 0, 0);
    EXPECT_EQ(Changed().size(), 4u) << "the part on screen is drawn";
    EXPECT_EQ(At(0, 598), MakeColor(12, 20, 30, 255));
}

TEST_P(PowerDrawAtEachWidth, QuadsSharingAnEdgeNeverBlendAPixelTwice) {
    // Two triangles of one quad, and two quads side by side along a slanted edge, drawn added:
    // any pixel covered twice would come out brighter than one layer.
    const TColor layer = MakeColor(40, 40, 40, 255);
    // The last corner's blue is one higher, so the corners are not all one colour, while red, the
    // channel checked below, is 40 at each of them. A pixel drawn twice would read 80.
    draw.FillQuad({{{10.3, 10.7}, {60.1, 14.2}, {55.6, 70.9}, {8.2, 50.5}}},
                  {layer, layer, layer, MakeColor(40, 40, 41, 255)}, 2);
    draw.FillQuad({{{60.1, 14.2}, {120.4, 9.9}, {100.2, 80.3}, {55.6, 70.9}}}, Color4(layer), 2);
    std::size_t covered = 0;
    const TFramebuffer& frame = draw.BackBuffer();
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 130; ++x) {
            ASSERT_LE(RedOf(frame.At(x, y)), 40) << x << "," << y;
            // Adds one for each pixel at the full layer value. The quads measure about 2,380 and
            // 3,360 pixels, so 4,000 cannot be reached if either is missing.
            covered += RedOf(frame.At(x, y)) == 40;
        }
    EXPECT_GT(covered, 4000u) << "and the quads do cover their area";
}

TEST_P(PowerDrawAtEachWidth, AQuadOverARectCoversTheSamePixelsAsTheRect) {
    // Six columns by three rows make 18 pixels: left and top edges belong to the shape, right and
    // bottom ones do not.
    draw.FillRect({3, 4, 9, 7}, kWhite, 0);
    const auto rect = Changed();
    EXPECT_EQ(rect.size(), 18u);
    draw.Clear(0);
    draw.FillQuad({{{3, 4}, {9, 4}, {9, 7}, {3, 7}}}, Color4(kWhite), 0);
    EXPECT_EQ(Changed(), rect);
    draw.Clear(0);
    draw.FillQuad({{{3, 7}, {9, 7}, {9, 4}, {3, 4}}}, Color4(kWhite), 0);
    EXPECT_EQ(Changed(), rect) << "the winding does not matter";
}

TEST_P(PowerDrawAtEachWidth, CornerColoursBlendAcrossTheRect) {
    // Corners run clockwise from the top left. Red goes from 0 to 255 across three pixels whose
    // centres sit at 1/6, 1/2 and 5/6, giving 42.5, 127.5 and 212.5, rounded up to 43, 128 and
    // 213.
    draw.FillRect4({0, 0, 3, 1}, {kBlack, kWhite, kWhite, kBlack}, 0);
    EXPECT_EQ(RedOf(At(0, 0)), 43);
    EXPECT_EQ(RedOf(At(1, 0)), 128);
    EXPECT_EQ(RedOf(At(2, 0)), 213);
    // A white texel leaves the tint unchanged, so the quad must give the same ramp as the fill.
    const TAGFImage image = MakeImage(1, 1, 1, {kWhite});
    draw.TextureMap(&image, {{{0, 2}, {3, 2}, {3, 3}, {0, 3}}},
                    {0xFF000000, 0xFF0000FF, 0xFF0000FF, 0xFF000000}, 0, 0);
    EXPECT_EQ(RedOf(At(0, 2)), 43) << "corner colours tint a texture too";
    EXPECT_EQ(RedOf(At(2, 2)), 213);
}

// ---- lines, outlines, pixels, circles ----

// Step i of a line from (x1, y1) over `steps` steps sits at its minor offset i·d/steps rounded
// (halves upward), and each channel has moved (c2 − c1)·i/steps of the way, truncated toward c1.
// Long lines, lines running back, and lines reaching the screen from far off keep every pixel so.
TEST_P(PowerDrawAtEachWidth, EveryStepOfALineHasItsExactPlaceAndColour) {
    struct Case {
        const char* Name;
        int X1, Y1, X2, Y2;
        TColor C1, C2;
    };
    const Case cases[] = {
        {"long and shallow", 3, 20, 790, 311, 0xFF10F0A0u, 0xFFF0107Bu},
        {"a slope of a half, channels moving on whole steps", 0, 0, 800, 400, 0xFF000000u, 0xFFC8C8C8u},
        {"steep and back up", 700, 590, 512, 4, 0xFF00FF00u, 0xFFFF0001u},
        {"from far off the screen", -2000000, -999999, 799, 400, 0xFF0000FFu, 0xFFFFFF00u},
        {"toward far off the screen", 100, 599, 3000001, -1000000, 0xFFABCDEFu, 0xFF123456u},
    };
    constexpr TColor kBackground = 0xFF0A0B0Cu; // no step of these lines has this colour
    // Integer division drops the fraction toward zero, and the start value is added afterwards, so
    // rising and falling channels both lag toward the first colour. Green of the first case falls
    // from 240 to 16 over 787 steps: at step 3 it is still 240, at step 4 it is 239.
    const auto channelAt = [](TColor a, TColor b, int shift, std::int64_t i, std::int64_t steps) {
        const std::int64_t ca = (a >> shift) & 0xFF;
        const std::int64_t cb = (b >> shift) & 0xFF;
        return static_cast<TColor>(ca + (cb - ca) * i / steps) << shift;
    };
    // C++ division rounds toward zero; this one rounds down, so −3 / 2 gives −2. Lines running
    // back have negative offsets, which would round the wrong way without it.
    const auto floorDiv = [](std::int64_t n, std::int64_t d) {
        return n / d - (n % d != 0 && n < 0 ? 1 : 0);
    };
    for (const Case& c : cases) {
        draw.Clear(kBackground);
        draw.Line(c.X1, c.Y1, c.X2, c.Y2, c.C1, c.C2, 0);
        // Widened before subtracting. Further down, 2·i·d reaches about 6·10^12 in size for the
        // line toward far off the screen, well beyond an int.
        const std::int64_t dx = std::int64_t{c.X2} - c.X1;
        const std::int64_t dy = std::int64_t{c.Y2} - c.Y1;
        const bool xMajor = std::abs(dx) >= std::abs(dy);
        // The longer side sets the number of steps, so each step moves one pixel along it.
        const std::int64_t steps = std::max(std::abs(dx), std::abs(dy));
        std::set<std::pair<int, int>> expected;
        int checked = 0;
        for (std::int64_t i = 0; i < steps; ++i) {
            const std::int64_t along = (xMajor ? c.X1 : c.Y1) + ((xMajor ? dx : dy) > 0 ? i : -i);
            const std::int64_t d = xMajor ? dy : dx;
            // Adding half a step before rounding down sends halves upward. For the slope of a
            // half, i = 1 gives (2·1·400 + 800) / 1600 = 1, so the line moves across at its first
            // step already.
            const std::int64_t across = (xMajor ? c.Y1 : c.X1) + floorDiv(2 * i * d + steps, 2 * steps);
            const std::int64_t x = xMajor ? along : across;
            const std::int64_t y = xMajor ? across : along;
            // Steps off the screen are passed over but still counted in i, so visible pixels keep
            // the colour of their place on the whole line.
            if (x < 0 || x >= 800 || y < 0 || y >= 600) continue;
            expected.insert({static_cast<int>(x), static_cast<int>(y)});
            TColor colour = 0;
            for (int shift = 0; shift < 32; shift += 8) colour |= channelAt(c.C1, c.C2, shift, i, steps);
            ASSERT_EQ(At(static_cast<int>(x), static_cast<int>(y)), colour) << c.Name << ", step " << i;
            ++checked;
        }
        // Makes sure the line did cross the screen; with no visible step the loop would have
        // checked nothing.
        EXPECT_GT(checked, 300) << c.Name;
        // The set also catches pixels drawn beside the line, which the checks step by step would
        // miss.
        EXPECT_EQ(Changed(kBackground), expected) << c.Name;
    }
}

TEST_P(PowerDrawAtEachWidth, LinesRunFromTheFirstColourTowardTheSecond) {
    // The line's first pixel is black and would not count as changed on a black frame; this
    // background makes all four show.
    draw.Clear(0x00123456);
    // Four steps from red 0 to 200 add 50 each; the pixel at x = 5 is step 3 and holds 150.
    draw.Line(2, 5, 6, 5, 0xFF000000, 0xFF0000C8, 0);
    EXPECT_EQ(RedOf(At(2, 5)), 0);
    EXPECT_EQ(RedOf(At(3, 5)), 50);
    EXPECT_EQ(RedOf(At(5, 5)), 150);
    EXPECT_EQ(Changed(0xFF123456).size(), 4u) << "the end point is left for the next line";
    draw.Clear(0);
    draw.Line(10, 10, 13, 16, kWhite, kWhite, 0);
    // Six steps down and three across: the offset grows by a half per step and halves go up, so x
    // moves at steps 1, 3 and 5.
    const std::set<std::pair<int, int>> steep{{10, 10}, {11, 11}, {11, 12}, {12, 13}, {12, 14}, {13, 15}};
    EXPECT_EQ(Changed(), steep);
    draw.Clear(0);
    // This is the diagonal x = y, so it leaves the frame at the bottom after 600 pixels.
    draw.Line(kIntMin, kIntMin, kIntMax, kIntMax, kWhite, kWhite, 0);
    EXPECT_EQ(Changed().size(), 600u) << "the visible stretch of a line across the whole range";
    EXPECT_EQ(At(599, 599), kWhite);
    draw.Clear(0);
    draw.Line(7, 7, 7, 7, kWhite, kWhite, 0);
    EXPECT_TRUE(FrameIs(kBlack));
}

TEST_P(PowerDrawAtEachWidth, LinesBlendWithTheirEffect) {
    draw.Clear(MakeColor(10, 10, 10, 255));
    draw.Line(0, 0, 3, 0, MakeColor(20, 20, 20, 255), MakeColor(20, 20, 20, 255), 2);
    EXPECT_EQ(RedOf(At(1, 0)), 30);
    // White at alpha 15 over a background of 10 at 240 comes to about 24. An even code still uses
    // the colour's alpha here, as there is no texel to supply one.
    draw.Line(0, 1, 3, 1, 0x0FFFFFFF, 0x0FFFFFFF, 4);
    EXPECT_EQ(RedOf(At(0, 1)), Mul255(255, 15) + Mul255(10, 240)) << "untextured: the vertex alpha blends";
}

TEST_P(PowerDrawAtEachWidth, WireRectDrawsEachOutlinePixelOnce) {
    // Two additive passes bring each ring pixel to 100. A corner drawn once for each of its two
    // sides would reach 200 instead.
    draw.WireRect({2, 3, 6, 6}, MakeColor(50, 50, 50, 255), 2);
    draw.WireRect({2, 3, 6, 6}, MakeColor(50, 50, 50, 255), 2);
    const std::set<std::pair<int, int>> ring{{2, 3}, {3, 3}, {4, 3}, {5, 3}, {2, 4},
                                             {5, 4}, {2, 5}, {3, 5}, {4, 5}, {5, 5}};
    EXPECT_EQ(Changed(), ring);
    for (const auto& [x, y] : ring) EXPECT_EQ(RedOf(At(x, y)), 100) << x << "," << y;
    draw.Clear(0);
    draw.WireRect({0, 0, 1, 1}, kWhite, 2);
    EXPECT_EQ(Changed().size(), 1u);
    draw.Clear(0);
    // Corners run clockwise from the top left with reds 0, 100, 200 and 44. An outline reaches its
    // corner colours on the corner pixels themselves, so x = 2 on the way from 0 to 4 is halfway:
    // 50. A filled rect differs, as it takes its colours at pixel centres.
    draw.WireRect4({0, 0, 5, 3}, 0xFF000000, 0xFF000064, 0xFF0000C8, 0xFF00002C, 0);
    EXPECT_EQ(RedOf(At(4, 0)), 100) << "top-right corner";
    EXPECT_EQ(RedOf(At(2, 0)), 50);
    EXPECT_EQ(RedOf(At(4, 2)), 200) << "bottom-right corner";
    EXPECT_EQ(RedOf(At(0, 2)), 44) << "bottom-left corner";
    EXPECT_EQ(RedOf(At(4, 1)), 150);
}

TEST_P(PowerDrawAtEachWidth, PutPixelBlendsOnePixel) {
    draw.PutPixel(3, 4, 0x0FFFFFFF, 0);
    EXPECT_EQ(At(3, 4), kWhite);
    // Effect 16 multiplies the frame by the colour: white times (1, 2, 3) leaves (1, 2, 3). The
    // colour's alpha of 0 has no part in it, and the frame's stays 255.
    draw.PutPixel(3, 4, MakeColor(1, 2, 3, 0), 16);
    EXPECT_EQ(At(3, 4), MakeColor(1, 2, 3, 255));
    EXPECT_EQ(Changed().size(), 1u);
}

TEST_P(PowerDrawAtEachWidth, CirclesAreSymmetricRingsDrawnOncePerPixel) {
    // Drawn additively, a pixel visited twice would read 120.
    draw.Circle(100, 100, 5, MakeColor(60, 60, 60, 255), 2);
    const auto ring = Changed();
    for (const auto& [x, y] : ring) {
        EXPECT_EQ(RedOf(At(x, y)), 60) << x << "," << y;
        const int dx = x - 100, dy = y - 100;
        // Each pixel must have its mirror image in x and its partner with x and y swapped. As this
        // is asked of every pixel in the ring, the two together give all eight symmetric
        // positions.
        EXPECT_TRUE(ring.count({100 - dx, 100 + dy}) && ring.count({100 + dy, 100 + dx})) << dx << "," << dy;
        EXPECT_NEAR(std::hypot(dx, dy), 5.0, 0.75);
    }
    EXPECT_TRUE(ring.count({105, 100}) && ring.count({100, 95}));
    EXPECT_FALSE(ring.count({100, 100}));
    draw.Clear(0);
    draw.Circle(7, 8, 0, kWhite, 0);
    EXPECT_EQ(Changed(), (std::set<std::pair<int, int>>{{7, 8}}));
    // The frame is not cleared, so the count of one is the pixel left by radius 0; a negative
    // radius adds none.
    draw.Circle(7, 8, -3, kWhite, 0);
    EXPECT_EQ(Changed().size(), 1u);
}

TEST_P(PowerDrawAtEachWidth, SmoothLinesBlendByCoverageAndIgnoreTheColourAlpha) {
    // Pixel centres sit at halves, so y = 10.5 runs through the middle of row 10, which gets full
    // coverage while rows 9 and 11 get none. Only x from 3 to 7 is compared, leaving out the
    // pixels at the two ends.
    draw.SmoothLine(2.5, 10.5, 8.5, 10.5, 0x0F0000FF);
    for (int x = 3; x < 8; ++x) EXPECT_EQ(At(x, 10), 0xFF0000FF) << x;
    EXPECT_EQ(At(5, 9), kBlack);
    EXPECT_EQ(At(5, 11), kBlack);
    draw.Clear(0);
    // y = 11 is the border between rows 10 and 11, so each is covered by half: 127.5, rounded to
    // 128.
    draw.SmoothLine(2.5, 11.0, 8.5, 11.0, 0xFF0000FF);
    EXPECT_EQ(RedOf(At(5, 10)), 128) << "half the line in each row";
    EXPECT_EQ(RedOf(At(5, 11)), 128);
    draw.Clear(0);
    draw.SmoothLine(20.5, 2.5, 20.5, 30.5, kWhite);
    EXPECT_EQ(At(20, 15), kWhite) << "steep lines step along y";
}

// ---- frames, present, gamma, device ----

TEST_P(PowerDrawAtEachWidth, PresentHandsTheFrameToTheBackendAndKeepsTheBackBuffer) {
    draw.BeginScene();
    draw.Clear(0x00554740);
    draw.PutPixel(1, 1, kWhite, 0);
    draw.EndScene();
    draw.Present();
    EXPECT_EQ(headless.PresentCount, 1);
    EXPECT_EQ(draw.PresentCount(), 1);
    EXPECT_EQ(headless.LastPresented, draw.BackBuffer().Pixels);
    EXPECT_EQ(draw.FrontBuffer().Pixels, draw.BackBuffer().Pixels);
    EXPECT_EQ(At(1, 1), kWhite) << "the back buffer is kept";
    EXPECT_EQ(At(0, 0), 0xFF554740);
    // Drawn after the present, so it changes the back buffer but must not reach the front.
    draw.PutPixel(2, 2, kWhite, 0);
    EXPECT_EQ(draw.FrontBuffer().At(2, 2), 0xFF554740) << "the front is the presented frame";
}

// The presented frame stays the front whatever follows it, before anyone looks at the front: a
// clear, a drawing call, a write through the back buffer, a look at the back, or another present.
// The back keeps the presented frame's pixels under a drawing that needs them. Each case follows a
// frame drawn at once outside a frame, which the back buffer holds, and a frame drawn by its
// present, which the backend takes band by band and no buffer holds until someone looks.
TEST_P(PowerDrawAtEachWidth, TheFrontKeepsThePresentedFrameWhateverFollows) {
    constexpr TColor kPresented = 0xFF554740;
    constexpr TColor kCleared = 0xFF102030;
    struct Case {
        const char* Name;
        std::function<void(TPowerDraw&)> Then;
        // What the back buffer must hold at (1, 1) after Then; the presented frame has white
        // there.
        TColor BackAt11;
        TColor BackAt00; // untouched by the case: the presented frame's, unless the case clears
    };
    // Index 801 here and in the checks is pixel (1, 1): one row of 800 plus one. The back buffer
    // case writes through the plain reference, while the look goes through std::as_const and can
    // only read.
    const Case cases[] = {
        {"clear", [](TPowerDraw& d) { d.Clear(0x00102030); }, kCleared, kCleared},
        {"drawing", [](TPowerDraw& d) { d.PutPixel(1, 1, 0xFF0000FF, 0); }, 0xFF0000FF, kPresented},
        {"the back buffer", [](TPowerDraw& d) { d.BackBuffer().Pixels[801] = 0xFF00FF00; }, 0xFF00FF00,
         kPresented},
        {"a look at the back", [](TPowerDraw& d) { (void)std::as_const(d).BackBuffer(); }, kWhite,
         kPresented},
        {"another present", [](TPowerDraw& d) { d.Present(); }, kWhite, kPresented},
        {"a whole frame",
         [](TPowerDraw& d) {
             d.BeginScene();
             d.Clear(0x00102030);
             d.PutPixel(1, 1, 0xFF0000FF, 0);
             d.EndScene();
         },
         0xFF0000FF, kCleared},
        {"a clear drawn at once",
         [](TPowerDraw& d) {
             d.Clear(0x00102030);
             // Placed away from both probes, so (0, 0) and (1, 1) must show the cleared colour.
             d.PutPixel(2, 2, kWhite, 0);
         },
         kCleared, kCleared},
    };
    const struct {
        const char* Name;
        bool InAFrame;
    } openings[] = {{"drawn at once", false}, {"drawn by its present", true}};
    for (const auto& opening : openings) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(opening.Name) + ", then " + c.Name);
            // The renderer is shared by the cases; the clear below wipes what the previous one
            // left behind.
            if (opening.InAFrame) draw.BeginScene();
            draw.Clear(0x00554740);
            draw.PutPixel(1, 1, kWhite, 0);
            if (opening.InAFrame) draw.EndScene();
            draw.Present();
            c.Then(draw);
            // The front is read only after Then has run. Reading it earlier would have the frame
            // sitting in a buffer already and miss the case where it still has to be drawn.
            const TFramebuffer& front = std::as_const(draw).FrontBuffer();
            EXPECT_EQ(front.At(1, 1), kWhite);
            EXPECT_EQ(front.At(0, 0), kPresented);
            EXPECT_EQ(At(1, 1), c.BackAt11);
            EXPECT_EQ(At(0, 0), c.BackAt00);
            // This holds after the second present as well, because that one shows the same pixels
            // again.
            EXPECT_EQ(headless.LastPresented[801], kWhite);
        }
    }
}

// A frame drawn by its present for the backend alone is drawn again wherever its pixels are
// wanted, with the images it drew from as they were, and under a frame begun meanwhile.
TEST_P(PowerDrawAtEachWidth, AFrameDrawnForTheBackendAloneIsDrawnAgainWhenLookedAt) {
    TAGFImage image = NumberedImage(4, 4);
    draw.BeginScene();
    draw.Clear(0x00554740);
    draw.RenderImage(&image, Bounds(10, 10, 4, 4), 0, 0);
    draw.EndScene();
    draw.Present();
    const std::vector<TColor> shown = headless.LastPresented;
    ASSERT_EQ(shown[10 * 800 + 11], image.Texels()[1] | 0xFF000000u) << "the image reached the backend";
    image.Assign(4, 4, 1, std::vector<TColor>(16, kWhite)); // the image changed after the present
    draw.BeginScene();
    draw.FillRect(Bounds(0, 0, 2, 2), kWhite, 0);
    // Read between begin and end, while the fill waits in the frame: the front must come out with
    // neither the fill nor the image's new white texels.
    EXPECT_EQ(std::as_const(draw).FrontBuffer().Pixels, shown) << "the front, while a frame is recorded";
    draw.EndScene();
    // Pixel (11, 10) shows texel (1, 0) of the old image, (0, 0) the new fill, and (3, 3) the
    // clear colour that neither covers.
    EXPECT_EQ(At(11, 10), shown[10 * 800 + 11]) << "the back, drawn over the presented frame";
    EXPECT_EQ(At(0, 0), kWhite);
    EXPECT_EQ(At(3, 3), shown[3 * 800 + 3]);
}

TEST_P(PowerDrawAtEachWidth, WholeFramesNestInsideABegunFrame) {
    draw.BeginScene();
    draw.FillRect(Bounds(0, 0, 1, 1), kWhite, 0);
    for (int i = 0; i < 3; ++i) {
        // Wipes what the outer frame has drawn so far, and its red of i tells the three presents
        // apart.
        draw.Clear(static_cast<TColor>(i));
        draw.BeginScene();
        draw.PutPixel(5, 5, kWhite, 0);
        draw.EndScene();
        draw.Present();
        EXPECT_EQ(headless.LastPresented[0], kBlack | static_cast<TColor>(i));
    }
    // One fill and three pixels make four; clears and presents do not count.
    EXPECT_EQ(draw.PrimitiveCount(), 4) << "an inner frame does not restart the count";
    draw.PutPixel(6, 6, kWhite, 0);
    draw.EndScene();
    draw.Present();
    EXPECT_EQ(headless.PresentCount, 4);
    EXPECT_EQ(headless.LastPresented[6 * 800 + 6], kWhite)
        << "the outer frame goes on over the last inner one";
    EXPECT_EQ(headless.LastPresented[5 * 800 + 5], kWhite);
    draw.EndScene(); // one too many is harmless
    // The count drops back to 0, so this begin is taken as an outermost one despite the surplus
    // end before it.
    draw.BeginScene();
    EXPECT_EQ(draw.PrimitiveCount(), 0);
}

TEST_P(PowerDrawAtEachWidth, PrimitiveCountRestartsAtEveryOutermostBegin) {
    const TAGFImage image = NumberedImage(2, 2);
    draw.BeginScene();
    draw.RenderImage(&image, Bounds(0, 0, 2, 2), 0, 4);
    // Lies wholly off the screen and still counts. The outline below counts once for its four
    // sides, so six calls make six.
    draw.FillRect(Bounds(-50, -50, 5, 5), kWhite, 2);
    draw.Line(0, 0, 5, 5, kWhite, kWhite, 0);
    draw.TextureMap(&image, RotatedQuad(2, 2, 1, 1, 9, 9, 3), Color4(kWhite), 0, 4);
    draw.WireRect4({0, 0, 4, 4}, kWhite, kWhite, kWhite, kWhite, 2);
    draw.FillRect4({0, 0, 4, 4}, Color4(kWhite), 2);
    EXPECT_EQ(draw.PrimitiveCount(), 6);
    draw.EndScene();
    draw.Present();
    EXPECT_EQ(draw.PrimitiveCount(), 6);
    draw.BeginScene();
    EXPECT_EQ(draw.PrimitiveCount(), 0);
}

TEST_P(PowerDrawAtEachWidth, GammaChangesOnlyTheRampThatIsShown) {
    draw.Clear(0x00808080);
    const auto before = draw.BackBuffer().Pixels;
    // Brightness works in hundredths of full scale: 40 adds 40 · 255 / 100 = 102, so 64 becomes
    // 166 and 255 stays at the top. Contrast scales about the middle, and 0 leaves 128 at each
    // entry checked. With both at the lowest value the ramp turns over, 0 going to 255 and 255 to
    // 0.
    const struct {
        const char* Name;
        int Brightness, Contrast;
        int At0, At64, At255;
    } cases[] = {
        {"default", 0, 1, 0, 64, 255},
        {"brighter", 40, 1, 102, 166, 255},
        {"darker", -40, 1, 0, 0, 153},
        {"flat", 0, 0, 128, 128, 128},
        {"lowest", kIntMin, kIntMin, 255, 255, 0},
        {"highest", kIntMax, kIntMax, 0, 0, 255},
        {"console range end", -100, 1, 0, 0, 0},
    };
    for (const auto& c : cases) {
        draw.SetGamma(c.Brightness, c.Contrast);
        EXPECT_EQ(draw.GammaRamp()[0], c.At0) << c.Name;
        EXPECT_EQ(draw.GammaRamp()[64], c.At64) << c.Name;
        EXPECT_EQ(draw.GammaRamp()[255], c.At255) << c.Name;
        // The ramp travels beside the pixels and is not applied to them, so the backend must
        // receive the same frame for each setting.
        draw.Present();
        EXPECT_EQ(headless.LastGammaRamp, draw.GammaRamp()) << c.Name;
        EXPECT_EQ(headless.LastPresented, before) << c.Name << ": the frame itself is untouched";
    }
    // After the extreme settings the default must bring back an exact identity, so the ramp may
    // depend on the arguments alone and not on the one before.
    draw.SetGamma(0, 1);
    for (int i = 0; i < 256; ++i) EXPECT_EQ(draw.GammaRamp()[static_cast<std::size_t>(i)], i);
}

TEST_P(PowerDrawAtEachWidth, InitializeDeviceOpensTheWindowThroughTheBackend) {
    EXPECT_EQ(draw.Initialize(), 0);
    // Set before the device is opened, because the window takes its mode from these fields.
    draw.Windowed = false;
    draw.VSync = true;
    ASSERT_EQ(draw.InitializeDevice(), 0);
    EXPECT_TRUE(headless.WindowOpen);
    EXPECT_EQ(headless.Window.Caption, "Zentharo");
    EXPECT_FALSE(headless.Window.Windowed);
    EXPECT_TRUE(headless.Window.VSync);
    EXPECT_EQ(headless.Window.Width, 800);
    draw.Finalize();
    EXPECT_FALSE(headless.WindowOpen);
    draw.Width = 0;
    EXPECT_EQ(draw.InitializeDevice(), TPowerDraw::kErrorBadMode);
    EXPECT_FALSE(headless.WindowOpen);
}

TEST_P(PowerDrawAtEachWidth, ErrorTextsAndTextureFormats) {
    EXPECT_NE(TPowerDraw::ErrorText(TPowerDraw::kErrorNoOutput),
              TPowerDraw::ErrorText(TPowerDraw::kErrorBadMode));
    EXPECT_NE(TPowerDraw::ErrorText(-7).find("-7"), std::string::npos);
    EXPECT_EQ(draw.TextureFormat(), 21u);
    // The format follows BitDepth as it stands at the call, with no device opened.
    draw.BitDepth = TBitDepth::bd16;
    EXPECT_EQ(draw.TextureFormat(), 26u);
}

// A frame begins with a clear and its floor of tiles: whatever is shown, it never holds a pixel
// of the frame shown before it. Where the tiles leave a pixel bare or let what is under them
// through, that pixel holds the clear's colour.
TEST_P(PowerDrawAtEachWidth, AFrameHoldsNothingOfTheFrameBefore) {
    constexpr TColor kClear = 0xFF112233u;
    TAGFImage opaque = NumberedImage(100, 100);
    std::vector<TColor> holed = opaque.Texels();
    // With alpha 0 under effect 4 the white of this texel must not show. The probe at (200, 100)
    // is the top left corner of a tile and so falls on it.
    holed[0] = 0x00FFFFFFu; // its top left texel is clear
    TAGFImage holedTile = MakeImage(100, 100, 1, holed);
    struct Case {
        const char* Name;
        std::function<void(TPowerDraw&)> Floor;
        int ProbeX, ProbeY; // a pixel that shows the clear's colour, or −1
    };
    // The last tile of a row is squeezed to end at `right`: with 799 it is 99 pixels wide and
    // column 799 stays bare.
    const auto tiles = [&](TPowerDraw& d, const TAGFImage& image, int right, int effect, TColor color) {
        for (int y = 0; y < 600; y += 100)
            for (int x = 0; x < 800; x += 100)
                d.RenderImageColor(&image, {x, y, std::min(x + 100, right), y + 100}, 0, color, effect);
    };
    const Case cases[] = {
        {"opaque tiles cover the frame", [&](TPowerDraw& d) { tiles(d, opaque, 800, 4, kWhite); }, -1, -1},
        {"cached tiles at a zoom",
         [&](TPowerDraw& d) {
             // Steps of 88 under tiles of 90 overlap by two pixels, so no gap opens between them.
             for (int y = -10; y < 600; y += 88)
                 for (int x = -10; x < 800; x += 88) d.RenderTile(&opaque, Bounds(x, y, 90, 90), 0, 4);
         },
         -1, -1},
        {"one column left bare", [&](TPowerDraw& d) { tiles(d, opaque, 799, 4, kWhite); }, 799, 300},
        {"a clear texel in every tile", [&](TPowerDraw& d) { tiles(d, holedTile, 800, 4, kWhite); }, 200,
         100},
        {"the vertex alpha at half", [&](TPowerDraw& d) { tiles(d, opaque, 800, 5, 0x80FFFFFFu); }, -1, -1},
        {"a see-through fill before the floor",
         [&](TPowerDraw& d) {
             d.FillRect(Bounds(0, 0, 800, 600), 0x80FFFFFFu, 4);
             tiles(d, opaque, 800, 4, kWhite);
         },
         -1, -1},
        {"a see-through fill over the column the floor leaves bare",
         [&](TPowerDraw& d) {
             tiles(d, opaque, 799, 4, kWhite);
             d.FillRect(Bounds(799, 0, 1, 600), 0x80FFFFFFu, 4);
         },
         -1, -1},
        {"a fill under half the floor",
         [&](TPowerDraw& d) {
             // Rows 0 to 299 are tiled first and then half covered by the fill, whose lower part
             // lies on the bare clear until the second row of tiles hides it.
             for (int x = 0; x < 800; x += 100) d.RenderImage(&opaque, Bounds(x, 0, 100, 300), 0, 4);
             d.FillRect(Bounds(0, 0, 800, 600), 0x80FFFFFFu, 4);
             for (int x = 0; x < 800; x += 100) d.RenderImage(&opaque, Bounds(x, 300, 100, 300), 0, 4);
         },
         -1, -1},
    };
    for (const Case& c : cases) {
        std::vector<TColor> frames[2];
        // The same frame is drawn after two different ones, green and magenta. Where a pixel of
        // the old frame comes through, the two results differ, so no expected picture is needed.
        for (int k = 0; k < 2; ++k) {
            TPowerDraw d;
            d.Clear(k == 0 ? 0xFF00FF00u : 0xFFFF00FFu); // two different frames shown before
            d.Present();
            d.Clear(kClear);
            d.BeginScene();
            c.Floor(d);
            d.EndScene();
            frames[k] = d.BackBuffer().Pixels;
        }
        EXPECT_TRUE(frames[0] == frames[1]) << c.Name << ": the frame shown before comes through";
        // Two equal results could still both be wrong; the probe ties one uncovered pixel to the
        // clear's colour.
        if (c.ProbeX >= 0) {
            EXPECT_EQ(frames[0][static_cast<std::size_t>(c.ProbeY * 800 + c.ProbeX)], kClear) << c.Name;
        }
    }
}

// ---- images changed or gone while their drawing waits in the frame ----

// A pattern with opaque, see-through and clear texels, so that its turned and zoomed draws cut
// and blend: the colour of each texel is its place, the alpha falls off toward the edge.
TAGFImage SoftImage(int size) {
    std::vector<TColor> texels;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Distance to the nearest side. Going inward, alpha is 0, 60, 120, 180 and 240, then
            // 255 from distance 5 on, where 5 · 60 = 300 is capped.
            const int edge = std::min({x, y, size - 1 - x, size - 1 - y});
            const int alpha = edge == 0 ? 0 : std::min(255, edge * 60);
            // x * 8 fits a byte up to x = 31, and the sizes used here go no further than 32.
            texels.push_back(MakeColor(static_cast<std::uint8_t>(x * 8), static_cast<std::uint8_t>(y * 8), 90,
                                       static_cast<std::uint8_t>(alpha)));
        }
    return MakeImage(size, size, 1, texels);
}

// The ways a call draws a pattern, each as the i-th of a row of calls across the frame: enough
// calls that a frame of them is drawn in bands.
constexpr int kCallsOfAWay = 24;

// Call makes one draw at (x, y). The turned ways derive their angle from i; the others ignore it.
struct Way {
    const char* Name;
    std::function<void(TPowerDraw&, const TAGFImage*, int x, int y, int i)> Call;
};

const Way kWays[] = {
    {"stretched", [](TPowerDraw& d, const TAGFImage* image, int x, int y,
                     int) { d.RenderImage(image, Bounds(x, y, 45, 37), 0, 4); }},
    {"a cached tile", [](TPowerDraw& d, const TAGFImage* image, int x, int y,
                         int) { d.RenderTile(image, Bounds(x, y, 29, 29), 0, 4); }},
    {"tinted", [](TPowerDraw& d, const TAGFImage* image, int x, int y,
                  int) { d.RenderImageColor(image, Bounds(x, y, 50, 50), 0, 0xC080FF40u, 5); }},
    {"turned",
     [](TPowerDraw& d, const TAGFImage* image, int x, int y, int i) {
         // Angles run from 37 to 37 + 23 · 29 = 704, past the full turn of 256, and no two calls
         // share a direction.
         d.TextureMap(image, RotatedQuad(32, 32, 16, 16, x, y, 37 + i * 29), Color4(kWhite), 0, 4);
     }},
    {"turned and tinted",
     [](TPowerDraw& d, const TAGFImage* image, int x, int y, int i) {
         // From i = 12 on the angle is negative: 200 − 12 · 17 = −4. The pivot (20, 10) is off the
         // centre of the 40 × 40 quad.
         d.TextureMap(image, RotatedQuad(40, 40, 20, 10, x, y, 200 - i * 17), Color4(0xFF8080FFu), 0, 4);
     }},
};

void DrawOneWay(TPowerDraw& d, const Way& way, const TAGFImage* image) {
    // Six calls to a row, 125 pixels apart, and four rows 140 apart, so the 24 draws do not touch
    // one another.
    for (int i = 0; i < kCallsOfAWay; ++i) way.Call(d, image, 30 + (i % 6) * 125, 30 + (i / 6) * 140, i);
}

// These tests build several renderers each, so they do without the ready-made one and must install
// and remove the backend themselves.
class PowerDrawImages : public zentest::TAtEachWidth {};
ZEN_AT_EACH_WIDTH(PowerDrawImages);

// A call in a frame waits in the frame's list until the frame ends; whatever happens to its
// image before that (new texels, a transparent colour, its patterns decoded anew, the image
// emptied or gone), the frame shows what the call drew when it was made.
TEST_P(PowerDrawImages, ACallWaitingInTheFrameDrawsTheImageAsItWasAtTheCall) {
    struct Case {
        const char* Name;
        // Takes the owning pointer by reference, so a case can destroy the image and not only
        // alter it.
        std::function<void(std::unique_ptr<TAGFImage>&)> Change;
    };
    const Case cases[] = {
        {"new texels",
         [](std::unique_ptr<TAGFImage>& image) {
             image->Assign(16, 16, 1, std::vector<TColor>(16 * 16, 0xFF0000FFu));
         }},
        {"a transparent colour",
         [](std::unique_ptr<TAGFImage>& image) { image->SetTransparent(0xFF5A0808u); }},
        {"decoded anew",
         [](std::unique_ptr<TAGFImage>& image) {
             // ASSERT_TRUE returns from this lambda only; the test goes on to end the scene and
             // compare.
             ASSERT_TRUE(DecodeImageRecord(EncodeImageRecord(NumberedImage(8, 8)), *image));
         }},
        {"emptied", [](std::unique_ptr<TAGFImage>& image) { image->Assign(0, 0, 0, {}); }},
        {"gone", [](std::unique_ptr<TAGFImage>& image) { image.reset(); }},
    };
    THeadlessBackend headless;
    SetBackend(&headless);
    const TAGFImage original = SoftImage(32);
    for (const Way& way : kWays) {
        // Drawn straight away: each call outside a frame is drawn as it is made.
        TPowerDraw straight;
        straight.Clear(0xFF203040u);
        DrawOneWay(straight, way, &original);
        const std::vector<TColor> expected = straight.BackBuffer().Pixels;
        for (const int threads : {1, 2})
            for (const Case& c : cases) {
                TPowerDraw later;
                later.DrawThreads = threads;
                later.DrawCostPerThread = 0;
                // A new image for each case, as Change may leave it altered or destroyed.
                auto image = std::make_unique<TAGFImage>(SoftImage(32));
                later.Clear(0xFF203040u);
                later.BeginScene();
                DrawOneWay(later, way, image.get());
                // The moment under test: the calls are made, but the scene has not ended.
                // Afterwards image may be null, so nothing below may read through it.
                c.Change(image);
                later.EndScene();
                EXPECT_TRUE(later.BackBuffer().Pixels == expected)
                    << way.Name << ", " << c.Name << ", " << threads << " threads";
            }
    }
    // The backend is a local here and must be taken out before it goes out of scope.
    SetBackend(nullptr);
}

// A frame of many images, each drawn twice far apart: every one of them is changed or gone
// before the frame ends, and each call still draws the texels its image held when it was made.
TEST_P(PowerDrawImages, EveryImageOfABusyFrameDrawsAsItWasAtTheCall) {
    constexpr int kImages = 600;
    using TImages = std::vector<std::unique_ptr<TAGFImage>>;
    const auto makeImages = [] {
        // Sizes run from 8 to 32 in turn. Each call builds a new set with equal texels, so the
        // reference run and the runs under test share no image.
        TImages images;
        for (int k = 0; k < kImages; ++k)
            images.push_back(std::make_unique<TAGFImage>(SoftImage(8 + k % 25)));
        return images;
    };
    // Call i draws image 7i mod 600: each image at calls k and k + 600.
    const auto drawAll = [](TPowerDraw& d, const TImages& images) {
        // 7 and 600 have no common factor, so the first 600 calls go through each image once and
        // the next 600 repeat the order: calls 1 and 601 both draw image 7.
        for (int i = 0; i < 2 * kImages; ++i)
            d.RenderImage(images[static_cast<std::size_t>(i * 7 % kImages)].get(),
                          Bounds(i * 37 % 780, i * 53 % 580, 21, 19), 0, 4);
    };
    THeadlessBackend headless;
    SetBackend(&headless);
    TPowerDraw straight;
    straight.Clear(0xFF203040u);
    // The temporary images are destroyed when this statement ends, which works because drawing
    // outside a scene is done by then.
    drawAll(straight, makeImages());
    const std::vector<TColor> expected = straight.BackBuffer().Pixels;
    for (const int threads : {1, 2}) {
        TPowerDraw later;
        later.DrawThreads = threads;
        later.DrawCostPerThread = 0;
        TImages images = makeImages();
        later.Clear(0xFF203040u);
        later.BeginScene();
        drawAll(later, images);
        for (std::size_t k = 0; k < images.size(); ++k) {
            // Even images become opaque red ones of 8 × 8; odd ones are freed, so a pointer to
            // them kept by the frame would dangle.
            if (k % 2 == 0)
                images[k]->Assign(8, 8, 1, std::vector<TColor>(8 * 8, 0xFF0000FFu));
            else
                images[k].reset();
        }
        later.EndScene();
        EXPECT_TRUE(later.BackBuffer().Pixels == expected) << threads << " threads";
    }
    SetBackend(nullptr);
}

} // namespace
} // namespace plat
