// Drawing a frame in bands on several threads gives the pixels one thread draws.
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/render/AGFImage.h"
#include "platform/render/PowerDraw.h"
#include "tests/support/DiscPattern.h"
#include "tests/support/VectorWidths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace plat {
namespace {

TAGFImage Opaque(int size) {
    std::vector<TColor> texels;
    for (int i = 0; i < size * size; ++i)
        texels.push_back(static_cast<TColor>(i * 2654435761u) | 0xFF000000u);
    TAGFImage image;
    image.Assign(size, size, 1, std::move(texels));
    return image;
}

// A game-like frame with every kind of drawing call, each crossing rows wherever the bands
// may be cut: a floor of sampled and cached tiles at a zoom, turned and tinted sprites, lights,
// gradients, outlines, lines, circles, points and text-sized rects, and the fog over it all.
void DrawScene(TPowerDraw& draw, const TAGFImage& tile, const TAGFImage& sprite, const TAGFImage& light) {
    std::mt19937 random(77);
    draw.Clear(0x00203040);
    draw.BeginScene();
    for (int top = -37; top < 600; top += 105)
        for (int left = -61; left < 800; left += 105) {
            const TRect box{left, top, left + 107, top + 107};
            if ((left / 105 + top / 105) % 3 == 0)
                draw.RenderImage(&tile, box, 0, 4);
            else
                draw.RenderTile(&tile, box, 0, 4);
        }
    for (int i = 0; i < 300; ++i) {
        const int x = static_cast<int>(random() % 860) - 30;
        const int y = static_cast<int>(random() % 660) - 30;
        const int size = 20 + static_cast<int>(random() % 80);
        const TColor tint = i % 3 == 0 ? 0xFFFFFFFFu : static_cast<TColor>(random()) | 0x80000000u;
        draw.TextureMap(&sprite,
                        RotatedQuad(size, size, size / 2, size / 3, x, y, static_cast<int>(random())),
                        Color4(tint), 0, i % 4 == 0 ? 5 : 4);
    }
    for (int i = 0; i < 40; ++i)
        draw.RenderImageColor(&light,
                              Bounds(static_cast<int>(random() % 800) - 64,
                                     static_cast<int>(random() % 600) - 64, 128 + i, 120),
                              0, 0xFF60A0FF, 10);
    draw.FillQuad({{{13.3, 40.6}, {700.1, 90.2}, {640.9, 530.4}, {60.2, 580.7}}},
                  {0x80FF0000u, 0x8000FF00u, 0x800000FFu, 0x80FFFFFFu}, 4);
    draw.FillRect4(Bounds(100, 250, 500, 120), {0xFF102030u, 0xFF405060u, 0xFF708090u, 0xFFA0B0C0u}, 2);
    draw.TextureMap(&sprite, {{{500, 100}, {760, 180}, {720, 590}, {420, 560}}},
                    {0xFFFFFFFFu, 0xFF80FF80u, 0x80FFFFFFu, 0xFF8080FFu}, 0, 5);
    for (int i = 0; i < 30; ++i) {
        const int x = static_cast<int>(random() % 800);
        const int y = static_cast<int>(random() % 600);
        draw.WireRect4(Bounds(x - 40, y - 50, 90, 110), 0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu,
                       2);
        draw.Line(x, y, 800 - x, 600 - y, 0xFFFFFF00u, 0x80FF00FFu, 4);
        draw.SmoothLine(x + 0.3, y + 0.7, x * 0.5 + 3.1, 599.2 - y, 0xFF80FFC0u);
        draw.Circle(x, y, 5 + i * 3, 0xC0FFFFFFu, 4);
        draw.PutPixel(x, y, 0xFFFFFFFFu, 0);
        draw.FillRect(Bounds(x, y, 7, 12), 0xA0E0E0E0u, 4);
    }
    // Lines and rings reaching far past the frame, steep, shallow and level, across every band.
    draw.Line(-100000, 5, 100000, 590, 0xFFFF8000u, 0xFF0080FFu, 4);
    draw.Line(5, -100000, 700, 100000, 0xFF00FF80u, 0xFF8000FFu, 2);
    draw.Line(-3000, 333, 3000, 334, 0xFFFFFFFFu, 0xFF000000u, 0);
    draw.SmoothLine(-90000.5, 10.25, 90000.5, 580.75, 0xFFFFC080u);
    draw.SmoothLine(20.5, -90000.25, 780.5, 90000.75, 0xFFC0FF80u);
    draw.SmoothLine(-5000.0, 299.5, 5000.0, 299.5, 0xFF80C0FFu);
    draw.Circle(400, 300, 100000, 0xFFFFFFFFu, 4);
    draw.Circle(400, 5000, 4800, 0xFFFF00FFu, 2);
    draw.FillQuad({{{0, 0}, {800, 0}, {800, 600}, {0, 600}}}, Color4(0x6F8C8C8C), 4);
    draw.EndScene();
}

// The scene's images, and the scene as one thread draws it.
struct TSceneImages {
    TAGFImage Tile = Opaque(128);
    TAGFImage Sprite = zentest::DiscImage(64);
    TAGFImage Light = zentest::DiscImage(128);

