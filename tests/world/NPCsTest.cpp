#include "tests/world/WorldFixture.h"

#include "engine/ImageList.h"
#include "engine/Input.h"
#include "platform/system/Rtl.h"
#include "tests/support/HandRandom.h"
#include "tests/world/Frames.h"
#include "world/NPCs.h"

#include <cstdint>
#include <set>

namespace zen::test {
namespace {

// Frames of 40 × 40: the barney's and the drone's boxes cover their whole frame, the raider's
// the middle half.
class NPCsTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        const char* names[] = {"Barn", "raider", "Drone"};
        for (int i = 0; i < 3; ++i) {
            ImageNamesModels[static_cast<std::size_t>(i)] = names[i];
            listModels.Add(new plat::TAGFImage(MakeImage(40, 40, std::vector<plat::TColor>(11, 0x00FF00))));
        }
        plat::RandSeed = 12345;
        for (TWallRec& wall : Walls) wall.Active = 0;
        MapObjectCount = 0;
    }
    // The generator's next Random(8), as the heading it gives.
    static int NextHeading(std::uint32_t& seed) {
        seed = seed * 134775813u + 1u;
        return static_cast<int>((static_cast<std::uint64_t>(seed) * 8u) >> 32) * 45;
    }
    // Frames of 48 wide and 24 high in place of the square ones, so a box that swaps them shows.
    void WideFrames() {
        const char* names[] = {"Barn", "raider", "Drone"};
        for (int i = 0; i < 3; ++i) {
            ImageNamesModels[static_cast<std::size_t>(i)].clear();
            ImageNamesModels[static_cast<std::size_t>(i + 3)] = names[i];
            listModels.Add(new plat::TAGFImage(MakeImage(48, 24, std::vector<plat::TColor>(11, 0x00FF00))));
        }
    }
    // Slot n's box placed at (x, y).
    static void Place(int npc, int x, int y) {
        NPCs[npc].X = x;
        NPCs[npc].Y = y;
        NPCs[npc].Rect = ScaledBounds(x, y, 40, 40, Zoom);
    }
};

TEST_F(NPCsTest, KindsTakeTheirPicturesCyclesAndBoxesAndASixthIsNotCreated) {
    AddNPC(100, 100, "BARNEY");
    AddNPC(200, 100, "Raider");
    AddNPC(300, 100, "drone");
    EXPECT_EQ(NPCKind[1], "barney");
    EXPECT_EQ(NPCs[1].LastPattern, 8);
    EXPECT_EQ(NPCs[2].LastPattern, 7);
    EXPECT_EQ(NPCs[3].LastPattern, 11);
    EXPECT_EQ(NPCs[1].FrameDelay, 2);
    EXPECT_EQ(NPCs[3].FrameDelay, 5);
    EXPECT_EQ(NPCs[2].Speed, 2);
    EXPECT_EQ(NPCs[2].Rect, ScaledBounds(200, 100, 40, 40, 1.0L)) << "created with the whole frame";
    // Each takes one of the eight headings as it is created, in slot order, from the set seed.
    std::uint32_t seed = 12345;
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(NPCs[i].Angle, zentest::HandRandom(seed, 8) * 45) << "slot " << i;
    AddNPC(0, 0, "drone");
    AddNPC(0, 0, "drone");
    AddNPC(555, 0, "drone");
    EXPECT_NE(NPCs[5].X, 555) << "the sixth finds no slot";
    EXPECT_EQ(NPCs[0].X, 0);
}

