/*
 * Checks bullets and plasma balls from firing to drawing: their steps, collision boxes, recycling,
 * impacts, skill costs and lights. The fixture supplies small pictures of known size and hooks
 * ShotEffect, so that effects land in SeenEffects instead of having to be looked up in the world.
 * Tests add a shot, run MoveBullets or MovePlasma and read the slot arrays, or they draw a frame
 * and examine it. A bullet keeps the speed it was added with, but plasma takes its speed from the
 * global WeaponType when it moves, so the weapon must be set before the move.
 */
#include "tests/world/WorldFixture.h"

#include "character/GameConst.h"
#include "character/RoleSystem.h"
#include "engine/ImageList.h"
#include "platform/system/Rtl.h"
#include "tests/support/HandRandom.h"
#include "tests/world/Frames.h"
#include "world/Shots.h"

#include <vector>

namespace zen::test {
namespace {

// The defaulted comparison lets whole lists of effects be compared at once, which checks their
// number and order as well as their places.
struct TSeenEffect {
    std::string Kind;
    int X, Y;
    friend bool operator==(const TSeenEffect&, const TSeenEffect&) = default;
};
// WatchEffect is a free function with no fixture to write to, so the record is shared by the tests
// and has to be emptied before each one.
std::vector<TSeenEffect> SeenEffects;

void WatchEffect(const std::string& kind, int x, int y) {
    SeenEffects.push_back({kind, x, y});
}

// The shots with a 5 × 20 bullet and a 12 × 12 plasma ball of two patterns, the effects they
// make recorded, daylight and the player holding an MP37.
class ShotsTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // Names and images pair up by index, so the order of the Add calls must match the numbers
        // used in ImageNamesMain and ImageNamesEffects.
        listMain.Add(new plat::TAGFImage(MakeImage(5, 20, {0x00FFFF})));
        ImageNamesMain[0] = "Bullet";
        listMain.Add(new plat::TAGFImage(MakeImage(12, 12, {0xFF0000, 0x00FF00})));
        ImageNamesMain[1] = "Plasma";
        // The sides of 50 and 130 matter: half of each, 25 and 65, is how far up and left of the
        // shot its light is expected.
        listEffects.Add(new plat::TAGFImage(MakeImage(50, 50, {0x202020})));
        ImageNamesEffects[0] = "lightsmall";
        listEffects.Add(new plat::TAGFImage(MakeImage(130, 130, {0x202020})));
        ImageNamesEffects[1] = "light";
        SeenEffects.clear();
        ShotEffect = WatchEffect;
        ResetCharacterBlock();
        WeaponType = 3;
        Energy = 0;
        ScrollDX = ScrollDY = 0;
        plat::RandSeed = 1234;
    }
    void TearDown() override {
        ResetShots();
        WorldFixture::TearDown();
    }
    // Slot 1 is overwritten on each call, so this helper gives a test one wall at a time.
    static void PlaceWall(int x, int y, int w, int h) { Walls[1] = {1, x, y, w, h}; }
};

TEST_F(ShotsTest, ABulletsBoxIsItsPictureTurnedAndItsStreakGrowsTo72) {
    AddBullet(300, 200, 90, 20, "player", 7, 0);
    const TSprite& b = Bullets[1];
    EXPECT_EQ(BulletOwner[1], "player");
    EXPECT_EQ(b.Damage, 7);
    EXPECT_EQ(b.Rect, plat::Bounds(300, 200, 20, 5)) << "20 wide from the pattern height, 5 high";
    std::vector<int> streak;
    for (int tick = 0; tick < 20; ++tick) {
        Bullets[1].X = 300; // kept on screen
        MoveBullets();
        streak.push_back(b.Extra);
    }
    // The streak gains 4 a move, so the 17th move gives 68 and the 18th reaches the limit of 72.
    EXPECT_EQ(std::vector<int>(streak.begin(), streak.begin() + 3), (std::vector<int>{4, 8, 12}));
    EXPECT_EQ(streak[16], 68);
    EXPECT_EQ(streak[17], 72);
    EXPECT_EQ(streak[19], 72) << "and stays there";
}