    std::vector<TColor> OneThreadFrame(bool antialias) const {
        TPowerDraw one;
        one.DrawThreads = 1;
        one.Antialias = antialias;
        DrawScene(one, Tile, Sprite, Light);
        return one.BackBuffer().Pixels;
    }
};

std::size_t Differing(const std::vector<TColor>& got, const std::vector<TColor>& expected) {
    std::size_t differing = 0;
    for (std::size_t i = 0; i < got.size(); ++i) differing += got[i] != expected[i] ? 1 : 0;
    return differing;
}

// The frames at every width, and each vector width's held against the plain width's.
class DrawThreads : public zentest::TAtEachWidth {};
class DrawWidths : public zentest::TAtEachWidth {};
ZEN_AT_EACH_WIDTH(DrawThreads);
ZEN_AT_EACH_VECTOR_WIDTH(DrawWidths);

// Every kind of drawing call at the width gives the plain width's pixels.
TEST_P(DrawWidths, TheSceneIsThePlainWidthsPixels) {
    THeadlessBackend headless;
    SetBackend(&headless);
    const TSceneImages images;
    for (const bool antialias : {true, false}) {
        std::vector<TColor> plain;
        zentest::AtPlainWidth([&] { plain = images.OneThreadFrame(antialias); });
        EXPECT_EQ(Differing(images.OneThreadFrame(antialias), plain), 0u) << "antialias " << antialias;
    }
    SetBackend(nullptr);
}

TEST_P(DrawThreads, EveryBandingGivesTheFrameOneThreadDraws) {
    THeadlessBackend headless;
    SetBackend(&headless);
    const TSceneImages images;
    for (const bool antialias : {true, false}) {
        const std::vector<TColor> expected = images.OneThreadFrame(antialias);
        for (const int threads : {2, 3, 7}) {
            TPowerDraw many;
            many.DrawThreads = threads;
            many.DrawCostPerThread = 0; // every frame in bands, however light
            many.Antialias = antialias;
            // Twice: the second frame meets the tiles already sampled by each thread.
            for (int frame = 0; frame < 2; ++frame) {
                DrawScene(many, images.Tile, images.Sprite, images.Light);
                EXPECT_EQ(Differing(many.BackBuffer().Pixels, expected), 0u)
                    << "antialias " << antialias << ", " << threads << " threads, frame " << frame;
            }
        }
    }
    SetBackend(nullptr);
}

// Frames one after another on the same threads, each taking as many of them as its cost asks:
// the workers a frame leaves asleep take nothing of it, and the pixels stay one thread's.
TEST_P(DrawThreads, FramesSharedByTheirCostGiveThePixelsOneThreadDraws) {
    THeadlessBackend headless;
    SetBackend(&headless);
    const TSceneImages images;
    const std::vector<TColor> expected = images.OneThreadFrame(true);
    TPowerDraw shared;
    shared.DrawThreads = 4;
    // The scene costs about 9.6 million: two threads (the first list of the workers, which all
    // start with it), four, three, one, four, one and four.
    for (const double costPerThread : {4e6, 1.0, 3e6, 1e12, 0.0, 5e6, 2e6}) {
        shared.DrawCostPerThread = costPerThread;
        DrawScene(shared, images.Tile, images.Sprite, images.Light);
        EXPECT_EQ(Differing(shared.BackBuffer().Pixels, expected), 0u)
            << "a thread for every " << costPerThread;
    }
    SetBackend(nullptr);
}

// The frame is drawn before anyone looks at it or shows it: a look in the middle of a frame
// sees every call made so far, and the calls still count one by one.
TEST_P(DrawThreads, ALookDrawsWhatWasRecordedFirst) {
    THeadlessBackend headless;
    SetBackend(&headless);
    TPowerDraw draw;
    draw.DrawThreads = 2;
    draw.DrawCostPerThread = 0;
    draw.Clear(0);
    draw.BeginScene();
    for (int i = 0; i < 40; ++i)
        draw.FillRect(Bounds(i * 20, 0, 20, 600), 0xFF000000u | static_cast<TColor>(i), 0);
    EXPECT_EQ(draw.PrimitiveCount(), 40);
    EXPECT_EQ(draw.BackBuffer().At(795, 599), 0xFF000027u) << "the last strip, drawn at the look";
    draw.FillRect(Bounds(0, 0, 800, 600), 0xFF00FF00u, 0);
    draw.EndScene();
    draw.Present();
    ASSERT_EQ(headless.PresentCount, 1);
    ASSERT_EQ(headless.LastPresented.size(), 800u * 600u);
    EXPECT_EQ(headless.LastPresented[300 * 800 + 400], 0xFF00FF00u) << "the frame shown holds every call";
    EXPECT_EQ(draw.FrontBuffer().At(400, 300), 0xFF00FF00u);
    SetBackend(nullptr);
}

// A frame shown without a look first is handed to the backend band by band as it is drawn: on
// one thread and on several, in a long list, a short one and none at all, every row goes over
// once, and what is shown is the frame one thread draws.
TEST_P(DrawThreads, APresentedFrameHandsOverEveryRowOnceWithItsFinalPixels) {
    THeadlessBackend headless;
    SetBackend(&headless);
    const TSceneImages images;
    const std::vector<TColor> expected = images.OneThreadFrame(true);
    const auto everyRowOnce = [&] {
        return headless.LastRowsTaken.size() == 600u &&
               std::all_of(headless.LastRowsTaken.begin(), headless.LastRowsTaken.end(),
                           [](int taken) { return taken == 1; });
    };
    for (const int threads : {1, 2, 4}) {
        TPowerDraw draw;
        draw.DrawThreads = threads;
        draw.DrawCostPerThread = threads == 1 ? 2.5e6 : 0.0;
        DrawScene(draw, images.Tile, images.Sprite, images.Light);
        draw.Present();
        EXPECT_TRUE(everyRowOnce()) << threads << " threads";
        EXPECT_EQ(Differing(headless.LastPresented, expected), 0u) << threads << " threads";
        // A short list, then a frame with nothing drawn since the last present.
        draw.Clear(0x00102030);
        draw.BeginScene();
        draw.FillRect(Bounds(10, 290, 780, 20), 0xFFFFFFFFu, 0);
        draw.EndScene();
        draw.Present();
        EXPECT_TRUE(everyRowOnce()) << threads << " threads, a short list";
        EXPECT_EQ(Differing(headless.LastPresented, draw.BackBuffer().Pixels), 0u) << threads << " threads";
        draw.Present();
        EXPECT_TRUE(everyRowOnce()) << threads << " threads, nothing drawn";
        EXPECT_EQ(Differing(headless.LastPresented, draw.BackBuffer().Pixels), 0u) << threads << " threads";
    }
    SetBackend(nullptr);
}

} // namespace
} // namespace plat
