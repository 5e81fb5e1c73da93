#include "tests/world/CombatFixture.h"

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

} // namespace
} // namespace zen::test