TEST_F(NPCsTest, HoverUsesTheCursorEightPixelsUpLeftAndTheFrameTheCursorItself) {
    AddNPC(0, 0, "barney");
    struct Case {
        const char* Name;
        plat::TPoint Mouse;
        bool Hovered;
        bool Framed;
    };
    // Barney stands in reach with his box at (380, 220)..(420, 260).
    const Case cases[] = {
        {"inside", {400, 240}, true, true},
        {"4 px inside the left edge", {384, 240}, false, true},
        {"4 px past the right edge", {424, 240}, true, false},
        {"on the right edge", {420, 240}, true, true},
        {"8 px past the right edge", {428, 240}, true, false},
        {"9 px past the right edge", {429, 240}, false, false},
        {"far away", {10, 10}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Place(1, 380, 220);
        MousePos = c.Mouse;
        MoveNPCs(false);
        EXPECT_EQ(HoveredNpc, c.Hovered ? 1 : 0);
        MousePos = c.Mouse;
        const int plain = [&] {
            const plat::TPoint away = MousePos;
            MousePos = {-100, -100};
            const int n = DrawFrame();
            MousePos = away;
            return n;
        }();
        EXPECT_EQ(DrawFrame() > plain, c.Framed);
    }
}

TEST_F(NPCsTest, ADroneIsNeverHoveredNorFramedAndTheHigherNumberWins) {
    AddNPC(0, 0, "drone");
    AddNPC(0, 0, "raider");
    AddNPC(0, 0, "barney");
    for (int i = 1; i <= 3; ++i) Place(i, 380, 220);
    MousePos = {400, 240};
    MoveNPCs(false);
    EXPECT_EQ(HoveredNpc, 3);
    NPCs[2].Active = NPCs[3].Active = false;
    Place(1, 380, 220);
    const int withDrone = DrawFrame();
    MousePos = {-100, -100};
    EXPECT_EQ(DrawFrame(), withDrone) << "no frame for a drone";
    MousePos = {400, 240};
    MoveNPCs(false);
    EXPECT_EQ(HoveredNpc, 0);
}

// The frame of a talking character under the cursor is its box outlined in $408000 on all
// four corners, added to the frame, under its untinted picture. A 48 × 24 frame gives a box 24
// wide and 48 high, so the outline's lower half shows beside the picture.
TEST_F(NPCsTest, TheFrameIsItsBoxInDarkGreenUnderThePicture) {
    WideFrames();
    AddNPC(380, 220, "raider");
    NPCs[1].Angle = 0;
    NPCs[1].Pattern = 3;
    NPCs[1].Rect = plat::Bounds(380, 220, 24, 48);
    MousePos = {390, 260};
    const auto drawn = FrameOf(draw, DrawNPCs);
    const auto expected = FrameOf(draw, [&] {
        draw.WireRect4(plat::Bounds(380, 220, 24, 48), 0x408000, 0x408000, 0x408000, 0x408000, kEffectAdd);
        DrawRotated(NPCs[1].Image, 380, 220, 3, 0, 0x0FFFFFFF, 1.0L);
    });
    EXPECT_TRUE(SameFrame(drawn, expected));
    EXPECT_EQ(drawn[260 * 800 + 380] & 0xFFFFFFu, 0x408000u) << "the outline beside the picture";
}

TEST_F(NPCsTest, OutOfReachTheHoverEndsOnTheNextWorldTickButNotOnAScrollOnlyCall) {
    AddNPC(0, 0, "barney");
    Place(1, 380, 220);
    MousePos = {400, 240};
    MoveNPCs(false);
    ASSERT_EQ(HoveredNpc, 1);
    Place(1, 600, 500);
    MousePos = {620, 520};
    MoveNPCs(true);
    EXPECT_EQ(HoveredNpc, 1) << "a scroll-only call keeps it";
    MoveNPCs(false);
    EXPECT_EQ(HoveredNpc, 0) << "under the cursor, but out of reach";
}

TEST_F(NPCsTest, InReachABarneyStandsFacingThePlayerFromItsCorner) {
    AddNPC(0, 0, "barney");
    AddNPC(0, 0, "drone");
    Place(1, 480, 300);
    Place(2, 300, 250);
    NPCs[2].Pattern = 3;
    ScrollDX = 2;
    MoveNPCs(false);
    // From (480, 300) the player lies due left: ArcTan2(0, 80) = 0, so 270.
    EXPECT_EQ(NPCs[1].Angle, 270);
    EXPECT_EQ(NPCs[1].Pattern, 7);
    EXPECT_EQ(NPCs[1].X, 482) << "no step of its own, only the scroll";
    EXPECT_EQ(NPCs[2].Pattern, 3) << "a drone keeps its pattern and does not animate";
    Place(1, 480, 260);
    MoveNPCs(false);
    // Trunc(ArcTan2(-40, 80) in degrees + 270); from its centre (500, 280) it would be 258.
    EXPECT_EQ(NPCs[1].Angle, 243);
}

// The reach box runs from (300, 200) to (505, 405): a box touching its right or bottom edge
// is out of reach and walks on; one pixel over the edge it stands.
TEST_F(NPCsTest, TheReachEndsAtItsRightAndBottomEdges) {
    struct Case {
        const char* Name;
        int X, Y;
        bool Stands;
    };
    const Case cases[] = {
        {"over the right edge", 504, 300, true},
        {"touching the right edge", 505, 300, false},
        {"over the bottom edge", 400, 404, true},
        {"touching the bottom edge", 400, 405, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ResetWorld();
        AddNPC(0, 0, "drone");
        Place(1, c.X, c.Y);
        NPCs[1].Angle = 90; // east, two pixels a tick
        MoveNPCs(false);
        EXPECT_EQ(NPCs[1].X, c.Stands ? c.X : c.X + 2);
    }
}

TEST_F(NPCsTest, OutOfReachItWalksAndAnimatesPatternsOneToLast) {
    AddNPC(0, 0, "barney");
    Place(1, 100, 100);
    NPCs[1].Angle = 90; // east
    NPCs[1].Pattern = 0;
    NPCs[1].DelayCounter = 0;
    std::vector<int> patterns;
    for (int i = 0; i < 20; ++i) {
        MoveNPCs(false);
        patterns.push_back(NPCs[1].Pattern);
    }
    EXPECT_EQ(NPCs[1].X, 140);
    EXPECT_EQ(NPCs[1].Y, 100);
    const std::vector<int> expected = {0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 1, 1};
    EXPECT_EQ(patterns, expected);
}

// A drone leaves its slot's counter anywhere up to its delay of 5; a raider taking the slot over
// (its delay is 2) must still step through its walk.
TEST_F(NPCsTest, ACharacterTakingOverASlotWithALargeOldCounterAnimates) {
    NPCs[1].DelayCounter = 4;
    NPCs[1].Pattern = 3;
    AddNPC(100, 100, "raider");
    std::vector<int> patterns;
    for (int i = 0; i < 6; ++i) {
        MoveNPCs(false);
        patterns.push_back(NPCs[1].Pattern);
    }
    const std::vector<int> expected = {0, 0, 1, 1, 2, 2};
    EXPECT_EQ(patterns, expected);
}

// Boxes and bounces near the top of the 32-bit range wrap to the bottom (2^32 = 4294967296).
TEST_F(NPCsTest, NearTheTopOfTheRangeBoxesAndBouncesWrap) {
    struct Case {
        const char* Kind;
        plat::TRect Box;      // the corner at 2147483645
        plat::TRect MovedBox; // the corner scrolled to 2147483652, past the range: -2147483644
    };
    // Frames of 40 × 40; every sum on the corner is 32-bit and wraps.
    const Case cases[] = {
        // + 6, 20 × 40
        {"drone",
         {-2147483645, -2147483645, -2147483625, -2147483605},
         {-2147483638, -2147483638, -2147483618, -2147483598}},
        // + 10, 20 × 20
        {"raider",
         {-2147483641, -2147483641, -2147483621, -2147483621},
         {-2147483634, -2147483634, -2147483614, -2147483614}},
        // the whole frame
        {"barney",
         {2147483645, 2147483645, -2147483611, -2147483611},
         {-2147483644, -2147483644, -2147483604, -2147483604}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Kind);
        NPCs[1].Active = false;
        AddNPC(2147483645, 2147483645, c.Kind);
        ScrollDX = ScrollDY = 0;
        MoveNPCs(false); // off screen: it only follows the scroll and takes its kind's box
        EXPECT_EQ(NPCs[1].Rect, c.Box);
        NPCs[1].X = NPCs[1].Y = 2147483647;
        ScrollDX = ScrollDY = 5;
        MoveNPCs(false);
        EXPECT_EQ(NPCs[1].X, 2147483652.0) << "the corner itself is a real and does not wrap";
        EXPECT_EQ(NPCs[1].Rect, c.MovedBox) << "the box is taken from the corner cut to 32 bits";
        NPCHitMap(1, "mapobject");
        EXPECT_EQ(NPCs[1].X, -2147483644) << "back to 2147483647, plus the scroll of 5";
        EXPECT_EQ(NPCs[1].Y, -2147483644);
    }
}

TEST_F(NPCsTest, AWallSendsItBackWithANewHeading) {
    AddNPC(0, 0, "barney");
    Place(1, 100, 100);
    NPCs[1].Angle = 90;
    Walls[1] = {1, 141, 80, 20, 100};
    ScrollDX = 3;
    std::uint32_t seed = plat::RandSeed;
    MoveNPCs(false);
    EXPECT_EQ(NPCs[1].X, 103) << "back to where it stood, with the scroll";
    EXPECT_EQ(NPCs[1].Angle, zentest::HandRandom(seed, 8) * 45) << "the bounce's one draw";
    // In reach and touching a wall it gets a new heading every tick, after its facing.
    Walls[1] = {1, 380, 220, 100, 100};
    Place(1, 400, 240);
    ScrollDX = 0;
    std::set<int> headings;
    for (int i = 0; i < 12; ++i) {
        MoveNPCs(false);
        headings.insert(NPCs[1].Angle);
        EXPECT_EQ(NPCs[1].X, 400);
    }
    EXPECT_GT(headings.size(), 1u);
}

// Each kind is created with a heading of the generator's draw, in creation order, and the box
// of its whole frame; a step gives it its kind's box.
TEST_F(NPCsTest, EachKindStartsWithADrawnHeadingAndMovesWithItsKindsBox) {
    WideFrames();
    struct Case {
        const char* Kind;
        plat::TRect Moving;
    };
    const Case cases[] = {
        {"barney", ScaledBounds(102, 100, 24, 48, 1.0L)},
        {"raider", ScaledBounds(114, 106, 12, 24, 1.0L)},
        {"drone", ScaledBounds(110, 104, 12, 48, 1.0L)},
    };
    std::uint32_t seed = 12345;
    int slot = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Kind);
        ++slot;
        AddNPC(100, 100, c.Kind);
        EXPECT_EQ(NPCs[slot].Angle, NextHeading(seed));
        EXPECT_EQ(NPCs[slot].Rect, ScaledBounds(100, 100, 24, 48, 1.0L)) << "created with the whole frame";
    }
    for (int i = 1; i <= 3; ++i) NPCs[i].Angle = 90; // east, 2 pixels a tick
    MoveNPCs(false);
    slot = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Kind);
        ++slot;
        EXPECT_EQ(NPCs[slot].X, 102);
        EXPECT_EQ(NPCs[slot].Rect, c.Moving);
    }
}