TEST_F(ShotsTest, ABulletStepsAlongItsHeadingPlusTheScroll) {
    struct Case {
        const char* Name;
        int Angle, Speed, ScrollX, ScrollY;
        int DX, DY;
    };
    const Case cases[] = {
        {"right", 90, 20, 0, 0, 20, 0},        {"up-right", 45, 20, 0, 0, 14, -14},
        {"up", 0, 10, 0, 0, 0, -10},           {"right with the world moving", 90, 20, -5, 3, 15, 3},
        {"left-down", 225, 20, 0, 0, -14, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Freeing the slot makes the next bullet land in slot 1 again, where the checks look.
        Bullets[1].Active = false;
        AddBullet(400, 300, c.Angle, c.Speed, "player", 0, 0);
        ScrollDX = c.ScrollX;
        ScrollDY = c.ScrollY;
        MoveBullets();
        // The step is truncated toward zero on both sides: 20 × 0.7071 = 14.14 becomes 14 and
        // −14.14 becomes −14. The scroll is added to that, so 20 − 5 = 15.
        EXPECT_EQ(Bullets[1].X, 400 + c.DX);
        EXPECT_EQ(Bullets[1].Y, 300 + c.DY);
        // The box stays 20 × 5 at all these headings, even straight up, where the picture itself
        // stands 5 wide and 20 high.
        EXPECT_EQ(Bullets[1].Rect, plat::Bounds(400 + c.DX, 300 + c.DY, 20, 5));
    }
}

TEST_F(ShotsTest, AFullFamilyGivesTheRingSlotToAHarmlessReplacement) {
    // Slot i + 1 receives X = i, which is how slot 50 can be recognised below by its 49. The
    // damage of 30 and the fire flag of 1 are there to be seen dropping to 0 in a replacement.
    for (int i = 0; i < kMaxBullets; ++i) AddBullet(i, 10, 0, 5, "brut", 30, 1);
    AddBullet(600, 500, 180, 9, "npc", 30, 1);
    EXPECT_EQ(BulletRing, 2);
    EXPECT_EQ(Bullets[1].X, 600);
    EXPECT_EQ(BulletOwner[1], "npc");
    EXPECT_EQ(Bullets[1].Damage, 0) << "the replacement does no damage";
    EXPECT_EQ(Bullets[1].Level, 0) << "and carries no fire";
    EXPECT_EQ(Bullets[1].Speed, 9);
    // The ring stands at 2, so 48 more shots use slots 2 to 49 and bring it back to 1.
    for (int i = 0; i < 48; ++i) AddBullet(700, 500, 0, 5, "npc", 30, 0);
    EXPECT_EQ(BulletRing, 1) << "the ring cycles over slots 1..49";
    EXPECT_EQ(Bullets[50].X, 49) << "the last slot keeps its first occupant";
    EXPECT_EQ(Bullets[50].Damage, 30);

    for (int i = 0; i < kMaxPlasma; ++i) AddPlasma(i, 10, 0, "slith", 40, 1);
    AddPlasma(600, 500, 90, "player", 40, 1);
    EXPECT_EQ(PlasmaRing, 2);
    EXPECT_EQ(Plasma[1].X, 600);
    EXPECT_EQ(PlasmaOwner[1], "player");
    EXPECT_EQ(Plasma[1].Damage, 0);
    EXPECT_EQ(Plasma[1].Level, 0) << "the replacement flies through";
}

TEST_F(ShotsTest, WallsAndSolidObjectsStopShotsWithTheirEffect) {
    struct Case {
        const char* Name;
        bool Plasma;
        int Incendiary, Weapon;
        bool Wall, Solid;
        const char* Owner;
        bool Alive;
        std::vector<TSeenEffect> Effects;
    };
    // The shot starts at (300, 100) and moves 10 right, onto the obstacle at (305..345, 90..130).
    const Case cases[] = {
        {"bullet at a wall", false, 0, 3, true, false, "player", false, {{"iskry", 310, 100}}},
        {"incendiary bullet at a wall",
         false,
         1,
         3,
         true,
         false,
         "player",
         false,
         {{"fire", 278, 68}, {"flame", 280, 70}}},
        {"bullet at a solid object", false, 0, 3, false, true, "brut", false, {{"iskry", 310, 100}}},
        {"bullet past a loose object", false, 0, 3, false, false, "player", true, {}},
        {"plasma at a wall", true, 0, 3, true, false, "player", false, {{"blueexplo", 288, 77}}},
        {"plasma at a solid object", true, 0, 14, false, true, "player", false, {{"blueexplo", 288, 77}}},
        {"plasma of weapon 16 bounces", true, 0, 16, true, false, "player", true, {}},
        {"an enemy's plasma bounces for weapon 16", true, 0, 16, false, true, "slith", true, {}},
    };
    crate = MakeImage(40, 40, {0xFF0000});
    // The seed from which the bounce's Random(360) gives the largest heading.
    std::uint32_t bounceSeed = 1;
    // The search works on a copy, because HandRandom changes its seed. Demanding 359 shows that
    // the bounce can reach the top of its range.
    for (;; ++bounceSeed) {
        std::uint32_t s = bounceSeed;
        if (zentest::HandRandom(s, 360) == 359) break;
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ResetWorld();
        SeenEffects.clear();
        Walls[1] = {};
        MapObjectCount = 0;
        if (c.Wall) PlaceWall(305, 90, 40, 40);
        // The object is present in the wall rows too, but loose there, so only the wall can stop
        // those shots.
        AddMapObject(&crate, 305, 90, 0, 0, c.Solid ? 1 : 0);
        MapObjectCount = 1;
        WeaponType = c.Weapon;
        // The speed depends on WeaponType, so it can be read only after the row's weapon is set.
        const int speed = WeaponProjectileSpeed();
        const int angle = 90;
        if (c.Plasma) {
            // Starting one step short of 310 makes plasma of whatever speed arrive where the
            // bullet does, so both kinds share the same expected point.
            AddPlasma(300 - speed + 10, 100, angle, c.Owner, 5, 1);
            // The seed is set after the add and right before the move, so that the bounce's
            // heading is the first number drawn from it.
            plat::RandSeed = bounceSeed;
            MovePlasma();
        } else {
            AddBullet(300, 100, angle, 10, c.Owner, 5, c.Incendiary);
            MoveBullets();
        }
        const TSprite& shot = c.Plasma ? Plasma[1] : Bullets[1];
        EXPECT_EQ(shot.Active, c.Alive);
        EXPECT_EQ(SeenEffects, c.Effects);
        if (c.Plasma && c.Alive) {
            EXPECT_EQ(shot.Angle, 359) << "a random new heading, here the last of the 360";
        }
    }
}

TEST_F(ShotsTest, ABulletLeavingTheScreenAtAWallStillSparks) {
    PlaceWall(790, 0, 40, 600);
    AddBullet(795, 300, 90, 10, "player", 0, 0);
    // The step from 795 to 805 passes the screen's right edge at 800 and enters the wall at once.
    // The wall has to be noticed before the bullet is dropped for being off screen, or there would
    // be no sparks.
    MoveBullets();
    EXPECT_FALSE(Bullets[1].Active);
    EXPECT_EQ(SeenEffects, (std::vector<TSeenEffect>{{"iskry", 805, 300}}));
}

TEST_F(ShotsTest, AnIncendiaryBulletLeavesFireEveryTickOfItsFlight) {
    AddBullet(100, 300, 90, 10, "player", 0, 1);
    for (int tick = 0; tick < 5; ++tick) MoveBullets();
    ASSERT_EQ(SeenEffects.size(), 5u);
    // Fire is left at the place reached by the move, not the one before it: 110 − 32 = 78 on the
    // first tick and 150 − 32 = 118 on the fifth.
    EXPECT_EQ(SeenEffects[0], (TSeenEffect{"fire", 78, 268}));
    EXPECT_EQ(SeenEffects[4], (TSeenEffect{"fire", 118, 268}));
}

TEST_F(ShotsTest, PlasmaFlickersEveryOtherMoveFromTheThird) {
    AddPlasma(200, 300, 180, "player", 0, 1);
    std::vector<int> patterns;
    for (int tick = 0; tick < 8; ++tick) {
        Plasma[1].Y = 300;
        MovePlasma();
        patterns.push_back(Plasma[1].Pattern);
    }
    EXPECT_EQ(patterns, (std::vector<int>{0, 0, 1, 1, 0, 0, 1, 1}));
    // Y was put back to 300 before the last move, so the box shows exactly one step, the 17 pixels
    // of weapon 3, and proves that it follows the shot.
    EXPECT_EQ(Plasma[1].Rect, plat::Bounds(200, 300 + 17, 12, 12));
}

// Each axis asks for the speed on its own, so Power Gaiser charges twice a tick; with energy
// for only one charge the X step is the faster one.
TEST_F(ShotsTest, PowerGaiserIsPaidForEachAxisOfEveryPlasmaMove) {
    ActiveSkill = kSkillPowerGaiser;
    SkillLevels[kSkillPowerGaiser] = 4; // costs 3 a call, adds 5
    WeaponType = 10;                    // V 10
    AddPlasma(300, 300, 135, "player", 0, 0);
    // The enemy's shot is charged to the player's energy and sped up as well, since neither
    // depends on the owner.
    AddPlasma(300, 300, 135, "slith", 0, 0);
    Energy = 100;
    MovePlasma();
    EXPECT_EQ(Energy, 100 - 4 * 3) << "two shots, two calls each";
    EXPECT_EQ(Plasma[1].X, 300 + 10) << "Trunc(15 × cos 45°)";
    EXPECT_EQ(Plasma[1].Y, 300 + 10);
    // Enough for a single charge. Slot 1 moves first and its X comes before its Y, so that one
    // step gets speed 15, while the other three go at 10: 10 × 0.7071 truncates to 7.
    Energy = 3;
    MovePlasma();
    EXPECT_EQ(Energy, 0);
    EXPECT_EQ(Plasma[1].X, 310 + 10) << "the X step was paid for";
    EXPECT_EQ(Plasma[1].Y, 310 + 7) << "the Y step went at the plain speed 10";
    EXPECT_EQ(Plasma[2].X, 310 + 7);
}

TEST_F(ShotsTest, BulletsAndPlasmaDrawTheirLightsPicturesAndStreaks) {
    struct Case {
        const char* Name;
        bool Plasma;
        int Incendiary, Phase;
        bool Alpha, Collisions;
        int Primitives;
    };
    // A bullet's light needs both night and alpha effects, whereas plasma shows its light by day
    // too and needs only the alpha effects. The overlay adds one outline per shot.
    const Case cases[] = {
        {"bullet by day: picture and streak", false, 0, 3, true, false, 2},
        {"bullet at night: and its light", false, 0, 1, true, false, 3},
        {"bullet at night without alpha effects", false, 0, 1, false, false, 2},
        {"incendiary bullet: no streak", false, 1, 1, true, false, 2},
        {"bullet with the collision overlay", false, 0, 3, true, true, 3},
        {"plasma by day: light and picture", true, 0, 3, true, false, 2},
        {"plasma without alpha effects", true, 0, 1, false, false, 1},
        {"plasma with the collision overlay", true, 0, 3, true, true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ResetWorld();
        LightPhase = c.Phase;
        AlphaEffects = c.Alpha;
        DevCollisions = c.Collisions;
        if (c.Plasma)
            AddPlasma(400, 200, 90, "player", 0, 0);
        else
            AddBullet(400, 200, 90, 10, "player", 0, c.Incendiary);
        // A newly added bullet has not yet grown a streak, so a length is set by hand to give the
        // frame one to draw. In the plasma rows this bullet slot is inactive.
        Bullets[1].Extra = 40;
        EXPECT_EQ(DrawFrame(), c.Primitives);
    }
    ResetWorld();
    AddBullet(-100, 200, 90, 10, "player", 0, 0);
    AddPlasma(900, 200, 90, "player", 0, 0);
    EXPECT_EQ(DrawFrame(), 0) << "shots off screen are not drawn";
}

// At night a bullet's small light lies 25 up and left of its corner in $B0FFFF, under the
// picture turned about its own centre; the streak runs back from the box's corner, at heading
// 45 and length 40 from (Trunc(400 − 4.95), Trunc(200 + 4.95)) in white to (Trunc(400 − 28.28),
// Trunc(200 + 28.28)) in black. A plasma ball's light lies 65 up and left in $E87400, under
// the ball's current pattern.
TEST_F(ShotsTest, EachShotsLightPictureAndStreakLieInPlace) {
    for (const char* name : {"lightsmall", "light"}) {
        plat::TAGFImage* light = FindImage(kTableEffects, name);
        const int side = light->PatternWidth();
        // The fixture's light pictures are almost black. Filled with opaque white, they let the
        // tint come through at full strength, so a wrong colour shows in the comparison.
        light->Assign(side, side, 1,
                      std::vector<plat::TColor>(static_cast<std::size_t>(side * side), 0xFFFFFFFF));
    }
    AlphaEffects = true;
    LightPhase = 0;
    AddBullet(400, 200, 45, 10, "player", 0, 0);
    Bullets[1].Extra = 40;
    // The frame made by the game's routine is compared with one built from single draw calls, in
    // the order light, picture, streak.
    const auto bullet = FrameOf(draw, DrawBullets);
    EXPECT_TRUE(SameFrame(
        bullet, FrameOf(draw,
                        [&] {
                            DrawImageAdd(FindImage(kTableEffects, "lightsmall"), 375, 175, 0xB0FFFF, 1.0L);
                            DrawRotated(FindImage(kTableMain, "Bullet"), 400, 200, 0, 45, 0x0FFFFFFF, 1.0L);
                            // The line starts 7 pixels back along the heading, and 7 × 0.7071
                            // gives the 4.95 that is taken off X and added to Y.
                            draw.Line(395, 204, 371, 228, 0x0FFFFFFF, 0, 1);
                        })))
        << "bullet";

    AddPlasma(300, 250, 0, "slith", 0, 0);
    // Pattern 1 is chosen because a routine that ignored the current pattern and drew the first
    // one would otherwise pass.
    Plasma[1].Pattern = 1;
    const auto plasma = FrameOf(draw, DrawPlasma);
    EXPECT_TRUE(SameFrame(plasma, FrameOf(draw,
                                          [&] {
                                              DrawImageAdd(FindImage(kTableEffects, "light"), 235, 185,
                                                           0xE87400, 1.0L);
                                              DrawImage(FindImage(kTableMain, "Plasma"), 300, 250, 1, 1.0L);
                                          })))
        << "plasma";
}

TEST_F(ShotsTest, TheStreakRunsBackFromTheBoxCornerUnzoomed) {
    // With alpha effects off there is no light around the bullet, so pixels outside the streak and
    // the picture read 0.
    AlphaEffects = false;
    AddBullet(400, 200, 90, 10, "player", 0, 0);
    Bullets[1].Extra = 72;
    DrawFrame();
    // Row 200 holds only the streak. The 5 × 20 picture turns about its centre at (402.5, 210) and
    // covers rows 207.5 to 212.5, which is also why the last check looks at row 210.
    EXPECT_NE(Pixel(400 - 10, 200), 0u) << "the streak behind the bullet";
    EXPECT_EQ(Pixel(400 - 5, 200), 0u) << "the first 7 pixels stay clear";
    EXPECT_EQ(Pixel(400 - 80, 200), 0u) << "it ends at 72";
    EXPECT_NE(Pixel(402, 210), 0u) << "the bullet, turned about its picture's own centre";
}

} // namespace
} // namespace zen::test
