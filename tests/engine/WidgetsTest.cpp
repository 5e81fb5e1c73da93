/*
 * Counters and pixels left by the loading screen, the rotating grid, the cursor and the menu smoke
 * are checked after a known number of drawing calls. The state lives in globals such as
 * LoadingAngle, MousePos and MenuSmoke, and it moves on by the call, not by the clock, so the
 * number and order of calls in a test decide its result. Tests that draw images fill the image
 * lists first, either through the fixture class or by hand. Random starts are checked by setting
 * plat::RandSeed again and repeating the same draws.
 */
#include "tests/engine/EngineFixture.h"

#include "platform/system/Rtl.h"

#include <cstdlib>
#include <set>

namespace zen::test {
namespace {

class Widgets : public EngineFixture {
protected:
    // "Cursor" in table 1 and "smoke" in table 4, the cursor's pattern p coloured p + 1.
    void LoadWidgetImages() {
        std::vector<plat::TColor> cursorColours;
        // The + 1 keeps pattern 0 apart from a screen cleared to 0. A test that takes it off again
        // reads -1 where no cursor was drawn.
        for (int p = 0; p < 11; ++p) cursorColours.push_back(static_cast<plat::TColor>(p + 1));
        listMain.Add(new plat::TAGFImage(MakeImage(4, 4, cursorColours)));
        ImageNamesMain[0] = "Cursor";
        listEffects.Add(new plat::TAGFImage(MakeImage(8, 8, std::vector<plat::TColor>(16, 0xFFFFFF))));
        ImageNamesEffects[0] = "smoke";
    }
};

TEST_F(Widgets, LoadingAngleWrapsAfterShowing360) {
    // From 351 the steps of 3 give 354, 357 and 360. The angle 360 is kept for one frame and
    // followed by 0, so a plain remainder by 360 would fail at the third value.
    LoadingAngle = 351;
    std::vector<int> angles;
    for (int i = 0; i < 5; ++i) {
        DrawLoadingScreen();
        angles.push_back(LoadingAngle);
    }
    EXPECT_EQ(angles, (std::vector<int>{354, 357, 360, 0, 3}));
}

TEST_F(Widgets, LoadingScreenGrowsItsBarOnePixelAFrame) {
    LoadFonts(2, 6);
    // Only the difference from here counts, so frames presented during the set-up do not matter.
    const int presented = backend.PresentCount;
    for (int i = 0; i < 40; ++i) DrawLoadingScreen();
    EXPECT_EQ(backend.PresentCount - presented, 40) << "every frame is presented";
    EXPECT_EQ(LoadingProgress, 40);
    // The bar starts at x = 277, so after 40 frames its last column is 277 + 40 - 1 = 316 and 317
    // is the first column past it.
    EXPECT_EQ(Pixel(277, 520), 0x8D776Bu) << "the bar is opaque";
    EXPECT_EQ(Pixel(316, 534), 0x8D776Bu);
    EXPECT_NE(Pixel(317, 520), 0x8D776Bu) << "past the bar the frame is added onto the screen";
    EXPECT_NE(Pixel(317, 520), 0x554740u);
    EXPECT_EQ(Pixel(10, 10), 0x554740u) << "the background";
    EXPECT_EQ(Pixel(400, 282), 0u) << "LOADING in black, centred on 400";
    EXPECT_EQ(Pixel(400, 312), 0u) << "PLEASE WAIT below it";
}

// The bar's frame adds slate to the background and its outline green on top, each byte held
// to FF; the bar inside paints slate opaque, one pixel per frame drawn.
TEST_F(Widgets, TheLoadingBarsFrameAndBarAtTheirPlaces) {
    for (int i = 0; i < 10; ++i) DrawLoadingScreen();
    // Byte by byte, 55 + 8D = E2, 47 + 77 = BE and 40 + 6B = AB, which gives kFilled. The outline
    // then lifts the two upper bytes to FF and leaves AB as it is.
    constexpr plat::TColor kBack = 0x554740, kFilled = 0xE2BEAB, kOutlined = 0xFFFFAB;
    struct Case {
        const char* Name;
        int X, Y;
        plat::TColor Color;
    };
    // Most rows come in pairs on the two sides of an edge: the frame spans x 272 to 538 and y 510
    // to 539, the bar y 515 to 534. Ten frames fill columns 277 to 286, so 287 still shows the
    // frame's own fill.
    const Case cases[] = {
        {"left of the frame", 271, 525, kBack},
        {"its left side", 272, 525, kOutlined},
        {"inside the frame", 273, 525, kFilled},
        {"its right side", 538, 525, kOutlined},
        {"right of the frame", 539, 525, kBack},
        {"above the frame", 400, 509, kBack},
        {"its top", 400, 510, kOutlined},
        {"its bottom", 400, 539, kOutlined},
        {"under the frame", 400, 540, kBack},
        {"above the bar", 280, 514, kFilled},
        {"the bar's first pixel", 277, 515, 0x8D776B},
        {"its tenth column", 286, 534, 0x8D776B},
        {"past the bar", 287, 520, kFilled},
        {"under the bar", 280, 535, kFilled},
    };
    for (const Case& c : cases) EXPECT_EQ(Pixel(c.X, c.Y), c.Color) << c.Name;
}

TEST_F(Widgets, GridAtAngleZeroIsSquare) {
    draw.Clear(0);
    DrawRotatingGrid(100, 100, 0, 10.0L, false, false);
    int lit = 0;
    // The scan runs past the grid on every side. A stray point at 90 or 310 would pass the
    // remainder checks, being a multiple of ten away, and only the count of 441 would reveal it.
    for (int y = 90; y < 320; ++y)
        for (int x = 90; x < 320; ++x)
            if (Pixel(x, y) == 0xFFFFFFu) {
                ++lit;
                EXPECT_EQ((x - 100) % 10, 0) << x << "," << y;
                EXPECT_EQ((y - 100) % 10, 0) << x << "," << y;
            }
    EXPECT_EQ(lit, 21 * 21);
    EXPECT_EQ(Pixel(300, 300), 0xFFFFFFu) << "the far corner of the 20·Scale box";
}

TEST_F(Widgets, GridAt90GathersOnTheDiagonal) {
    draw.Clear(0);
    DrawRotatingGrid(100, 100, 90, 10.0L, false, false);
    int lit = 0;
    for (int y = 80; y < 330; ++y)
        for (int x = 80; x < 330; ++x)
            if (Pixel(x, y) == 0xFFFFFFu) {
                ++lit;
                // Rounding may put a point one pixel off the diagonal. Many grid points share a
                // pixel here, so the lit pixels are held to a range, 21 to 84, instead of an exact
                // number.
                EXPECT_LE(std::abs((x - 100) - (y - 100)), 1) << x << "," << y;
            }
    EXPECT_GE(lit, 21);
    EXPECT_LE(lit, 2 * 21 * 2);
}

TEST_F(Widgets, GridLinesAtAngleZeroAreAxisParallel) {
    draw.Clear(0);
    draw.BeginScene();
    const int before = draw.PrimitiveCount();
    DrawRotatingGrid(100, 100, 0, 10.0L, true, false);
    // 21 lines each way make 42. The count is taken as a difference from the value read after
    // BeginScene.
    EXPECT_EQ(draw.PrimitiveCount() - before, 42);
    EXPECT_NE(Pixel(100, 150), 0u) << "the left line starts bright";
    EXPECT_NE(Pixel(150, 100), 0u);
    EXPECT_EQ(Pixel(155, 155), 0u) << "nothing between the lines";
}

TEST_F(Widgets, CursorShowsEachPatternForTwoCalls) {
    LoadWidgetImages();
    MousePos = {50, 60};
    std::vector<int> shown;
    // Eleven patterns for two calls each take 22 calls; the last two show the return to pattern 0.
    for (int i = 0; i < 24; ++i) {
        draw.Clear(0);
        DrawCursor();
        shown.push_back(static_cast<int>(Pixel(51, 61)) - 1);
    }
    const std::vector<int> expected = {0, 0, 1, 1, 2, 2, 3, 3, 4,  4,  5, 5,
                                       6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 0, 0};
    EXPECT_EQ(shown, expected);
}

TEST_F(Widgets, CursorMovesWithTheMouseBeforeDrawing) {
    LoadWidgetImages();
    MouseSens = 1.0L;
    MousePos = {50, 60};
    input.MouseDelta = {10, -5};
    draw.Clear(0);
    DrawCursor();
    // With a sensitivity of 1 the delta is added unchanged: 50 + 10 = 60 and 60 - 5 = 55. The
    // pixel checks then show that the same call already draws at the new place.
    EXPECT_EQ(MousePos, (plat::TPoint{60, 55}));
    EXPECT_EQ(Pixel(60, 55), 1u);
    EXPECT_EQ(Pixel(59, 55), 0u);
}

TEST_F(Widgets, FirstSmokeCallStartsEveryPuffFromTheGenerator) {
    LoadWidgetImages();
    plat::RandSeed = 12345;
    DrawSmokeParticles();
    // The same seed gives the same numbers only if they are drawn in the same order: puff by puff,
    // X before speed. The untouched Alpha of 265 and Y of 570 show that a puff is not stepped in
    // the call that starts it.
    plat::RandSeed = 12345;
    for (const TSmokeParticle& puff : MenuSmoke) {
        const int x = plat::Random(800);
        const float speed = static_cast<float>(plat::Random(100) / 50.0L);
        EXPECT_TRUE(puff.Active);
        EXPECT_EQ(puff.X, x);
        EXPECT_EQ(puff.Speed, speed);
        EXPECT_EQ(puff.Y, 570.0f);
        EXPECT_EQ(puff.Alpha, 265);
        EXPECT_EQ(puff.Frame, 0);
    }
}

TEST_F(Widgets, APuffOfSpeedOneStepsEverySevenTicksAndRises) {
    LoadWidgetImages();
    // The fields are Active, X, Frame, Tick, Alpha, Speed and Y. Every puff is made active so that
    // none starts anew during the test.
    for (TSmokeParticle& puff : MenuSmoke) puff = {true, 0, 0, 0, 265, 0.0f, 570.0f};
    MenuSmoke[5] = {true, 100, 0, 0, 265, 1.0f, 570.0f};
    std::vector<int> alphas;
    for (int tick = 1; tick <= 14; ++tick) {
        DrawSmokeParticles();
        // Alpha falls by 2 a call, and only its low byte is compared: 265 goes to 263, which is 7
        // in a byte, and the fifth call reaches 255.
        if (tick <= 5) alphas.push_back(MenuSmoke[5].Alpha & 0xFF);
        // Round(1.0 × 6) is 6, so the sixth tick stays within it and the seventh passes it.
        // Fourteen ticks make two frames and a rise of 14 pixels, from 570 to 556.
        if (tick == 6) {
            EXPECT_EQ(MenuSmoke[5].Frame, 0);
        }
        if (tick == 7) {
            EXPECT_EQ(MenuSmoke[5].Frame, 1);
        }
    }
    EXPECT_EQ(MenuSmoke[5].Frame, 2);
    EXPECT_EQ(MenuSmoke[5].Y, 556.0f);
    EXPECT_EQ(alphas, (std::vector<int>{7, 5, 3, 1, 255}));
}

TEST_F(Widgets, APuffOfSpeedZeroLivesSixteenTicksAndRestartsNextCall) {
    LoadWidgetImages();
    // At speed 1.5 a frame lasts ten ticks, so these puffs do not end within the sixteen calls and
    // take nothing from the generator. The first number after the new seed therefore belongs to
    // puff 0.
    for (TSmokeParticle& puff : MenuSmoke) puff = {true, 0, 0, 0, 265, 1.5f, 570.0f};
    MenuSmoke[0] = {true, 10, 0, 0, 265, 0.0f, 570.0f};
    for (int tick = 1; tick <= 15; ++tick) DrawSmokeParticles();
    EXPECT_TRUE(MenuSmoke[0].Active);
    EXPECT_EQ(MenuSmoke[0].Frame, 15);
    plat::RandSeed = 777;
    // Cleared so that the pixel read below can only come from the sixteenth call; the other puffs
    // stand at the left edge and do not reach x = 12.
    draw.Clear(0);
    DrawSmokeParticles(); // the 16th: frame 16, drawn, ended, and started again at once
    EXPECT_NE(Pixel(12, 572), 0u) << "drawn in the tick it ends";
    plat::RandSeed = 777;
    const int x = plat::Random(800);
    EXPECT_TRUE(MenuSmoke[0].Active);
    EXPECT_EQ(MenuSmoke[0].X, x);
    EXPECT_EQ(MenuSmoke[0].Frame, 0);
    EXPECT_EQ(MenuSmoke[0].Alpha, 265);
}

// A puff is drawn at its left edge and its risen top rounded to even, in the pattern of its
// frame; the frame steps once its tick passes Round(Speed × 6). An alpha of 257 draws the
// first call opaque (255 after its step of 2), so each pattern shows in its own colour.
TEST_F(Widgets, APuffIsDrawnAtItsRoundedRowInTheFrameItHasReached) {
    std::vector<plat::TColor> colours;
    for (int p = 0; p < 16; ++p) colours.push_back(0x000010u * static_cast<plat::TColor>(p + 1));
    listEffects.Add(new plat::TAGFImage(MakeImage(8, 8, colours)));
    ImageNamesEffects[0] = "smoke";
    struct Case {
        const char* Name;
        float Y, Speed;
        int Frame, Tick;
        int Row, Pattern;
    };
    // Y and Tick are the values before the call: 570 less a speed of 0.5 is drawn from 569.5, and
    // a Tick of 3 counts as 4. The 568.5 row is the one that tells rounding to even from rounding
    // halves up, which would give 569.
    const Case cases[] = {
        {"569.5 rounds to 570", 570.0f, 0.5f, 3, 0, 570, 3},
        {"568.5 rounds to 568", 569.0f, 0.5f, 3, 0, 568, 3},
        {"569.75 rounds to 570", 570.0f, 0.25f, 3, 0, 570, 3},
        {"a tick of 4 passes Round(3.0)", 570.0f, 0.5f, 3, 3, 570, 4},
        {"a tick of 3 stays within Round(3.0)", 570.0f, 0.5f, 3, 2, 570, 3},
        {"a tick of 1 stays within Round(0.6) = 1", 570.0f, 0.1f, 2, 0, 570, 2},
        {"a tick of 2 passes it", 570.0f, 0.1f, 2, 1, 570, 3},
        {"a tick of 3 stays within Round(2.76) = 3", 570.0f, 0.46f, 2, 2, 570, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The other puffs stand at x = 0 and are 8 pixels wide, so they stay clear of the columns
        // read at 299 and 300.
        for (TSmokeParticle& puff : MenuSmoke) puff = {true, 0, 0, 0, 265, 0.0f, 570.0f};
        MenuSmoke[9] = {true, 300, c.Frame, c.Tick, 257, c.Speed, c.Y};
        draw.Clear(0);
        DrawSmokeParticles();
        EXPECT_EQ(Pixel(300, c.Row), colours[static_cast<std::size_t>(c.Pattern)]);
        EXPECT_EQ(Pixel(300, c.Row - 1), 0u) << "nothing above its top";
        EXPECT_EQ(Pixel(299, c.Row + 2), 0u) << "nothing left of its edge";
    }
}

TEST_F(Widgets, AlphaStopsAtEight) {
    LoadWidgetImages();
    // From 12 the alpha goes to 10, then 8, and the third call leaves it there. The huge speed
    // keeps the frame from stepping meanwhile.
    for (TSmokeParticle& puff : MenuSmoke) puff = {true, 0, 0, 0, 12, 1000.0f, 570.0f};
    DrawSmokeParticles();
    DrawSmokeParticles();
    DrawSmokeParticles();
    EXPECT_EQ(MenuSmoke[0].Alpha, 8);
}

TEST_F(Widgets, WithoutAlphaEffectsTheSmokeStandsStill) {
    LoadWidgetImages();
    AlphaEffects = false;
    draw.Clear(0);
    DrawMenuSmoke();
    // A call that ran the smoke would have started the puffs, so finding them all inactive shows
    // that it was passed over.
    for (const TSmokeParticle& puff : MenuSmoke) EXPECT_FALSE(puff.Active);
    AlphaEffects = true;
    DrawMenuSmoke();
    EXPECT_TRUE(MenuSmoke[170].Active);
}

TEST_F(Widgets, LoadingScreenAfterAFullLoadShows258) {
    // The main menu's own call before the load adds the 258th pixel.
    DrawLoadingScreen();
    for (int i = 0; i < 257; ++i) DrawLoadingScreen();
    EXPECT_EQ(LoadingProgress, 258);
    // 277 + 258 - 1 = 534, which leaves the bar inside the frame's right side at 538.
    EXPECT_EQ(Pixel(534, 520), 0x8D776Bu) << "the bar's last pixel";
}

} // namespace
} // namespace zen::test
