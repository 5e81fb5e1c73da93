#include "tests/world/CombatFixture.h"
#include "tests/world/Frames.h"

namespace zen::test {
namespace {

using Effect = CombatFixture;

// Moves the effect in slot 1 until it ends and gives the pattern it showed after each move.
std::vector<int> PatternsUntilFreed(int limit = 400) {
    std::vector<int> shown;
    while (Effects[1].Active && static_cast<int>(shown.size()) < limit) {
        MoveEffects();
        shown.push_back(Effects[1].Active ? Effects[1].Pattern : -1);
    }
    return shown;
}

TEST_F(Effect, EveryKindAnimatesAndEndsAfterItsLastPattern) {
    struct Case {
        const char* Kind;
        int FrameDelay;
        int LastPattern;
    };
    // LastPattern is the image's count (one past its last picture) except for the flame and
    // the plasma explosion, which end on their own count whatever their pictures hold.
    const Case cases[] = {
        {"explo", 3, 5},   {"bigexplo", 3, 6}, {"blueexplo", 2, 4},    {"blood", 8, 4},
        {"electro", 2, 3}, {"portal", 2, 4},   {"iskry", 3, 3},        {"fire", 3, 4},
        {"flame", 2, 17},  {"shield", 2, 3},   {"plasmaexplo", 2, 19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Kind);
        Effects[1].Active = false;
        AddEffect(c.Kind, 100, 100);
        ASSERT_TRUE(Effects[1].Active);
        EXPECT_EQ(Effects[1].FrameDelay, c.FrameDelay);
        EXPECT_EQ(Effects[1].LastPattern, c.LastPattern);
        const std::vector<int> shown = PatternsUntilFreed();
        // The first step comes on the (FrameDelay + 1)-th move, the end on the move that would
        // step past the last pattern after it showed for FrameDelay moves.
        ASSERT_EQ(static_cast<int>(shown.size()), c.FrameDelay * (c.LastPattern + 1) + 1);
        EXPECT_EQ(shown[static_cast<std::size_t>(c.FrameDelay - 1)], 0);
        EXPECT_EQ(shown[static_cast<std::size_t>(c.FrameDelay)], 1);
        EXPECT_EQ(shown[shown.size() - 2], c.LastPattern);
        EXPECT_EQ(shown.back(), -1);
    }
}

TEST_F(Effect, KindsAreLowerCasedAndTheBoxIsThePatternAtItsPlace) {
    for (const char* kind : {"Explo", "EXPLO", "explo"}) AddEffect(kind, 30, 40);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(EffectKind[i], "explo");
        EXPECT_EQ(Effects[i].Rect, plat::Bounds(30, 40, 64, 64));
    }
    Zoom = 2.0L;
    AddEffect("fire", 400, 300);
    EXPECT_EQ(Effects[4].Rect, plat::Bounds(400, 300, 64, 64)) << "zoomed about the centre";
}

TEST_F(Effect, AFullFamilyDropsBloodAndRecyclesItsRingForAnyOtherKind) {
    for (int i = 1; i <= kMaxEffects; ++i) AddEffect("shield", i, 0);
    AddEffect("blood", 999, 999);
    EXPECT_EQ(ActiveCount(Effects), kMaxEffects);
    EXPECT_EQ(EffectRing, 1) << "a dropped blood spurt takes nothing";
    for (int n = 1; n <= 99; ++n) {
        AddEffect("Fire", -n, 0);
        EXPECT_EQ(EffectKind[n], "fire");
        EXPECT_EQ(Effects[n].X, -n);
    }
    EXPECT_EQ(EffectRing, 1);
    EXPECT_EQ(EffectKind[100], "shield") << "slot 100 is never recycled";
}

TEST_F(Effect, AnUnknownKindStopsTheGameAndGivesItsSlotBack) {
    AddEffect("explo", 0, 0);
    AddEffect("smoke", 50, 50);
    EXPECT_TRUE(LoggedInternalError(kErrorEffectType));
    EXPECT_TRUE(plat::Application.Terminated());
    EXPECT_FALSE(Effects[2].Active) << "no half-made effect stays in the family";
    EXPECT_TRUE(Effects[1].Active);
}

TEST_F(Effect, EffectsFollowTheScrollAndOnlyMoveThen) {
    AddEffect("iskry", 100, 200);
    ScrollDX = -5;
    ScrollDY = 3;
    MoveEffects();
    EXPECT_EQ(Effects[1].X, 95);
    EXPECT_EQ(Effects[1].Y, 203);
    EXPECT_EQ(Effects[1].Rect, plat::Bounds(95, 203, 16, 16));
}

TEST_F(Effect, ALightGoesUnderTheEffectOnlyWithAlphaEffects) {
    struct Case {
        const char* Name;
        const char* Kind;
        bool Alpha;
        int X;
        int Primitives;
    };
    const Case cases[] = {
        {"explosion with its light", "explo", true, 300, 2},
        {"explosion, lights off", "explo", false, 300, 1},
        {"blood has no light", "blood", true, 300, 1},
        {"off screen", "explo", true, 900, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ResetWorld();
        AlphaEffects = c.Alpha;
        AddEffect(c.Kind, c.X, 200);
        EXPECT_EQ(DrawFrame(), c.Primitives);
    }
    // The yellow-orange light shows around the explosion, added onto the black ground.
    ResetWorld();
    AlphaEffects = true;
    AddEffect("explo", 300, 200);
    DrawFrame();
    EXPECT_NE(Pixel(300 - 64 + 10, 200 - 64 + 10), 0u);
    EXPECT_EQ(Pixel(310, 210), 0x203040u) << "the effect's own picture lies over its light";
}

// Each lit kind's light lies at its offset from the effect's corner, in its colour, under the
// effect's own picture; the kinds without a light show their picture alone.
TEST_F(Effect, EachLightLiesAtItsOffsetInItsColourUnderThePicture) {
    for (const char* name : {"light", "lightbig", "lightsmall"}) {
        plat::TAGFImage* light = Picture(kTableEffects, name);
        const int side = light->PatternWidth();
        light->Assign(side, side, 1,
                      std::vector<plat::TColor>(static_cast<std::size_t>(side * side), 0xFFFFFFFF));
    }
    struct Case {
        const char* Kind;
        int Table;
        const char* Image;
        const char* Light; // null: none
        int Dx, Dy;
        plat::TColor Colour;
    };
    const Case cases[] = {
        {"explo", kTableEffects, "explo", "lightbig", -64, -64, 0x03BCF1},
        {"bigexplo", kTableEffects, "explo_big", "lightbig", -64, -64, 0x03BCF1},
        {"blueexplo", kTableEffects, "MBurn", "lightbig", -118, -119, 0xFF8080},
        {"iskry", kTableEffects, "iskry", "lightsmall", -18, -17, 0x0080FF},
        {"fire", kTableEffects, "fire", "light", -32, -32, 0x0000FF},
        {"flame", kTableEffects, "flame", "light", -32, -32, 0x0000FF},
        {"plasmaexplo", kTableEffects, "plasmsexplo", "light", -32, -32, 0xE87400},
        {"blood", kTableMain, "blood", nullptr, 0, 0, 0},
        {"electro", kTableEffects, "electro", nullptr, 0, 0, 0},
        {"portal", kTableEffects, "Portal", nullptr, 0, 0, 0},
        {"shield", kTableEffects, "shield", nullptr, 0, 0, 0},
    };
    AlphaEffects = true;
    LightPhase = 3; // lights of effects do not follow the daylight
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Kind);
        ResetWorld();
        AddEffect(c.Kind, 300, 250);
        const auto drawn = FrameOf(draw, DrawEffects);
        const auto expected = FrameOf(draw, [&] {
            if (c.Light)
                DrawImageAdd(Picture(kTableEffects, c.Light), 300 + c.Dx, 250 + c.Dy, c.Colour, 1.0L);
            DrawImage(Picture(c.Table, c.Image), 300, 250, 0, 1.0L);
        });
        EXPECT_TRUE(SameFrame(drawn, expected));
    }
}

} // namespace
} // namespace zen::test
