#include "platform/render/RasterHull.h"

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/render/AGFImage.h"
#include "platform/render/PowerDraw.h"
#include "platform/render/RasterSample.h"
#include "tests/support/VectorWidths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace plat {
namespace {

// The cut of a list of spans at every width, and held against Showing at each vector width.
class RasterHullCut : public zentest::TAtEachWidth {};
class RasterHullKernels : public zentest::TAtEachWidth {};
ZEN_AT_EACH_WIDTH(RasterHullCut);
ZEN_AT_EACH_VECTOR_WIDTH(RasterHullKernels);

// A pattern that is clear but for a blob around (cx, cy), its clear texels holding colour
// without alpha, as a colour key leaves them.
std::vector<TColor> Blob(int w, int h, int cx, int cy, int radius, std::mt19937& rng) {
    std::vector<TColor> texels(static_cast<std::size_t>(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool inside = (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
            const TColor rgb = rng() & 0x00FFFFFFu;
            const TColor alpha = inside ? (rng() % 4 == 0 ? 0x80u : 0xFFu) << 24 : 0;
            const bool keyed = !inside && rng() % 3 == 0;
            texels[static_cast<std::size_t>(y * w + x)] = inside ? rgb | alpha : (keyed ? rgb : 0);
        }
    return texels;
}

// An opaque light as the lights are drawn: bright at (cx, cy), fading to black at `radius` and
// black beyond, with dim texels (no channel above 11) strewn over the dark.
std::vector<TColor> Glow(int w, int h, int cx, int cy, int radius, std::mt19937& rng) {
    std::vector<TColor> texels(static_cast<std::size_t>(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double d = std::sqrt(double((x - cx) * (x - cx) + (y - cy) * (y - cy)));
            const auto level = static_cast<TColor>(std::max(0.0, 255.0 * (1.0 - d / std::max(radius, 1))));
            TColor rgb = level | (level * 3 / 4) << 8 | (level / 2) << 16;
            if (level == 0 && rng() % 4 == 0) rgb = (rng() % 12) | (rng() % 12) << 8 | (rng() % 12) << 16;
            texels[static_cast<std::size_t>(y * w + x)] = 0xFF000000u | rgb;
        }
    return texels;
}

// Which texels show to each hull, as its comment has it.
struct THullKind {
    const char* Name;
    const TTexelHull TPatternHulls::*Hull;
    bool (*Shows)(TColor);
};
const THullKind kHullKinds[] = {
    {"alpha", &TPatternHulls::Alpha, [](TColor t) { return t >> 24 != 0; }},
    {"any colour", &TPatternHulls::Any, [](TColor t) { return (t & 0x00FFFFFFu) != 0; }},
    {"lit", &TPatternHulls::Lit,
     [](TColor t) { return (t & 0xFFu) > 11 || (t >> 8 & 0xFFu) > 11 || (t >> 16 & 0xFFu) > 11; }},
};

// The texels a sample reads, as the samplers read them: bilinear the four around the point
// (u − ½, v − ½), nearest the one under (u, v), each clamped to the pattern.
bool ReadsShowingTexel(const std::vector<TColor>& texels, int w, int h, std::int64_t u, std::int64_t v,
                       bool bilinear, bool (*showing)(TColor)) {
    const auto shows = [&](std::int64_t c, std::int64_t r) {
        c = std::clamp<std::int64_t>(c, 0, w - 1);
        r = std::clamp<std::int64_t>(r, 0, h - 1);
        return showing(texels[static_cast<std::size_t>(r * w + c)]);
    };
    if (!bilinear) return shows(u >> 16, v >> 16);
    const std::int64_t x = (u - kFixedOne / 2) >> 16;
    const std::int64_t y = (v - kFixedOne / 2) >> 16;
    return shows(x, y) || shows(x + 1, y) || shows(x, y + 1) || shows(x + 1, y + 1);
}

// Every pixel left out of a span reads only clear texels, for spans crossing the pattern at
// any angle and zoom, starting inside, beside or far outside it.
// The spans of a list cut as a primitive's rows are: Cut over their starts and lengths, each
// start then moved on by whole steps to its first pixel that may show, a span where none may
// show left with no pixels.
void CutEach(const THullCut& hullCut, std::int64_t du, std::int64_t dv, std::vector<TSampleSpan>& spans) {
    std::vector<std::int64_t> u, v;
    std::vector<std::int32_t> n;
    for (const TSampleSpan& s : spans) {
        u.push_back(s.U);
        v.push_back(s.V);
        n.push_back(s.N);
    }
    std::vector<std::int32_t> first(spans.size());
    std::vector<std::int32_t> shown(spans.size());
    hullCut.Cut(static_cast<int>(spans.size()), u.data(), v.data(), n.data(), first.data(), shown.data());
    for (std::size_t i = 0; i < spans.size(); ++i) {
        spans[i].Dst += first[i];
        spans[i].U += du * first[i];
        spans[i].V += dv * first[i];
        spans[i].N = shown[i];
    }
}

TEST(RasterHull, APixelLeftOutReadsOnlyClearTexels) {
    std::mt19937 rng(7);
    int leftOut = 0;
    for (int round = 0; round < 400; ++round) {
        const int w = 4 + static_cast<int>(rng() % 60);
        const int h = 4 + static_cast<int>(rng() % 60);
        const auto make = round % 2 == 0 ? Blob : Glow;
        const auto texels = make(w, h, static_cast<int>(rng() % w), static_cast<int>(rng() % h),
                                 static_cast<int>(rng() % 12), rng);
        const TPatternHulls hulls = HullsOf(texels.data(), w, h);
        for (int span = 0; span < 50; ++span) {
            TSpanCoords c;
            c.U = static_cast<std::int64_t>(rng() % (w * 3 * kFixedOne)) - w * kFixedOne;
            c.V = static_cast<std::int64_t>(rng() % (h * 3 * kFixedOne)) - h * kFixedOne;
            c.DU = static_cast<std::int64_t>(rng() % (3 * kFixedOne)) - 3 * kFixedOne / 2;
            c.DV = static_cast<std::int64_t>(rng() % (3 * kFixedOne)) - 3 * kFixedOne / 2;
            if (span % 10 == 0) c.DV = 0;
            const int n = 1 + static_cast<int>(rng() % 200);
            for (const THullKind& kind : kHullKinds) {
                const TTexelHull& hull = hulls.*kind.Hull;
                int first = 0;
                int last = -1;
                if (!THullCut(hull, w, h, c.DU, c.DV).Showing(c.U, c.V, n, first, last))
                    first = n, last = n - 1;
                ASSERT_GE(first, 0);
                ASSERT_LT(last, n);
                for (int i = 0; i < n; ++i) {
                    if (i >= first && i <= last) continue;
                    ++leftOut;
                    for (const bool bilinear : {true, false})
                        ASSERT_FALSE(ReadsShowingTexel(texels, w, h, c.U + c.DU * i, c.V + c.DV * i, bilinear,
                                                       kind.Shows))
                            << kind.Name << " round " << round << " span " << span << " pixel " << i;
                }
            }
        }
    }
    EXPECT_GT(leftOut, 10000) << "the spans crossing the blobs should lose their clear ends";
}

// A primitive's spans cut in one call (four or eight bounds at a time) come out
// as each span cut by Showing: the start moved on by whole steps, an empty span left with none.
TEST_P(RasterHullKernels, CuttingAListOfSpansCutsEachAsShowingDoes) {
    std::mt19937 rng(11);
    int cut = 0;
    for (int round = 0; round < 300; ++round) {
        const int w = 4 + static_cast<int>(rng() % 60);
        const int h = 4 + static_cast<int>(rng() % 60);
        const int cx = static_cast<int>(rng() % w);
        const int cy = static_cast<int>(rng() % h);
        const auto texels = Blob(w, h, cx, cy, static_cast<int>(rng() % 12), rng);
        const TPatternHulls hulls = HullsOf(texels.data(), w, h);
        // Some steps leave a bound flat: along a row or a column (a stretched sprite's spans), or
        // along a diagonal.
        const auto step = [&] {
            return static_cast<std::int64_t>(rng() % (3 * kFixedOne)) - 3 * kFixedOne / 2;
        };
        const std::int64_t du = round % 10 == 5 ? 0 : step();
        const std::int64_t dv = round % 10 == 0 ? 0 : round % 10 == 3 ? du : round % 10 == 7 ? -du : step();
        const THullCut hullCut(hulls.Alpha, w, h, du, dv);
        std::vector<TColor> row(256);
        std::vector<TSampleSpan> spans;
        // A count of spans that leaves a part of a step of four or eight over.
        const int spanCount = 37 + round % 8;
        for (int span = 0; span < spanCount; ++span) {
            // Mostly around the pattern, some far off it (judged by no bound), and some through the
            // blob, whose ends every bound of the hull may decide.
            const std::int64_t reach = span % 13 == 0 ? std::int64_t{1} << 45 : kFixedOne * (w + h);
            const auto coord = [&] { return static_cast<std::int64_t>(rng() % (2 * reach)) - reach; };
            const int n = 1 + static_cast<int>(rng() % 200);
            if (span % 2 == 1) {
                const std::int64_t before = rng() % n; // the pixel on the blob's centre
                spans.push_back({row.data() + rng() % 50, (cx * kFixedOne + kFixedOne / 2) - du * before,
                                 (cy * kFixedOne + kFixedOne / 2) - dv * before, n});
                continue;
            }
            spans.push_back({row.data() + rng() % 50, coord(), coord(), n});
        }
        std::vector<TSampleSpan> got = spans;
        CutEach(hullCut, du, dv, got);
        for (std::size_t i = 0; i < spans.size(); ++i) {
            const TSampleSpan& s = spans[i];
            int first = 0;
            int last = 0;
            if (!hullCut.Showing(s.U, s.V, s.N, first, last)) {
                ASSERT_EQ(got[i].N, 0) << "round " << round << " span " << i;
                continue;
            }
            cut += first > 0 || last < s.N - 1 ? 1 : 0;
            ASSERT_EQ(got[i].Dst, s.Dst + first) << "round " << round << " span " << i;
            ASSERT_EQ(got[i].U, s.U + du * first);
            ASSERT_EQ(got[i].V, s.V + dv * first);
            ASSERT_EQ(got[i].N, last - first + 1);
        }
    }
    EXPECT_GT(cut, 300) << "many spans crossing the blobs should lose their clear ends";
}

// One showing texel, (5, 5) of a 10 × 10 pattern, and spans along its row at zoom 1: bilinear
// reads reach it from one texel away, so of a span starting on texel 0, pixels 4..6 are kept.
TEST(RasterHull, ASpanKeepsThePixelsWithinOneTexelOfWhatShows) {
    std::vector<TColor> texels(100, 0);
    texels[55] = 0xFFFFFFFFu;
    const TPatternHulls hulls = HullsOf(texels.data(), 10, 10);
    struct Case {
        const char* name;
        TSpanCoords coords;
        int n;
        bool any;
        int first, last;
    };
    const std::int64_t one = kFixedOne;
    const Case cases[] = {
        {"along the row", {one / 2, 5 * one + one / 2, one, 0}, 10, true, 4, 6},
        {"backwards along it", {9 * one + one / 2, 5 * one + one / 2, -one, 0}, 10, true, 3, 5},
        {"one row above", {one / 2, 4 * one + one / 2, one, 0}, 10, true, 4, 6},
        {"eight rows above", {one / 2, -3 * one + one / 2, one, 0}, 10, true, 0, 9},
        {"from far outside on the left", {-5 * one, 5 * one + one / 2, one, 0}, 10, true, 0, 4},
        {"into the far right", {one / 2, 5 * one + one / 2, one, 0}, 20, true, 4, 19},
    };
    for (const Case& c : cases) {
        int first = -1;
        int last = -1;
        ASSERT_EQ(THullCut(hulls.Alpha, 10, 10, c.coords.DU, c.coords.DV)
                      .Showing(c.coords.U, c.coords.V, c.n, first, last),
                  c.any)
            << c.name;
        EXPECT_EQ(first, c.first) << c.name;
        EXPECT_EQ(last, c.last) << c.name;
    }
    int first = -1;
    int last = -1;
    EXPECT_FALSE(THullCut(hulls.Alpha, 10, 10, one, 0).Showing(one / 2, 2 * one + one / 2, 10, first, last))
        << "three rows above reads nothing that shows";
}

// A 24 × 24 pattern clear but for an octagon of opaque texels: columns and rows 8 .. 16,
// c + r in 18 .. 30 and c − r in −6 .. 6, so each of its eight faces holds several texels.
std::vector<TColor> OctagonPattern() {
    std::vector<TColor> texels(24 * 24, 0);
    for (int r = 0; r < 24; ++r)
        for (int c = 0; c < 24; ++c)
            if (c >= 8 && c <= 16 && r >= 8 && r <= 16 && c + r >= 18 && c + r <= 30 && c - r >= -6 &&
                c - r <= 6)
                texels[static_cast<std::size_t>(r * 24 + c)] = 0xFF204080u;
    return texels;
}

// A face of the octagon's reach: where A·x + B·y reaches Bound.
struct THullFace {
    const char* Name;
    int A, B;
    int Bound;
    bool High; // the octagon lies below the bound
};

// The sample (u, v) at t along the face, where its coordinate is q (both 16.16, texel centres on
// whole numbers).
void OnFace(const THullFace& face, std::int64_t q, std::int64_t t, std::int64_t& u, std::int64_t& v) {
    std::int64_t x = t;
    std::int64_t y = face.B * (q - t);
    if (face.B == 0) x = q, y = t;
    if (face.A == 0) y = q;
    u = x + kFixedOne / 2;
    v = y + kFixedOne / 2;
}

// The spans cut one by one and as a list: no pixel left out reads a texel of the octagon, and
// the list comes out as each span cut alone.
void ExpectCutKeepsWhatReads(const std::vector<TColor>& texels, const THullCut& hullCut, std::int64_t du,
                             std::int64_t dv, const std::vector<TSampleSpan>& spans) {
    std::vector<TSampleSpan> cut = spans;
    CutEach(hullCut, du, dv, cut);
    for (std::size_t i = 0; i < spans.size(); ++i) {
        const TSampleSpan& s = spans[i];
        int first = 0;
        int last = -1;
        const bool any = hullCut.Showing(s.U, s.V, s.N, first, last);
        if (!any) first = s.N, last = s.N - 1;
        for (int p = 0; p < s.N; ++p) {
            if (p >= first && p <= last) continue;
            for (const bool bilinear : {true, false})
                ASSERT_FALSE(ReadsShowingTexel(texels, 24, 24, s.U + du * p, s.V + dv * p, bilinear,
                                               kHullKinds[0].Shows))
                    << "step " << du << ", " << dv << " span at " << s.U << ", " << s.V << " n " << s.N
                    << ": pixel " << p << " left out" << (bilinear ? " (bilinear)" : " (nearest)");
        }
        ASSERT_EQ(cut[i].N, any ? last - first + 1 : 0) << "step " << du << ", " << dv << " span " << i;
        if (!any) continue;
        ASSERT_EQ(cut[i].Dst, s.Dst + first) << "step " << du << ", " << dv << " span " << i;
        ASSERT_EQ(cut[i].U, s.U + du * first);
        ASSERT_EQ(cut[i].V, s.V + dv * first);
    }
}

// Spans with an end pixel on a face of the hull's reach, or a 16.16 unit or two inside or
// outside it, at points along the face on and just off the quarter texels, stepping either way
// across it. A bilinear sample at (x, y) (texel units, centres on whole numbers) reads columns
// ⌊x⌋ and ⌊x⌋ + 1 of rows ⌊y⌋ and ⌊y⌋ + 1, so for the octagon it reaches a texel that shows only while x lies
// in [7, 17), y in [7, 17), x + y in [16, 32) and x − y in (−8, 8): on the low faces of x, y and x + y the
// sample on the face reads it; on the others, samples one unit inside (two for x + y, each coordinate a unit
// below a whole number) do. No pixel left out of a span may read a texel that shows, and the batch cut gives
// what Showing gives.
TEST_P(RasterHullCut, EndPixelsOnTheFacesOfTheHullAreKeptWhenTheyReadIt) {
    const auto texels = OctagonPattern();
    const TPatternHulls hulls = HullsOf(texels.data(), 24, 24);
    const TTexelHull& hull = hulls.Alpha;
    ASSERT_FALSE(hull.Empty);
    EXPECT_EQ(hull.MinC, 8);
    EXPECT_EQ(hull.MaxC, 16);
    EXPECT_EQ(hull.MinR, 8);
    EXPECT_EQ(hull.MaxR, 16);
    EXPECT_EQ(hull.MinSum, 18);
    EXPECT_EQ(hull.MaxSum, 30);
    EXPECT_EQ(hull.MinDiff, -6);
    EXPECT_EQ(hull.MaxDiff, 6);
    const THullFace faces[] = {
        {"left", 1, 0, 7, false},          {"right", 1, 0, 17, true},     {"top", 0, 1, 7, false},
        {"bottom", 0, 1, 17, true},        {"top left", 1, 1, 16, false}, {"bottom right", 1, 1, 32, true},
        {"bottom left", 1, -1, -8, false}, {"top right", 1, -1, 8, true},
    };
    const std::int64_t one = kFixedOne;
    // Turned steps at zoom 1 and 4, in both directions: none runs along a face.
    const std::int64_t baseSteps[][2] = {{one, one / 4}, {one / 4, one}, {one, -one / 2}, {one / 2, -one}};
    std::vector<TColor> row(64);
    for (const THullFace& face : faces) {
        SCOPED_TRACE(face.Name);
        int readAtTheFace = 0;
        for (const auto& base : baseSteps)
            for (const std::int64_t sign : {1, -1})
                for (const std::int64_t zoom : {1, 4}) {
                    const std::int64_t du = sign * base[0] / zoom;
                    const std::int64_t dv = sign * base[1] / zoom;
                    std::vector<TSampleSpan> spans;
                    for (std::int64_t quarter = 0; quarter <= 24 * one; quarter += one / 4)
                        for (const std::int64_t t : {quarter, quarter - 1})
                            for (const std::int64_t inward : {-1, 0, 1, 2}) {
                                std::int64_t u = 0;
                                std::int64_t v = 0;
                                OnFace(face, face.Bound * one + (face.High ? -inward : inward), t, u, v);
                                readAtTheFace +=
                                    ReadsShowingTexel(texels, 24, 24, u, v, true, kHullKinds[0].Shows);
                                // The sample as the first pixel of a span or the last.
                                for (const auto& [n, at] :
                                     {std::pair{1, 0}, std::pair{9, 0}, std::pair{9, 8}})
                                    spans.push_back({row.data(), u - du * at, v - dv * at, n});
                            }
                    ExpectCutKeepsWhatReads(texels, THullCut(hull, 24, 24, du, dv), du, dv, spans);
                    if (HasFatalFailure()) return;
                }
        EXPECT_GT(readAtTheFace, 0) << "some samples on the face should reach the octagon";
    }
}

// Sprites and lights turned at every angle and zoom, stretched, or drawn texel for pixel, in
// every effect code, tinted and not, bilinear and nearest, over a busy frame: cutting the clear
// ends of their spans changes no pixel.
TEST_P(RasterHullCut, CuttingClearSpansChangesNoPixel) {
    THeadlessBackend headless;
    SetBackend(&headless);
    std::mt19937 rng(11);
    std::vector<TAGFImage> images;
    for (int k = 0; k < 6; ++k) {
        const int w = 16 + 8 * k;
        const int h = 64 - 6 * k;
        std::vector<TColor> texels;
        for (int p = 0; p < 2; ++p) {
            const auto make = k % 2 == 0 ? Blob : Glow;
            const auto pattern = make(w, h, w / 2 + p, h / 2 - p, std::min(w, h) / 3, rng);
            texels.insert(texels.end(), pattern.begin(), pattern.end());
        }
        images.emplace_back().Assign(w, h, 2, std::move(texels));
    }
    TPowerDraw cut;
    TPowerDraw whole;
    whole.CutClearSpans = false;
    for (const bool bilinear : {true, false}) {
        cut.Antialias = whole.Antialias = bilinear;
        for (int effect = 0; effect <= 37; ++effect) {
            const std::uint32_t seed = rng();
            for (TPowerDraw* draw : {&cut, &whole}) {
                std::mt19937 frame(seed);
                for (TColor& px : draw->BackBuffer().Pixels) px = frame() | 0xFF000000u;
                for (int s = 0; s < 60; ++s) {
                    const TAGFImage& image = images[frame() % images.size()];
                    const int zoom = 50 + static_cast<int>(frame() % 120);
                    const TQuad quad =
                        RotatedQuad(image.PatternWidth() * zoom / 100, image.PatternHeight() * zoom / 100, 7,
                                    9, static_cast<int>(frame() % 900) - 50,
                                    static_cast<int>(frame() % 700) - 50, static_cast<int>(frame() % 256));
                    const TColor tint = s / 3 % 2 == 0 ? 0xFFFFFFFFu : frame();
                    const int pattern = static_cast<int>(frame() % 2);
                    if (s % 3 == 0) {
                        draw->TextureMap(&image, quad, {tint, tint, tint, tint}, pattern, effect);
                        continue;
                    }
                    if (s % 3 == 1) {
                        draw->RenderImageColor(&image,
                                               Bounds(static_cast<int>(quad[0].X),
                                                      static_cast<int>(quad[0].Y), image.PatternWidth(),
                                                      image.PatternHeight()),
                                               pattern, tint, effect);
                        continue;
                    }
                    // Stretched, not turned: the quad's corner as the rect's, its size on each axis
                    // apart.
                    const int width = image.PatternWidth() * (50 + static_cast<int>(frame() % 120)) / 100;
                    draw->RenderImageColor(&image,
                                           Bounds(static_cast<int>(quad[0].X), static_cast<int>(quad[0].Y),
                                                  width, image.PatternHeight() * zoom / 100),
                                           pattern, tint, effect);
                }
            }
            ASSERT_EQ(cut.BackBuffer().Pixels, whole.BackBuffer().Pixels)
                << "effect " << effect << (bilinear ? " bilinear" : " nearest");
        }
    }
    SetBackend(nullptr);
}

} // namespace
} // namespace plat