// Only an active, solid map object within the map's count sends a walking NPC back, with the
// generator's next heading.
TEST_F(NPCsTest, ASolidMapObjectSendsItBackWithTheNextDrawnHeading) {
    struct Case {
        const char* Name;
        bool Active;
        std::uint8_t Solid;
        int Count;
        bool Bounces;
    };
    const Case cases[] = {
        {"solid", true, 1, 1, true},
        {"not solid", true, 0, 1, false},
        {"inactive", false, 1, 1, false},
        {"beyond the map's count", true, 1, 0, false},
    };
    AddNPC(0, 0, "barney");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Place(1, 100, 100);
        NPCs[1].Angle = 90;
        MapObjects[1] = TSprite();
        MapObjects[1].Active = c.Active;
        MapObjects[1].Flag = c.Solid;
        MapObjects[1].Rect = ScaledBounds(120, 90, 20, 60, 1.0L);
        MapObjectCount = c.Count;
        ScrollDX = 3;
        plat::RandSeed = 777;
        std::uint32_t seed = 777;
        MoveNPCs(false);
        EXPECT_EQ(NPCs[1].X, c.Bounces ? 103 : 105);
        EXPECT_EQ(NPCs[1].Angle, c.Bounces ? NextHeading(seed) : 90);
    }
    ScrollDX = 0;
    MapObjectCount = 0;
}

} // namespace
} // namespace zen::test
