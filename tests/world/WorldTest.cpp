/*
 * Drives the world through its global records and checks what comes back: slot numbers, field
 * values, or pixels of a headless frame. The fixture resets the program state before each test, so
 * a test sets just the globals it depends on, calls a world function or DrawFrame, then reads the
 * same globals. Slots are counted from 1, because a free-slot search answers 0 when the family is
 * full. The ring tests share two templates that fill a family and then push it past its capacity;
 * the others set up their records by hand.
 */
#include "tests/world/WorldFixture.h"

#include "engine/Log.h"
#include "platform/system/Application.h"
#include "world/Effects.h"

#include <memory>
#include <vector>

namespace zen::test {
namespace {

// An add routine of a recycling family, as every ringed family takes its slot.
template <std::size_t S> int AddRinged(std::array<TSprite, S>& family, int& ring, int limit, int tag) {
    // Free slots are used first; the ring is consulted only when the family is full.
    int slot = FreeSlot(family);
    if (slot == 0) {
        RecycleRingSlot(family, ring, limit);
        // With every other slot still active, this second search can only find the slot the ring
        // has just given up, so the result shows which one was recycled.
        slot = FreeSlot(family);
    }
    family[slot].Active = true;
    // The tag marks the occupant, so a test can tell later whether a slot was reused.
    family[slot].Extra = tag;
    return slot;
}

using World = WorldFixture;

// Once the family is full, 99 more adds take slots 1 to 99 in order, and the next one would start
// at 1 again. Slot 100 lies at the limit itself, which the ring never reaches.
TEST_F(World, AFullCasingRingRecyclesSlotsOneTo99AndNeverTheLast) {
    // While slots are free, slot i receives tag i, which is what the check on slot 100 relies on.
    for (int i = 1; i <= kMaxCasings; ++i) AddRinged(Casings, CasingRing, DetailRingLimit(kMaxCasings), i);
    EXPECT_EQ(AddRinged(Casings, CasingRing, DetailRingLimit(kMaxCasings), 101), 1);
    EXPECT_EQ(CasingRing, 2);
    for (int i = 2; i <= 99; ++i)
        EXPECT_EQ(AddRinged(Casings, CasingRing, DetailRingLimit(kMaxCasings), 100 + i), i);
    EXPECT_EQ(CasingRing, 1) << "the ring wraps at the limit";
    EXPECT_EQ(Casings[100].Extra, 100) << "slot 100 keeps its first occupant";
}

// Fills the family, recycles three times its size, and gives the highest slot the ring took
// and whether every slot above it kept its first occupant.
template <std::size_t S>
std::pair<int, bool> RecycleThreeTimes(std::array<TSprite, S>& family, int& ring, int limit) {
    // Slot 0 is not counted, since it means "none free".
    const int capacity = static_cast<int>(S) - 1;
    for (int i = 1; i <= capacity; ++i) AddRinged(family, ring, limit, i);
    int highest = 0;
    // Three rounds carry the ring past its wrap whatever the limit. The tag -1 cannot be mistaken
    // for a first occupant, whose tag is its slot number.
    for (int i = 0; i < 3 * capacity; ++i) highest = std::max(highest, AddRinged(family, ring, limit, -1));
    bool kept = true;
    // If the ring had reached the last slot, this loop would not run and kept would stay true.
    for (int i = highest + 1; i <= capacity; ++i) kept = kept && family[i].Extra == i;
    return {highest, kept};
}

// A higher EffectsAmount leaves fewer slots in rotation. The last slot taken is one below the
// limit, so corpses at detail 2 stop at 49. Effects pass their full capacity instead of a detail
// limit and reach 99 even at detail 4.
TEST_F(World, TheDetailLevelNarrowsTheRecycledSlots) {
    struct Case {
        const char* Name;
        int Amount;
        // The limit is worked out inside the call, so EffectsAmount has to be set before Run.
        std::pair<int, bool> (*Run)();
        int LastRecycled;
    };
    const Case cases[] = {
        {"corpses at detail 2", 2,
         [] { return RecycleThreeTimes(Corpses, CorpseRing, DetailRingLimit(kMaxCorpses)); }, 49},
        {"meat at detail 4", 4, [] { return RecycleThreeTimes(Meat, MeatRing, DetailRingLimit(kMaxMeat)); },
         11},
        {"blood at detail 3", 3,
         [] { return RecycleThreeTimes(BloodLabels, BloodLabelRing, DetailRingLimit(kMaxBloodLabels)); },
         165},
        {"effects whatever the detail", 4, [] { return RecycleThreeTimes(Effects, EffectRing, kMaxEffects); },
         99},
    };
    for (const Case& c : cases) {
        EffectsAmount = c.Amount;
        const auto [highest, kept] = c.Run();
        EXPECT_EQ(highest, c.LastRecycled) << c.Name;
        EXPECT_TRUE(kept) << c.Name << ": the slots above the ring stay until the next reset";
    }
}

// A ring standing at 70 is out of range once detail 2 ends the rotation at slot 49. The next add
// must take slot 1 and leave the ring at 2, not recycle slot 70.
TEST_F(World, ARingLeftAboveARaisedDetailLimitStartsAgainAtOne) {
    for (int i = 1; i <= kMaxCorpses; ++i) Corpses[i].Active = true;
    CorpseRing = 70;
    EffectsAmount = 2;
    EXPECT_EQ(AddRinged(Corpses, CorpseRing, DetailRingLimit(kMaxCorpses), 0), 1);
    EXPECT_EQ(CorpseRing, 2);
}

// Values other than the defaults go into flags, plain fields, rings and offsets, so that each
// check can tell a cleared field from an untouched one. Besides the Active flags, the reset
// returns the rings to 1 and zeroes the player's position and the scroll.
TEST_F(World, ResetClearsOnlyActive) {
    for (int i = 1; i <= kMaxEnemies; ++i) Enemies[i] = {.Active = true, .Life = 7};
    EnemyState[3] = 2;
    EnemyFled[3] = true;
    Effects[100].Active = true;
    BloodLabels[500].Active = true;
    MapObjects[1] = {.Active = true, .Flag = 1, .X = 12};
    Player = {.Active = true, .X = 5, .Y = 6, .Life = 80, .LastX = 5, .LastY = 6};
    Floor.Active = GunFire.Active = true;
    MapObjectCount = 17;
    HitCooldown = 9;
    // The rings must come back as 1, not 0, because slot 0 is never handed out.
    CasingRing = MeatRing = BloodLabelRing = EffectRing = CorpseRing = BulletRing = PlasmaRing =
        GroundItemRing = 7;
    ScrollDX = ScrollDY = WorldOffsetX = WorldOffsetY = 4;
    ResetWorld();
    EXPECT_FALSE(Enemies[1].Active || Enemies[400].Active || Effects[100].Active || BloodLabels[500].Active);
    EXPECT_FALSE(MapObjects[1].Active || Player.Active || Floor.Active || GunFire.Active);
    EXPECT_EQ(Enemies[400].Life, 7) << "other fields keep their values";
    EXPECT_EQ(MapObjects[1].X, 12);
    EXPECT_EQ(Player.Life, 80);
    EXPECT_EQ(EnemyState[3], 2);
    EXPECT_TRUE(EnemyFled[3]);
    EXPECT_EQ(MapObjectCount, 17) << "the map loader sets it";
    EXPECT_EQ(HitCooldown, 9);
    for (int ring : {CasingRing, MeatRing, BloodLabelRing, EffectRing, CorpseRing, BulletRing, PlasmaRing,
                     GroundItemRing})
        EXPECT_EQ(ring, 1);
    EXPECT_EQ(Player.X, 0.0);
    EXPECT_EQ(Player.Y, 0.0);
    EXPECT_EQ(Player.LastX + Player.LastY + ScrollDX + ScrollDY + WorldOffsetX + WorldOffsetY, 0);
}

// An enemy's kind is a counted string of 10: a longer name is cut as soon as it is stored,
// with its letters as given.
TEST_F(World, AnEnemyKindHoldsTenCharacters) {
    // Twelve characters go in and the first ten stay; the shorter name below is stored unpadded.
    EnemyKind[1] = std::string("Nightflyer01");
    EXPECT_EQ(EnemyKind[1], "Nightflyer");
    EnemyKind[2] = "bug";
    EXPECT_EQ(EnemyKind[2], "bug");
}

// Angle 0 points up and angles grow clockwise, with y growing downwards. At 45 degrees a step of
// 10 is 7.07 on each axis, which becomes 7; the negative side gives -7 and not -8, so fractions
// are not rounded down. Angles outside one turn wrap: 450 acts as 90 and -90 as 270.
TEST_F(World, HeadingsStepByWholePixels) {
    struct Case {
        const char* Name;
        int Angle;
        plat::TPoint Step;
    };
    const Case cases[] = {{"up", 0, {0, -10}},         {"right", 90, {10, 0}},
                          {"up-right", 45, {7, -7}},   {"down", 180, {0, 10}},
                          {"left", 270, {-10, 0}},     {"a whole turn on", 450, {10, 0}},
                          {"negative", -90, {-10, 0}}, {"down-left", 225, {-7, 7}}};
    for (const Case& c : cases) EXPECT_EQ(StepByHeading(c.Angle, 10), c.Step) << c.Name;
    // 64 of 256 is a quarter turn, the same heading as 90 degrees.
    EXPECT_EQ(StepByAngle256(64, 10), (plat::TPoint{10, 0})) << "casings turn in 1/256";
}

// The scroll is added to whatever lies on the map, while the world offset moves the opposite way:
// a scroll of (5, -3) takes the crate from (100, 100) to (105, 97) and the offset to (-5, 3).
TEST_F(World, OneTickOfScrollShiftsEverythingItCarries) {
    AddMapObject(&crate, 100, 100, 0, 0, 1);
    MapObjectCount = 1;
    LayFloor();
    Triggers[1] = {.Active = 1, .X = 10, .Y = 20};
    Triggers[2] = {.Active = 0, .X = 10, .Y = 20};
    Walls[1] = {.Active = 2, .X = 30, .Y = 40};
    // The floor's starting place is chosen by SetFloorImage, so the check compares against it and
    // not a fixed number.
    const double floorX = Floor.X;
    ScrollDX = 5;
    ScrollDY = -3;
    UpdateWorld();
    EXPECT_EQ(MapObjects[1].X, 105);
    EXPECT_EQ(MapObjects[1].Y, 97);
    // The bounds must follow the position in the same tick, or collisions would use the old place.
    EXPECT_EQ(MapObjects[1].Rect, ScaledBounds(105, 97, 40, 40, 1.0L));
    EXPECT_EQ(Floor.X, floorX + 5);
    EXPECT_EQ(Triggers[1].X, 15);
    EXPECT_EQ(Triggers[2].X, 10) << "an unarmed trigger stays";
    EXPECT_EQ(Walls[1].X, 35) << "any non-zero Active byte is a wall";
    EXPECT_EQ(WorldOffsetX, -5);
    EXPECT_EQ(WorldOffsetY, 3);
}

// The crate goes from 100 to 95 and the wall from 30 to 25, then both return when the scroll of -5
// is taken back. The player goes back to its last position, 7, and the scroll becomes 0, which is
// why the UpdateWorld that follows moves nothing.
TEST_F(World, ABlockedMoveTakesTheTickBack) {
    AddMapObject(&crate, 100, 100, 0, 0, 1);
    MapObjectCount = 1;
    Walls[1] = {.Active = 1, .X = 30, .Y = 40};
    Player.LastX = 7;
    Player.LastY = 8;
    Player.X = 12;
    Player.Y = 8;
    ScrollDX = -5;
    // What the tick did before the player met the obstacle.
    MoveMapObjects();
    ShiftWalls();
    TakeBackScroll();
    EXPECT_EQ(MapObjects[1].X, 100);
    EXPECT_EQ(MapObjects[1].Rect, ScaledBounds(100, 100, 40, 40, 1.0L));
    EXPECT_EQ(Walls[1].X, 30);
    EXPECT_EQ(Player.X, 7.0);
    EXPECT_EQ(ScrollDX, 0);
    UpdateWorld();
    EXPECT_EQ(WorldOffsetX, 0) << "the rest of the tick shifts nothing";
    EXPECT_EQ(MapObjects[1].X, 100);
}

TEST_F(World, SecondFloorPutsTheObjectsOnTheFloorWithoutShadows) {
    LayFloor();
    AddMapObject(&crate, 100, 100, 0, 1, 1);
    MapObjectCount = 1;
    struct Case {
        const char* Name;
        bool SecondFloor;
        bool Shadow;
    };
    const Case cases[] = {{"ground floor", false, true}, {"second floor", true, false}};
    for (const Case& c : cases) {
        SecondFloor = c.SecondFloor;
        DrawFrame();
        EXPECT_EQ(Pixel(120, 120), 0xFF0000u) << c.Name << ": the object over the floor";
        EXPECT_EQ(Pixel(300, 300), 0x0000FFu) << c.Name << ": the floor";
        // By day the shadow falls a third of the object's size down and right: (112, 112).
        EXPECT_EQ(Red(Pixel(145, 145)) < 255, c.Shadow) << c.Name;
    }
}

// One record of every family over the point (400, 300), each in its own colour: taking them
// away from the top shows each layer under the one above it, down to the floor.
TEST_F(World, EveryLayerCoversTheOnesUnderIt) {
    // The records hold bare pointers to these images. Each image has its own allocation, so its
    // address stays valid while the vector grows.
    std::vector<std::unique_ptr<plat::TAGFImage>> pictures;
    // A square of 20 round the point; the player and the flash turn about (51, 90), so theirs
    // are 60 × 100 and reach over the point from the centre.
    const auto put = [&](TSprite& s, plat::TColor colour, int w = 20, int h = 20) {
        pictures.push_back(std::make_unique<plat::TAGFImage>(MakeImage(w, h, {colour})));
        s.Active = true;
        s.Image = pictures.back().get();
        s.X = 390;
        s.Y = 290;
        s.Angle = 0;
        s.Pattern = 0;
        s.PatternWidth = w;
        s.PatternHeight = h;
        s.Rect = plat::Bounds(390, 290, 20, 20);
    };
    LayFloor();
    AlphaEffects = false;
    MapObjectCount = 1;
    EffectKind[1] = "explo";
    EnemyKind[1] = "bug";
    NPCKind[1] = "barney";
    AllyKind[1] = "turrel";
    struct Case {
        const char* Layer;
        TSprite* Record;
        plat::TColor Colour;
    };
    // Listed from the top layer down; the order is the expectation itself, so a change in drawing
    // order must be matched here.
    const Case cases[] = {
        {"effect", &Effects[1], 0x000010},
        {"player", &Player, 0x000020},
        {"plasma", &Plasma[1], 0x000030},
        {"muzzle flash", &GunFire, 0x000040},
        {"bullet", &Bullets[1], 0x000050},
        {"ally", &Allies[1], 0x000060},
        {"NPC", &NPCs[1], 0x000070},
        {"enemy", &Enemies[1], 0x000080},
        {"map object", &MapObjects[1], 0x000090},
        {"ground item", &GroundItems[1], 0x0000A0},
        {"meat", &Meat[1], 0x0000B0},
        {"corpse", &Corpses[1], 0x0000C0},
        {"blood decal", &BloodLabels[1], 0x0000D0},
        {"casing", &Casings[1], 0x0000E0},
    };
    for (const Case& c : cases) {
        const bool turns = c.Record == &Player || c.Record == &GunFire;
        put(*c.Record, c.Colour, turns ? 60 : 20, turns ? 100 : 20);
    }
    GunFire.Life = static_cast<std::int32_t>(0x0FFFFFFF);
    Bullets[1].Level = 1; // a fire bullet draws no streak
    for (const Case& c : cases) {
        DrawFrame();
        EXPECT_EQ(Pixel(400, 300), c.Colour) << c.Layer << " on top";
        // Removing the record just checked uncovers the next one for the following frame.
        c.Record->Active = false;
    }
    DrawFrame();
    EXPECT_EQ(Pixel(400, 300), 0x0000FFu) << "the floor under all";
}

// The sampled points lie on the left edges of the rectangles, at y 90 between 50 and 150. No floor
// is laid, so the inactive wall leaves its point at the black the frame was cleared to.
TEST_F(World, TheOverlayOutlinesTriggersAndWalls) {
    DevCollisions = true;
    Triggers[1] = {.Active = 1, .X = 50, .Y = 50, .Width = 100, .Height = 100};
    Walls[1] = {.Active = 3, .X = 300, .Y = 50, .Width = 100, .Height = 100};
    Walls[2] = {.Active = 0, .X = 500, .Y = 50, .Width = 100, .Height = 100};
    DrawFrame();
    EXPECT_EQ(Pixel(50, 90), 0xC08000u);
    EXPECT_EQ(Pixel(300, 90), 0x4080FFu);
    EXPECT_EQ(Pixel(500, 90), 0u);
}

TEST_F(World, AnInternalErrorStopsTheTicksLogsTheCodeAndEnds) {
    // Both start as true so that the checks below prove InternalError turned them off.
    timer.MayProcess = timer.MayRender = true;
    InternalError(kErrorEnemyType);
    EXPECT_FALSE(timer.MayProcess);
    EXPECT_FALSE(timer.MayRender);
    // An assertion that ends the test here, since back() on an empty list is undefined.
    ASSERT_FALSE(LogMessages(folder.Path()).empty());
    EXPECT_EQ(LogMessages(folder.Path()).back(),
              "Internal Error! Error code:\"\xCD\xE5\xE2\xE5\xF0\xED\xFB\xE9 EnemyTyp\".");
    EXPECT_TRUE(plat::Application.Terminated());
}

} // namespace
} // namespace zen::test
