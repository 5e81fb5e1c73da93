#include "tests/world/Frames.h"
#include "tests/world/WorldFixture.h"

namespace zen::test {
namespace {

using MapObjectsTest = WorldFixture;

TEST_F(MapObjectsTest, AGridBoxIsCountMinusColumnsRowsHighWhileItsDrawingHasThreeRows) {
    const plat::TAGFImage grid =
        MakeImage(10, 10, {0x000011, 0x000022, 0x000033, 0x000044, 0x000055, 0x000066});
    AddMapObject(const_cast<plat::TAGFImage*>(&grid), 200, 100, 2, 0, 0);
    MapObjectCount = 1;
    EXPECT_EQ(MapObjects[1].Rect, ScaledBounds(200, 100, 20, 40, 1.0L)) << "2 patterns wide, 6 − 2 high";
    DrawFrame();
    EXPECT_EQ(Pixel(215, 105), 0x000022u);
    EXPECT_EQ(Pixel(205, 125), 0x000055u) << "the third row is drawn";
    EXPECT_EQ(Pixel(205, 135), 0u) << "the box's fourth row holds no pattern";
}

TEST_F(MapObjectsTest, OnlyTheFirstMapObjectCountSlotsAreVisited) {
    AddMapObject(&crate, 100, 100, 0, 0, 0);
    AddMapObject(&crate, 300, 100, 0, 0, 0);
    MapObjectCount = 1;
    ScrollDX = 4;
    MoveMapObjects();
    DrawFrame();
    EXPECT_EQ(MapObjects[1].X, 104);
    EXPECT_EQ(MapObjects[2].X, 300);
    EXPECT_EQ(Pixel(320, 120), 0u) << "slot 2 lies past MapObjectCount";
}

TEST_F(MapObjectsTest, TheThousandAndFirstObjectIsNotAdded) {
    for (int i = 0; i < kMaxMapObjects; ++i) AddMapObject(&crate, i, 0, 0, 0, 0);
    AddMapObject(&crate, -5, -5, 0, 0, 0);
    EXPECT_EQ(MapObjects[1000].X, 999);
    EXPECT_EQ(MapObjects[0].X, 0) << "the spare slot stays unused";
}

TEST_F(MapObjectsTest, TheFloorIsCentredSetOnceAndCulledTileByTile) {
    LayFloor();
    EXPECT_EQ(Floor.X, (800 - 50 * 32) / 2);
    EXPECT_EQ(Floor.Y, (600 - 50 * 32) / 2);
    const plat::TAGFImage other = MakeImage(16, 16, {0x00FF00});
    SetFloorImage(const_cast<plat::TAGFImage*>(&other), 10, 10);
    EXPECT_EQ(Floor.Image, &floorTile) << "a second call within the map changes nothing";
    EXPECT_EQ(FloorTilesX, 50);
    // Columns 12..37 and rows 15..34 of the 51 × 51 tiles touch the screen.
    EXPECT_EQ(DrawFrame(), 26 * 20);
    EXPECT_EQ(Pixel(0, 0), 0x0000FFu);
    EXPECT_EQ(Pixel(799, 599), 0x0000FFu);
}

TEST_F(MapObjectsTest, ANegativeBackgroundDrawsNoFloorButTheFloorStillScrolls) {
    struct Case {
        const char* Name;
        int Background;
        int Tiles;
    };
    const Case cases[] = {{"background 0", 0, 520}, {"no background", -1, 0}};
    for (const Case& c : cases) {
        ResetWorld();
        SetFloorImage(&floorTile, 50, 50);
        MapBackground = c.Background;
        const double x = Floor.X;
        ScrollDX = 3;
        ScrollFloor();
        EXPECT_EQ(Floor.X, x + 3) << c.Name;
        ScrollDX = -3;
        ScrollFloor();
        EXPECT_EQ(DrawFrame(), c.Tiles) << c.Name;
    }
}

TEST_F(MapObjectsTest, ZoomedTilesReachTwoPixelsFurtherLeftAndUp) {
    // A red tile with a blue left column: the column shows where each tile begins.
    std::vector<plat::TColor> texels(32 * 32, 0xFF0000FFu);
    for (int row = 0; row < 32; ++row) texels[static_cast<std::size_t>(row * 32)] = 0xFFFF0000u;
    floorTile.Assign(32, 32, 1, std::move(texels));
    LayFloor();
    struct Case {
        const char* Name;
        long double Zoom;
        int FirstBlue; // the screen column where the tile of view column 400 begins
    };
    const Case cases[] = {{"edge to edge at 1.0", 1.0L, 400}, {"2 view pixels over at 2.0", 2.0L, 396}};
    for (const Case& c : cases) {
        Zoom = c.Zoom;
        DrawFrame();
        EXPECT_EQ(Pixel(c.FirstBlue, 310), 0xFF0000u) << c.Name;
        EXPECT_EQ(Pixel(c.FirstBlue - 1, 310), 0x0000FFu) << c.Name;
    }
    Zoom = 1.0L;
}

// By day the 40 × 40 crate at (100, 100) throws its shadow to (Trunc(100 + 12.12), the same
// down), with alpha 120 − Round(Darkness / 1.5): 1 gives 119 where a cut would give 120, 90
// gives 60, 177 gives 2, and from 178 on the alpha of 1 or less draws no shadow.
TEST_F(MapObjectsTest, ShadowAlphaFadesWithTheDark) {
    AddMapObject(&crate, 100, 100, 0, 1, 0);
    MapObjectCount = 1;
    LightPhase = 3;
    struct Case {
        int Darkness;
        int Alpha; // 0: no shadow
    };
    const Case cases[] = {{0, 120}, {1, 119}, {90, 60}, {177, 2}, {178, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Darkness);
        LayFloor();
        Darkness = c.Darkness;
        const auto drawn = FrameOf(draw, [] {
            DrawFloor();
            DrawObjectShadows();
        });
        const auto expected = FrameOf(draw, [&] {
            DrawFloor();
            if (c.Alpha > 0) DrawRotatedShadow(&crate, 112, 112, 40, 40, 0, c.Alpha, 0, 1.0L);
        });
        EXPECT_TRUE(SameFrame(drawn, expected));
    }
}

TEST_F(MapObjectsTest, ShadowsFallDownRightByDayAndAwayFromThePlayerAtNight) {
    LayFloor();
    // Straight above the centre: the heading away from the player is 0, up.
    AddMapObject(&crate, 400, 100, 0, 1, 0);
    MapObjectCount = 1;
    struct Case {
        const char* Name;
        int LightPhase;
        plat::TPoint Shaded;
        plat::TPoint Lit;
    };
    const Case cases[] = {{"day: offset (12, 12)", 3, {445, 145}, {410, 90}},
                          {"dusk: pushed up to y 87", 2, {410, 90}, {445, 145}},
                          {"night", 0, {410, 90}, {445, 145}}};
    for (const Case& c : cases) {
        LightPhase = c.LightPhase;
        DrawFrame();
        EXPECT_LT(Red(Pixel(c.Shaded.X, c.Shaded.Y)), 255) << c.Name;
        EXPECT_EQ(Red(Pixel(c.Lit.X, c.Lit.Y)), 255) << c.Name;
    }
}

// At night an object throws its shadow away from the player, each axis pushed by its own
// pattern size over 3.3. A 60 × 30 object at (200, 100): heading Trunc(−135) + 90 = −45,
// 256ths 160, so (Trunc(200 − 12.86), Trunc(100 − 6.43)). A 200 × 200 one at (500, 198):
// Trunc(−45.57) + 90 = 45, 256ths −32, so (Trunc(500 + 42.85), Trunc(198 − 42.85)); cut after
// the 90 is added the heading would be 44. Alpha 120 at no darkness.
TEST_F(MapObjectsTest, ANightShadowIsPushedAwayByEachSideOfThePattern) {
    struct Case {
        const char* Name;
        int X, Y, W, H;
        plat::TPoint Shadow;
    };
    const Case cases[] = {
        {"wide, up and left", 200, 100, 60, 30, {187, 93}},
        {"large, up and right", 500, 198, 200, 200, {542, 155}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ResetWorld();
        LayFloor();
        plat::TAGFImage picture = MakeImage(c.W, c.H, {0x00FF00});
        AddMapObject(&picture, c.X, c.Y, 0, 1, 0);
        MapObjectCount = 1;
        LightPhase = 0;
        Darkness = 0;
        const auto drawn = FrameOf(draw, [] {
            DrawFloor();
            DrawObjectShadows();
        });
        const auto expected = FrameOf(draw, [&] {
            DrawFloor();
            DrawRotatedShadow(&picture, c.Shadow.X, c.Shadow.Y, c.W, c.H, 0, 120, 0, 1.0L);
        });
        EXPECT_TRUE(SameFrame(drawn, expected));
    }
}

// The muzzle flash's shadow of a 60 × 30 object at (300, 250) lies away from the player:
// heading Trunc(−153.43) + 90 = −63, 256ths 148, so (Trunc(300 − 16.03), Trunc(250 − 4.29));
// faint at dusk, alpha 40, and 100 in any other light. A 30 × 30 object level with the centre
// throws its shadow Trunc(9.09) to the right: from 515 it reaches over the edge 525 of the box
// (275, 175) to (525, 425) round the player by a pixel, from 516 it only touches it.
TEST_F(MapObjectsTest, AFlashShadowFallsOnlyNearThePlayerAndIsFaintAtDusk) {
    struct Case {
        const char* Name;
        int Phase;
        int X, Y, W;
        bool Drawn;
        plat::TPoint Shadow;
        int Alpha;
    };
    const Case cases[] = {
        {"dusk", 2, 300, 250, 60, true, {283, 245}, 40},
        {"night", 0, 300, 250, 60, true, {283, 245}, 100},
        {"day", 3, 300, 250, 60, true, {283, 245}, 100},
        {"a pixel over the box's edge", 0, 515, 300, 30, true, {524, 300}, 100},
        {"touching the box's edge", 0, 516, 300, 30, false, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ResetWorld();
        LayFloor();
        plat::TAGFImage picture = MakeImage(c.W, 30, {0x00FF00});
        AddMapObject(&picture, c.X, c.Y, 0, 1, 0);
        MapObjectCount = 1;
        LightPhase = c.Phase;
        const auto drawn = FrameOf(draw, [] {
            DrawFloor();
            DrawFlashShadows();
        });
        const auto expected = FrameOf(draw, [&] {
            DrawFloor();
            if (c.Drawn) DrawRotatedShadow(&picture, c.Shadow.X, c.Shadow.Y, c.W, 30, 0, c.Alpha, 0, 1.0L);
        });
        EXPECT_TRUE(SameFrame(drawn, expected));
    }
}

TEST_F(MapObjectsTest, FlashShadowsComeOnlyFromObjectsNearThePlayer) {
    LayFloor();
    AddMapObject(&crate, 330, 200, 0, 1, 0); // its shadow reaches the box about the player
    AddMapObject(&crate, 600, 450, 0, 1, 0); // far away
    MapObjectCount = 2;
    Darkness = 178; // no daylight shadow
    GunFire.Active = true;
    LightPhase = 0;
    DrawFrame();
    // Heading away from the centre is up-left for the first object.
    EXPECT_LT(Red(Pixel(325, 195)), 255);
    EXPECT_EQ(Red(Pixel(645, 495)), 255);
    GunFire.Active = false;
    DrawFrame();
    EXPECT_EQ(Red(Pixel(325, 195)), 255) << "without the muzzle flash";
}

TEST_F(MapObjectsTest, TheOverlayOutlinesSolidAndOpenObjects) {
    DevCollisions = true;
    AddMapObject(&crate, 100, 100, 0, 0, 1);
    AddMapObject(&crate, 300, 100, 0, 0, 0);
    MapObjectCount = 2;
    DrawFrame();
    EXPECT_EQ(Pixel(100, 120), 0x4080FFu);
    EXPECT_EQ(Pixel(300, 120), 0x0000FFu);
}

} // namespace
} // namespace zen::test
