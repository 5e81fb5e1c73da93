/*
 * Checks, down to single pixels, how the drawing routines turn coordinates, a zoom and an alpha
 * into rectangles and colours on an 800 by 600 screen. The first tests run the arithmetic helpers
 * over tables of cases without a device. The DrawRoutines tests draw small generated images and
 * read the back buffer through Pixel and Extent, or compare PrimitiveCount where pixels alone
 * would not tell. The scene and the counters carry over between draws within a test, so a test
 * clears between pictures and takes its own count before a call. DrawEveryTileOnScreen is the
 * plain reference that the culled tile routine has to match.
 */
#include "tests/engine/EngineFixture.h"

#include <climits>

namespace zen::test {
namespace {

// The left edge is Trunc(X * Zoom + 400 * (1 - Zoom)) and the top the same with 300, so the point
// (400, 300) stays in place. Width and height are zoomed and truncated apart, then added to the
// truncated corner.
TEST(ScaledBounds, ZoomsAboutTheScreenCentreWithTruncation) {
    struct Case {
        const char* Name;
        int X, Y, W, H;
        long double Zoom;
        plat::TRect Expected;
    };
    // The player box has left 370 * 0.82 + 72 = 375.4, so 375, and width 62 * 0.82 = 50.84, so 50,
    // which puts the right edge at 425. In the case at 401, zooming the right edge itself would
    // give 402 * 1.5 - 200 = 403, not 401 + 1 = 402. At X = -401 the sum is -0.5, which rounding
    // down would make -1 instead of 0.
    const Case cases[] = {
        {"whole screen at 1", 0, 0, 800, 600, 1.0L, {0, 0, 800, 600}},
        {"origin moves halfway to the centre", 0, 0, 10, 10, 0.5L, {200, 150, 205, 155}},
        {"-0.5 truncates toward zero", -401, 0, 10, 10, 0.5L, {0, 150, 5, 155}},
        {"player box at the smallest dynamic zoom", 370, 270, 62, 60, 0.82L, {375, 275, 425, 324}},
        {"right edge from the truncated width", 401, 300, 1, 1, 1.5L, {401, 300, 402, 301}},
        {"negative left truncates up", 1, 0, 3, 3, 1.5L, {-198, -150, -194, -146}},
        {"doubled", 400, 300, 10, 20, 2.0L, {400, 300, 420, 340}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScaledBounds(c.X, c.Y, c.W, c.H, c.Zoom), c.Expected) << c.Name;
    }
}

// A full turn is 256 units, and the product is taken before the division by 360: 359 gives 91904 /
// 360 = 255. Integer division drops the fraction toward zero, so -1 gives -256 / 360 = 0. Angles
// of 360 and 450 come back as 256 and 320, not folded into one turn.
TEST(DegToAngle256, TruncatesAndIsNotReduced) {
    struct Case {
        int Degrees;
        int Expected;
    };
    const Case cases[] = {{90, 64},
                          {359, 255},
                          {360, 256},
                          {-90, -64},
                          {-1, 0},
                          {450, 320},
                          {1, 0},
                          {2, 1},
                          // 8388608 × 256 is 2^31: the 32-bit product wraps to the lowest value.
                          {8388608, INT_MIN / 360}};
    for (const Case& c : cases) EXPECT_EQ(DegToAngle256(c.Degrees), c.Expected) << c.Degrees;
}

// Right and Bottom are the first column and row outside a rectangle, so two boxes that share an
// edge value have no pixel in common. In "one pixel shared" that pixel is (9, 9), the last one of
// A. "Inside" and "around" swap the arguments to show that the order does not matter there.
TEST(RectsOverlap, TouchingIsNotOverlapping) {
    struct Case {
        const char* Name;
        plat::TRect A, B;
        bool Expected;
    };
    const Case cases[] = {
        {"side by side", {0, 0, 10, 10}, {10, 0, 20, 10}, false},
        {"stacked", {0, 0, 10, 10}, {0, 10, 10, 20}, false},
        {"corner", {0, 0, 10, 10}, {10, 10, 20, 20}, false},
        {"one pixel shared", {0, 0, 10, 10}, {9, 9, 20, 20}, true},
        {"inside", {0, 0, 100, 100}, {40, 40, 50, 50}, true},
        {"around", {40, 40, 50, 50}, {0, 0, 100, 100}, true},
        {"apart", {0, 0, 10, 10}, {30, 30, 40, 40}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(RectsOverlap(c.A, c.B), c.Expected) << c.Name;
}

// The same exclusive edges apply against the screen: a box whose right edge is 0 ends at column
// -1, and one that starts at 800 is past the last column, 799. Each refused case misses by exactly
// one pixel, so a comparison that lets equality through fails here.
TEST(RectOnScreen, TheScreenEdgesAreOutside) {
    struct Case {
        const char* Name;
        plat::TRect R;
        bool Expected;
    };
    const Case cases[] = {
        {"right edge 0", {-10, 0, 0, 10}, false},  {"top at 600", {0, 600, 10, 610}, false},
        {"left at 800", {800, 0, 810, 10}, false}, {"bottom 0", {0, -10, 10, 0}, false},
        {"one pixel in", {-10, -10, 1, 1}, true},  {"last pixel", {799, 599, 900, 900}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(RectOnScreen(c.R), c.Expected) << c.Name;
}

// The alpha goes into the top byte above white, and higher bits are lost: 265 is 0x109 and leaves
// 0x09, 256 leaves 0, and -1 leaves 0xFF. A fade that counts past 255 therefore starts again from
// transparent instead of staying opaque.
TEST(AlphaColor, OnlyTheLowEightBitsCount) {
    EXPECT_EQ(AlphaColor(255), 0xFFFFFFFFu);
    EXPECT_EQ(AlphaColor(256), 0x00FFFFFFu);
    EXPECT_EQ(AlphaColor(265), 0x09FFFFFFu);
    EXPECT_EQ(AlphaColor(-1), 0xFFFFFFFFu);
}

class DrawRoutines : public EngineFixture {
protected:
    void SetUp() override {
        // The base set-up has to come first, because it opens the device that Clear and BeginScene
        // work on. After the clear a pixel of 0 means that nothing visible was drawn there.
        EngineFixture::SetUp();
        draw.Clear(0);
        draw.BeginScene();
    }
};

TEST_F(DrawRoutines, BeginAndEndFrameClearAndPresent) {
    const int presented = backend.PresentCount;
    BeginFrame(0x554740);
    EndFrame();
    EXPECT_EQ(backend.PresentCount, presented + 1);
    ASSERT_FALSE(backend.LastPresented.empty());
    // LastPresented is read directly and not through Pixel, so the top byte has to be masked off
    // here. The first and the last pixel together show that the clear colour reached both ends of
    // the frame.
    EXPECT_EQ(backend.LastPresented[0] & 0xFFFFFFu, 0x554740u);
    EXPECT_EQ(backend.LastPresented.back() & 0xFFFFFFu, 0x554740u);
}

TEST_F(DrawRoutines, DrawImageFillsTheZoomedBox) {
    const plat::TAGFImage image = MakeImage(10, 10, {0x0000FF});
    DrawImage(&image, 0, 0, 0, 0.5L); // (200, 150) to (205, 155)
    EXPECT_EQ(Pixel(200, 150), 0x0000FFu);
    EXPECT_EQ(Pixel(204, 154), 0x0000FFu);
    // The box is 5 by 5 with exclusive edges, so columns 200 to 204 are painted, and 205 and 199
    // still hold the cleared 0.
    EXPECT_EQ(Pixel(205, 154), 0u);
    EXPECT_EQ(Pixel(199, 150), 0u);
}

// The three draws sit at x 10, 20 and 30, so the 4-pixel images do not cover each other and each
// blends onto black. White at alpha 9 of 255 over black gives about 9; the tolerance of 1 leaves
// room for rounding in the blend.
TEST_F(DrawRoutines, DrawImageAlphaUsesTheLowByteOfAlpha) {
    const plat::TAGFImage image = MakeImage(4, 4, {0xFFFFFF});
    DrawImageAlpha(&image, 10, 10, 0, 256, 1.0L);
    EXPECT_EQ(Pixel(11, 11), 0u) << "alpha 256 acts as 0";
    DrawImageAlpha(&image, 20, 10, 0, 265, 1.0L);
    EXPECT_NEAR(static_cast<int>(plat::RedOf(Pixel(21, 11))), 9, 1) << "alpha 265 acts as 9";
    DrawImageAlpha(&image, 30, 10, 0, 255, 1.0L);
    EXPECT_EQ(Pixel(31, 11), 0xFFFFFFu);
}

TEST_F(DrawRoutines, DrawImageAddAddsPatternZeroInItsColour) {
    // Pattern 1 is black and would add nothing, so the brightened pixel also proves that pattern 0
    // was used.
    const plat::TAGFImage image = MakeImage(4, 4, {0xFFFFFF, 0x000000});
    // Red is the low byte. The target holds red 0x10 and green 0x10; adding red 0xFF saturates at
    // 0xFF, while green gains 0 and stays 0x10. Pixel (4, 4) is the first one diagonally outside
    // the image and keeps the target colour.
    draw.FillRect(plat::Bounds(0, 0, 20, 20), 0x001010, 0);
    DrawImageAdd(&image, 0, 0, 0x0000FF, 1.0L);
    EXPECT_EQ(Pixel(1, 1), 0x0010FFu) << "red added to the full, green left as it was";
    EXPECT_EQ(Pixel(4, 4), 0x001010u);
}

TEST_F(DrawRoutines, PatternGridBreaksRowsBeforeDrawing) {
    std::vector<plat::TColor> colours;
    // The twelve colours are 10, 20 and so on up to 120: distinct, so a pattern in the wrong cell
    // shows, and not 0, so it cannot pass for an empty one.
    for (int p = 0; p < 12; ++p) colours.push_back(0x000001u * static_cast<plat::TColor>(p + 1) * 10);
    const plat::TAGFImage image = MakeImage(2, 2, colours);
    // Five columns split twelve patterns into rows of 5, 5 and 2 at y 100, 102 and 104. Pattern 11
    // is thus the second in the third row, at x 102.
    DrawPatternGrid(&image, 5, 100, 100, 0, 1.0L);
    EXPECT_EQ(Pixel(100 + 4 * 2, 100), colours[4]) << "first row has five";
    EXPECT_EQ(Pixel(100, 102), colours[5]) << "second row starts with pattern 5";
    EXPECT_EQ(Pixel(100 + 1 * 2, 104), colours[11]) << "third row holds two";
    EXPECT_EQ(Pixel(100 + 2 * 2, 104), 0u);
    EXPECT_EQ(Pixel(100 + 5 * 2, 100), 0u);

    draw.Clear(0);
    // The row break is tested before a pattern is drawn. With 0 columns it comes at once, before
    // pattern 0, and then never again, so the twelve patterns lie in one row at y 102, the last of
    // them at x 122.
    DrawPatternGrid(&image, 0, 100, 100, 0, 1.0L);
    EXPECT_EQ(Pixel(100, 100), 0u) << "Columns 0 leaves the first row empty";
    EXPECT_EQ(Pixel(100, 102), colours[0]);
    EXPECT_EQ(Pixel(100 + 11 * 2, 102), colours[11]) << "every pattern in one row";
}

// Without rotation the box spans x 100 to 109 and y 100 to 103, which holds (101, 102) but not
// (105, 98). A quarter turn swaps which of the two is covered, because the long side then stands
// upright through the same centre.
TEST_F(DrawRoutines, DrawRotatedTurnsAboutTheBoxCentre) {
    const plat::TAGFImage image = MakeImage(10, 4, {0xFFFFFF});
    DrawRotated(&image, 100, 100, 0, 0, kWhite, 1.0L);
    EXPECT_EQ(Pixel(101, 102), 0xFFFFFFu);
    EXPECT_EQ(Pixel(105, 98), 0u);

    draw.Clear(0);
    DrawRotated(&image, 100, 100, 0, 90, kWhite, 1.0L); // about (105, 102): x 103..107, y 97..107
    EXPECT_EQ(Pixel(101, 102), 0u);
    EXPECT_EQ(Pixel(105, 98), 0xFFFFFFu);
    EXPECT_EQ(Pixel(105, 106), 0xFFFFFFu);
    EXPECT_EQ(Pixel(105, 108), 0u);
}

// Under a zoom every part of the placement is truncated on its own: the centre of the zoomed
// box, the box's size and the pivot inside it. A shadow's pivot halves its zoomed size.
TEST_F(DrawRoutines, RotatedRoutinesTruncateTheirCentreBoxAndPivotUnderAZoom) {
    struct Case {
        const char* Name;
        int X, Y, Size; // a square pattern of Size
        int ShadowSize; // 0: DrawRotated
        long double Zoom;
        int Left, Right, Top, Bottom; // the drawn columns and rows
    };
    const Case cases[] = {
        // Centre Trunc(101 * 0.5 + 200 + 11 * 0.5 / 2) = Trunc(253.25) = 253, the same down;
        // box Trunc(5.5) = 5, pivot Trunc(5.5 * 0.5) = 2.
        {"half size", 101, 201, 11, 0, 0.5L, 251, 255, 251, 255},
        // Centre Trunc(200 * 1.5 - 200 + 3.75) = 103 and Trunc(300 * 1.5 - 150 + 3.75) = 303,
        // box Trunc(7.5) = 7, pivot Trunc(2.5 * 1.5) = 3.
        {"one and a half", 200, 300, 5, 0, 1.5L, 100, 106, 300, 306},
        // Centre Trunc(100 + 5.25) = 105 and 305, box Trunc(10.5) = 10, pivot Trunc(3.5 * 1.5) = 5,
        // not 3 * 1.5: the half of an odd width keeps its fraction.
        {"an odd size at one and a half", 200, 300, 7, 0, 1.5L, 100, 109, 300, 309},
        // The image's own centre as above; box Trunc(9 * 1.5) = 13, pivot Trunc(13.5 / 2) = 6.
        {"a shadow stretched to 9", 200, 300, 5, 9, 1.5L, 97, 109, 297, 309},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const bool shadow = c.ShadowSize != 0;
        // A shadow darkens its target and would not show on black, so it is drawn on white and
        // looked for as black; the plain routine paints white on black.
        draw.Clear(shadow ? 0xFFFFFF : 0x000000);
        const plat::TAGFImage image = MakeImage(c.Size, c.Size, {0xFFFFFF});
        if (shadow)
            DrawRotatedShadow(&image, c.X, c.Y, c.ShadowSize, c.ShadowSize, 0, 255, 0, c.Zoom);
        else
            DrawRotated(&image, c.X, c.Y, 0, 0, kWhite, c.Zoom);
        const plat::TColor drawn = shadow ? 0x000000 : 0xFFFFFF;
        // The row and column scans go through the middle of the expected box, so an error of a
        // pixel in one direction does not make the scan in the other direction miss the box.
        const int midRow = (c.Top + c.Bottom) / 2;
        EXPECT_EQ(Extent(midRow, drawn), std::make_pair(c.Left, c.Right));
        // This is Extent for a column. If no pixel matches, both values stay -1, which equals none
        // of the expected ranges.
        int top = -1, bottom = -1;
        for (int y = 0; y < 600; ++y)
            if (Pixel((c.Left + c.Right) / 2, y) == drawn) {
                if (top < 0) top = y;
                bottom = y;
            }
        EXPECT_EQ(std::make_pair(top, bottom), std::make_pair(c.Top, c.Bottom));
    }
}

// The texels are white, so the tint alone decides the result. The top byte 0xFF of the colour is
// its alpha and the low byte is red; Pixel masks the alpha away.
TEST_F(DrawRoutines, DrawRotatedTakesTheColour) {
    const plat::TAGFImage image = MakeImage(10, 10, {0xFFFFFF});
    DrawRotated(&image, 100, 100, 0, 0, 0xFF0000FF, 1.0L);
    EXPECT_EQ(Pixel(105, 105), 0x0000FFu);
}

// Stretching from the top left corner would cover x 100 to 119 and leave column 96 white. Column
// 96 being dark shows that the extra width is shared by both sides of the image's centre.
TEST_F(DrawRoutines, ShadowStretchesAboutTheImagesOwnCentre) {
    draw.Clear(0xFFFFFF);
    const plat::TAGFImage image = MakeImage(10, 10, {0xFFFFFF});
    // Centre (105, 105); a 20×10 box with its pivot at (10, 5): x 95..115, y 100..110.
    DrawRotatedShadow(&image, 100, 100, 20, 10, 0, 255, 0, 1.0L);
    EXPECT_EQ(Pixel(96, 105), 0u) << "darkened";
    EXPECT_EQ(Pixel(114, 109), 0u);
    EXPECT_EQ(Pixel(93, 105), 0xFFFFFFu);
    EXPECT_EQ(Pixel(105, 98), 0xFFFFFFu);
    // Alpha 256 is 0: the target keeps its colour.
    draw.Clear(0xFFFFFF);
    DrawRotatedShadow(&image, 100, 100, 20, 10, 0, 256, 0, 1.0L);
    EXPECT_EQ(Pixel(105, 105), 0xFFFFFFu);
}

// LastRow and LastCol are inclusive, so 0 and 9 ask for one row of ten tiles. They start at -250,
// -150, -50 and so on: column 1 ends at -50, column 2 reaches from -50 to 50 and covers pixel 0,
// and column 9 starts at 650. That leaves columns 2 to 9, which is 8 primitives.
TEST_F(DrawRoutines, TiledCulledSendsOnlyTheTilesOnScreen) {
    const plat::TAGFImage image = MakeImage(100, 100, {0x00FF00});
    const int before = draw.PrimitiveCount();
    DrawTiledCulled(&image, -250, 0, 0, 9, kEffectBlend, 0, 1.0L);
    EXPECT_EQ(draw.PrimitiveCount() - before, 8) << "columns 0 and 1 lie left of the screen";
    EXPECT_EQ(Pixel(0, 50), 0x00FF00u);

    const int again = draw.PrimitiveCount();
    DrawTiledCulled(&image, 0, 0, -1, 5, kEffectBlend, 0, 1.0L);
    DrawTiledCulled(&image, 0, 0, 5, -1, kEffectBlend, 0, 1.0L);
    EXPECT_EQ(draw.PrimitiveCount(), again) << "negative rows or columns draw nothing";
}

// The overlap moves the left and top edge out by 3 and adds 3 to the size: 97 + 13 = 110, so the
// right and bottom edge stay where they are without an overlap.
TEST_F(DrawRoutines, TiledCulledTilesReachOverlapFurtherLeftAndUp) {
    const plat::TAGFImage image = MakeImage(10, 10, {0x00FF00});
    DrawTiledCulled(&image, 100, 100, 0, 0, kEffectBlend, 3, 1.0L);
    EXPECT_EQ(Pixel(97, 97), 0x00FF00u);
    EXPECT_EQ(Pixel(96, 97), 0u);
    EXPECT_EQ(Pixel(109, 109), 0x00FF00u);
    EXPECT_EQ(Pixel(110, 109), 0u);
}

// A tile with a different colour and alpha in every texel, so that a tile drawn at the wrong
// place, size or order shows.
plat::TAGFImage MakeGradientTile(int w, int h) {
    std::vector<plat::TColor> texels;
    // Texels go in row by row. The alpha is 96 + (x + y) % 160, so it runs from 96 to at most 255:
    // it fits its byte and no texel is fully transparent.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            texels.push_back(static_cast<plat::TColor>((x * 7) & 0xFF) |
                             static_cast<plat::TColor>((y * 5) & 0xFF) << 8 |
                             static_cast<plat::TColor>((x * y) & 0xFF) << 16 |
                             static_cast<plat::TColor>(96 + (x + y) % 160) << 24);
    plat::TAGFImage image;
    image.Assign(w, h, 1, std::move(texels));
    return image;
}

// The floor as it was drawn before the culling by column and row: every tile's rectangle
// made, and the ones on screen drawn.
void DrawEveryTileOnScreen(const plat::TAGFImage& image, int x, int y, int lastRow, int lastCol, int overlap,
                           long double zoom) {
    const int pw = image.PatternWidth();
    const int ph = image.PatternHeight();
    // The order is part of the reference: neighbouring tiles overlap and are translucent, so
    // blending them column by column would give other colours in the shared strips.
    for (int row = 0; row <= lastRow; ++row)
        for (int col = 0; col <= lastCol; ++col) {
            const plat::TRect box = ScaledBounds(x - overlap + col * pw, y - overlap + row * ph, pw + overlap,
                                                 ph + overlap, zoom);
            if (RectOnScreen(box)) PowerDraw->RenderImage(&image, box, 0, kEffectBlend);
        }
}

TEST_F(DrawRoutines, TiledCulledDrawsTheSameTilesAsVisitingEveryOne) {
    struct Case {
        const char* Name;
        int TileW, TileH, X, Y, LastRow, LastCol, Overlap;
        long double Zoom;
        bool Bilinear;
    };
    // At zoom 0.05 a tile is Trunc(22 * 0.05) = 1 pixel wide and the first column starts at
    // Trunc(-502 * 0.05 + 380) = 354, so all 61 * 61 = 3721 tiles are on screen. The last case
    // starts right of column 799 and expects no tile at all.
    const Case cases[] = {
        {"first map, zoomed out", 128, 128, -2864, -2964, 50, 50, 2, 0.824L, true},
        {"first map, nearer", 128, 128, -2801, -2900, 50, 50, 2, 0.926L, true},
        {"texel for pixel", 64, 64, -1000, -700, 40, 40, 0, 1.0L, true},
        {"nearest, odd sizes", 37, 23, -13, 5, 30, 25, 2, 0.7L, false},
        {"magnified", 16, 16, 200, 100, 10, 10, 2, 2.5L, true},
        {"tiny zoom, every tile on screen", 20, 20, -500, -500, 60, 60, 2, 0.05L, false},
        {"all off to the right", 64, 64, 2000, 0, 5, 5, 0, 1.0L, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const plat::TAGFImage image = MakeGradientTile(c.TileW, c.TileH);
        draw.Antialias = c.Bilinear;
        draw.Clear(0x203040);
        int before = draw.PrimitiveCount();
        DrawEveryTileOnScreen(image, c.X, c.Y, c.LastRow, c.LastCol, c.Overlap, c.Zoom);
        const int expectedCount = draw.PrimitiveCount() - before;
        // This copies the reference picture; the next Clear overwrites the back buffer.
        const std::vector<plat::TColor> expected = draw.BackBuffer().Pixels;

        draw.Clear(0x203040);
        before = draw.PrimitiveCount();
        DrawTiledCulled(&image, c.X, c.Y, c.LastRow, c.LastCol, kEffectBlend, c.Overlap, c.Zoom);
        // A needless tile off the screen changes no pixel, so only the count reveals it. The pixel
        // compare then catches a wrong place, size or order.
        EXPECT_EQ(draw.PrimitiveCount() - before, expectedCount);
        EXPECT_TRUE(draw.BackBuffer().Pixels == expected);
    }
}

// Near the ends of the integers a tile's place X − Overlap + col × PW wraps in 32 bits before
// it is zoomed, and the zoomed edge wraps again, as every box does. At zoom 2 with 64-pixel
// tiles and an overlap of 2, column c then starts at 128 × c − 402 (from X = −2^31 + 1) or
// 128 × c − 426 (from X = 2^31 − 11), so columns 3 to 9 reach the screen; row 0 from Y = 200
// spans 96 to 228.
TEST_F(DrawRoutines, TiledCulledWrapsTilePlacesNearTheEndsOfTheIntegers) {
    struct Case {
        const char* Name;
        int X;
    };
    const Case cases[] = {{"bottom end", INT_MIN + 1}, {"top end", INT_MAX - 10}};
    const plat::TAGFImage image = MakeImage(64, 64, {0x00FF00});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        draw.Clear(0);
        const int before = draw.PrimitiveCount();
        DrawTiledCulled(&image, c.X, 200, 0, 20, kEffectBlend, 2, 2.0L);
        // Column 2 ends at -14 or -38 and column 10 starts at 878 or 854, depending on the case,
        // so seven of the 21 columns remain. The four pixels below are the ends of the row's first
        // and last line, and the ones just above and under them.
        EXPECT_EQ(draw.PrimitiveCount() - before, 7);
        EXPECT_EQ(Pixel(0, 96), 0x00FF00u);
        EXPECT_EQ(Pixel(799, 227), 0x00FF00u);
        EXPECT_EQ(Pixel(0, 95), 0u);
        EXPECT_EQ(Pixel(799, 228), 0u);
    }
}

// The grid's patterns lie at X + col × PW, wrapped the same way: the second pattern of a grid
// at 2^31 − 2 lies at −2^31, and neither reaches the screen.
TEST_F(DrawRoutines, PatternGridWrapsPatternPlacesNearTheEndOfTheIntegers) {
    const plat::TAGFImage image = MakeImage(2, 2, {0x0000FF, 0x00FF00});
    DrawPatternGrid(&image, 2, INT_MAX - 1, 100, 0, 1.0L);
    // With two columns both patterns belong to the row at y 100, so this line is where a wrongly
    // wrapped one would show. ASSERT stops at the first coloured pixel instead of reporting up to
    // 800.
    for (int x = 0; x < 800; ++x) ASSERT_EQ(Pixel(x, 100), 0u) << x;
}

// The calls have to return without touching the image. Comparing the primitive count also catches
// a draw that leaves no visible trace.
TEST_F(DrawRoutines, NullImagesDrawNothing) {
    const int before = draw.PrimitiveCount();
    DrawImage(nullptr, 0, 0, 0, 1.0L);
    DrawImageAlpha(nullptr, 0, 0, 0, 255, 1.0L);
    DrawRotated(nullptr, 0, 0, 0, 0, kWhite, 1.0L);
    DrawTiledCulled(nullptr, 0, 0, 3, 3, kEffectBlend, 0, 1.0L);
    EXPECT_EQ(draw.PrimitiveCount(), before);
}

TEST_F(DrawRoutines, TextKindOneIsTheSmallFontAndCentringHalvesTheWidth) {
    // The glyphs are squares of 2 and 6 pixels. Pixel (100, 100) lies in either size, but (104,
    // 104) only in the big one, which tells the fonts apart. Only kind 1 picks the small font; 0
    // gets the big one, like 2.
    LoadFonts(2, 6);
    struct Case {
        const char* Name;
        int FontKind;
        bool BigExpected;
    };
    const Case cases[] = {{"kind 1", 1, false}, {"kind 2", 2, true}, {"kind 0", 0, true}};
    for (const Case& c : cases) {
        draw.Clear(0);
        DrawText("A", 100, 100, 0xFFFFFF, c.FontKind, false);
        EXPECT_EQ(Pixel(100, 100), 0xFFFFFFu) << c.Name;
        EXPECT_EQ(Pixel(104, 104) != 0, c.BigExpected) << c.Name;
    }
    draw.Clear(0);
    // Each big glyph advances 6 + 1 = 7, so "AB" is 14 wide, and half of that is taken from x: 100
    // - 7 = 93.
    DrawText("AB", 100, 100, 0xFFFFFF, 2, true); // width 14: starts at 93
    EXPECT_EQ(Pixel(93, 100), 0xFFFFFFu);
    EXPECT_EQ(Pixel(92, 100), 0u);
    draw.Clear(0);
    DrawText("A", 100, 100, 0, 2, false);
    // Black text shows only on a light target. Pixel (101, 101) is inside the 6-pixel glyph, so it
    // turns from white to 0.
    draw.Clear(0xFFFFFF);
    DrawText("A", 100, 100, 0, 2, false);
    EXPECT_EQ(Pixel(101, 101), 0u) << "colour 0 draws black text";
}

} // namespace
} // namespace zen::test
