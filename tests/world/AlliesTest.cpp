#include "world/Allies.h"

#include "character/GameConst.h"
#include "character/RoleSystem.h"
#include "engine/Draw.h"
#include "engine/Settings.h"
#include "platform/system/DxMath.h"
#include "platform/system/Int32.h"
#include "tests/support/HandRandom.h"
#include "tests/world/CombatFixture.h"
#include "tests/world/Frames.h"
#include "world/Shots.h"

#include <cmath>
#include <numbers>

namespace zen::test {
namespace {

constexpr int kSwatWidth = 70;
constexpr int kSwatHeight = 100;
// A turret wider than high, so its centre shows which side is which.
constexpr int kTurretWidth = 80;
constexpr int kTurretHeight = 60;

class Allies_ : public CombatFixture {
protected:
    void SetUp() override {
        CombatFixture::SetUp();
        AddModel("Swat", kSwatWidth, kSwatHeight, 3);
        AddModel("Turrel", kTurretWidth, kTurretHeight, 2);
        AddWave("mp5");
        AddWave("bgun");
        plat::AudioRecord.Calls.clear();
    }

    void AddModel(const char* name, int w, int h, int patterns) {
        std::vector<plat::TColor> colours;
        for (int p = 0; p < patterns; ++p) colours.push_back(0x405060u + static_cast<plat::TColor>(p));
        ImageNamesModels[static_cast<std::size_t>(
            listModels.Add(new plat::TAGFImage(MakeImage(w, h, colours))))] = name;
    }

    // An enemy standing still at (x, y): a bug of plenty of life.
    int Target(int x, int y) {
        const int i = Spawn("bug", x, y, 1);
        Enemies[i].Life = 100000;
        return i;
    }

    static int Aim(const TSprite& ally, double x, double y) {
        return plat::TruncTo32(
            std::atan2(static_cast<long double>(ally.Y) - y, static_cast<long double>(ally.X) - x) * 180 /
                std::numbers::pi_v<long double> +
            270);
    }

    static int BulletCount() { return ActiveCount(Bullets); }
};

TEST_F(Allies_, AddAllyFillsFiveSlotsWithTheTurretsBoxUntilTheFirstTick) {
    for (int n = 0; n < 6; ++n) AddAlly(100 + 50 * n, 100, n % 2 ? "TURREL" : "Swat");
    EXPECT_EQ(ActiveCount(Allies), 5) << "a sixth ally is not created";
    EXPECT_EQ(AllyKind[1], "swat");
    EXPECT_EQ(AllyKind[2], "turrel");
    EXPECT_EQ(Allies[1].Image, FindImage(kTableModels, "Swat"));
    EXPECT_EQ(Allies[2].Image, FindImage(kTableModels, "Turrel"));
    EXPECT_EQ(Allies[1].PatternWidth, kSwatWidth);
    EXPECT_EQ(Allies[1].Rect,
              ScaledBounds(100, 100 + kSwatHeight / 4, kSwatHeight / 2, kSwatWidth / 2, 1.0L));
    MoveAllies(true);
    EXPECT_EQ(Allies[1].Rect,
              ScaledBounds(100 - 34, 100 - 40 + kSwatHeight / 4, kSwatHeight / 2, kSwatWidth / 2, 1.0L))
        << "the soldier's own box";
    EXPECT_EQ(Allies[2].Rect,
              ScaledBounds(150, 100 + kTurretHeight / 4, kTurretHeight / 2, kTurretWidth / 2, 1.0L));
}

TEST_F(Allies_, BothKindsAimAtTheHighestNumberedEnemyInTheBoxAndFireEverySeventhTick) {
    struct Case {
        const char* Kind;
        const char* Sound;
        int Speed;
        int Muzzle;
        int FirePose;
        int AimPose;
    };
    const Case cases[] = {{"swat", "mp5", 15, 72, 2, 1}, {"turrel", "bgun", 20, 68, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Kind);
        ResetWorld();
        plat::AudioRecord.Calls.clear();
        AddAlly(300, 200, c.Kind);
        Allies[1].Speed = 0;
        Target(500, 250);
        const int last = Target(250, 320);
        Target(900, 250); // outside the 400 × 400 box
        TSprite& ally = Allies[1];
        std::vector<int> shots;
        for (int tick = 1; tick <= 14; ++tick) {
            const int before = BulletCount();
            MoveAllies(false);
            if (BulletCount() > before) shots.push_back(tick);
            if (tick == 1) {
                EXPECT_EQ(ally.Flag, 1);
                EXPECT_EQ(ally.Angle, Aim(ally, Enemies[last].X, Enemies[last].Y));
                EXPECT_EQ(ally.Pattern, c.AimPose);
            }
            if (tick == 7) {
                EXPECT_EQ(ally.Pattern, c.FirePose);
            }
        }
        EXPECT_EQ(shots, (std::vector<int>{7, 14}));
        EXPECT_EQ(CallsOf("Play", c.Sound), 2);
        EXPECT_EQ(ActiveCount(Casings), 2);
        ASSERT_TRUE(Bullets[1].Active);
        EXPECT_EQ(BulletOwner[1], "npc");
        EXPECT_EQ(Bullets[1].Angle, ally.Angle);
        // From the soldier's pivot, or the turret's centre, the muzzle's distance along the aim.
        const bool swat = std::string(c.Kind) == "swat";
        const int fromX = swat ? 300 : 300 + kTurretWidth / 2;
        const int fromY = swat ? 200 : 200 + kTurretHeight / 2;
        const int g = DegToAngle256(ally.Angle) - 64;
        const plat::TRect expected{fromX + plat::TruncTo32(plat::Cos256(g) * c.Muzzle),
                                   fromY + plat::TruncTo32(plat::Sin256(g) * c.Muzzle), 0, 0};
        EXPECT_EQ(Bullets[1].X, expected.Left) << "the shot starts at the muzzle";
        EXPECT_EQ(Bullets[1].Y, expected.Top);
        EXPECT_EQ(Bullets[1].Speed, c.Speed);
        EXPECT_EQ(Casings[1].X, fromX + plat::TruncTo32(plat::Cos256(g) * 24)) << "the casing 24 out";
        EXPECT_EQ(Casings[1].Y, fromY + plat::TruncTo32(plat::Sin256(g) * 24));
    }
}

// A turret at (300, 200) has the box (300, 215) to (330, 255); its target box runs from 150
// left of and above that corner, 400 each way: (150, 65) to (550, 465). A bug's box is 40
// wide: touching the target box's edge is not in it, one pixel over is.
TEST_F(Allies_, TheTargetBoxReaches150BackAnd400Across) {
    struct Case {
        const char* Name;
        int X;
        bool Found;
    };
    const Case cases[] = {
        {"touching the left edge", 110, false},
        {"over the left edge", 111, true},
        {"over the right edge", 549, true},
        {"touching the right edge", 550, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ResetWorld();
        AddAlly(300, 200, "turrel");
        Allies[1].Speed = 0;
        Target(c.X, 200);
        MoveAllies(false);
        EXPECT_EQ(Allies[1].Flag, c.Found ? 1 : 0);
    }
}

TEST_F(Allies_, ACounterAtSixOrMoreFiresWhenATargetAppearsAndOnceMoreAfterItLeaves) {
    AddAlly(300, 200, "turrel");
    Allies[1].Speed = 0;
    for (int tick = 0; tick < 10; ++tick) MoveAllies(false);
    EXPECT_EQ(BulletCount(), 0) << "no target, no shot";
    EXPECT_EQ(Allies[1].Flag, 0);
    EXPECT_EQ(Allies[1].Pattern, 0);
    const int enemy = Target(350, 250);
    MoveAllies(false);
    EXPECT_EQ(BulletCount(), 1) << "fires in the very tick it finds one";
    for (int tick = 0; tick < 6; ++tick) MoveAllies(false);
    EXPECT_EQ(BulletCount(), 1);
    MoveAllies(false);
    EXPECT_EQ(BulletCount(), 2) << "the seventh tick after the shot";
    // The target leaves in the tick of the next shot: the flag is read before the scan that
    // found nothing clears it, so the last aim fires once more.
    for (int tick = 0; tick < 6; ++tick) MoveAllies(false);
    Enemies[enemy].Active = false;
    MoveAllies(false);
    EXPECT_EQ(BulletCount(), 3);
    EXPECT_EQ(Allies[1].Flag, 0);
    EXPECT_EQ(Allies[1].Pattern, 0);
    for (int tick = 0; tick < 14; ++tick) MoveAllies(false);
    EXPECT_EQ(BulletCount(), 3);
}

TEST_F(Allies_, AnAllyOffScreenOnlyFollowsTheScrollAndNeverFires) {
    AddAlly(-600, 200, "turrel");
    Allies[1].Speed = 6;
    Target(10, 250); // on screen, and inside the ally's box reach
    ScrollDX = 3;
    ScrollDY = -2;
    for (int tick = 0; tick < 20; ++tick) MoveAllies(false);
    EXPECT_EQ(BulletCount(), 0);
    EXPECT_EQ(Allies[1].Speed, 6) << "the counter stands still";
    EXPECT_EQ(Allies[1].X, -600 + 60);
    EXPECT_EQ(Allies[1].Y, 200 - 40);
}

TEST_F(Allies_, ASoldierWithoutTargetFacesThePlayerInReachOrTurnsByTwoDegrees) {
    AddAlly(380, 300, "swat"); // its box overlaps the reach box round the player
    AddAlly(100, 100, "swat");
    Allies[2].Angle = 10;
    MoveAllies(true); // the soldiers' own boxes
    // Only the soldier out of reach draws, once a tick, and turns on a 25 of 50.
    plat::RandSeed = 2024;
    std::uint32_t seed = 2024;
    int expected = 10;
    int turns = 0;
    for (int tick = 0; tick < 500; ++tick) {
        const bool turn = zentest::HandRandom(seed, 50) == 25;
        expected += turn ? 2 : 0;
        turns += turn;
        MoveAllies(false);
        EXPECT_EQ(Allies[1].Angle, Aim(Allies[1], 400, 300));
        ASSERT_EQ(Allies[2].Angle, expected) << "tick " << tick;
    }
    EXPECT_GT(turns, 0) << "the seed gives turns to see";
    EXPECT_EQ(BulletCount(), 0);
}

// A soldier at (400, y) has the box (366, y − 15), 50 × 35; the reach box ends at 405 below.
// Touching that edge it is out of reach and keeps its heading (turning at most 2); one pixel
// over, it faces the player, straight up from below: 90 + 270 = 360.
TEST_F(Allies_, ASoldierFacesThePlayerOnlyOverTheReachBoxsEdge) {
    struct Case {
        const char* Name;
        int Y;
        bool Faces;
    };
    const Case cases[] = {{"over the bottom edge", 419, true}, {"touching the bottom edge", 420, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ResetWorld();
        AddAlly(400, c.Y, "swat");
        Allies[1].Angle = 7;
        MoveAllies(true); // the soldier's own box
        MoveAllies(false);
        EXPECT_EQ(Allies[1].Angle == 360, c.Faces);
    }
}

TEST_F(Allies_, AnAllysBulletDoesThePlayersWeaponDamageAndGivesNoExperience) {
    WeaponType = 3;
    LayFloor();
    Player.Active = true;
    AddAlly(300, 60, "turrel");
    Allies[1].Speed = 6;
    const int enemy = Target(320, 260);
    const int life = Enemies[enemy].Life;
    for (int tick = 0; tick < 30 && Enemies[enemy].Life == life; ++tick) UpdateWorld();
    EXPECT_EQ(Enemies[enemy].Life, life - WeaponDamage()) << "the player's damage, not the bullet's 0";
    Enemies[enemy].Life = 1;
    for (int tick = 0; tick < 30 && Enemies[enemy].Active; ++tick) UpdateWorld();
    EXPECT_FALSE(Enemies[enemy].Active);
    EXPECT_EQ(Experience, 0);
}

TEST_F(Allies_, ASoldiersMuzzleLightShowsOnlyInTheTickOfItsShotWithAlphaEffects) {
    const auto drawnByAllies = [this] {
        draw.BeginScene();
        const int before = draw.PrimitiveCount();
        DrawAllies();
        const int drawn = draw.PrimitiveCount() - before;
        draw.EndScene();
        return drawn;
    };
    AddAlly(300, 200, "swat");
    AddAlly(500, 200, "turrel");
    Allies[1].Speed = 5;
    Allies[2].Speed = 6;
    Target(320, 330);
    AlphaEffects = true;
    MoveAllies(false);
    EXPECT_EQ(Allies[1].Speed, 6);
    EXPECT_EQ(drawnByAllies(), 2) << "aiming: the two bodies";
    MoveAllies(false);
    ASSERT_EQ(Allies[1].Speed, 0) << "fired";
    EXPECT_EQ(drawnByAllies(), 3) << "the soldier's light; a turret shows none";
    AlphaEffects = false;
    EXPECT_EQ(drawnByAllies(), 2);
}

// A soldier at (300, 200) aiming at 135 degrees turns about its point (34, 83), zoomed and cut,
// placed on its zoomed position; in the tick of its shot its light lies at (300 − 50 +
// Trunc(35.36), 200 − 60 + Trunc(35.36)) in $72CDFE, under it. A turret turns about its centre
// and shows no light.
TEST_F(Allies_, ASoldierTurnsAboutItsPivotUnderItsMuzzleLight) {
    plat::TAGFImage* light = Picture(kTableEffects, "light");
    light->Assign(64, 64, 1, std::vector<plat::TColor>(64 * 64, 0xFFFFFFFF));
    struct Case {
        const char* Name;
        const char* Kind;
        long double Zoom;
        int Flag, Counter;
        bool Alpha;
        bool Light;
        int W, H, PivotX, PivotY, AtX, AtY;
    };
    const Case cases[] = {
        {"soldier in the tick of its shot", "swat", 1.0L, 1, 0, true, true, 70, 100, 34, 83, 300, 200},
        {"soldier a tick later", "swat", 1.0L, 1, 1, true, false, 70, 100, 34, 83, 300, 200},
        {"soldier without a target", "swat", 1.0L, 0, 0, true, false, 70, 100, 34, 83, 300, 200},
        {"soldier, alpha effects off", "swat", 1.0L, 1, 0, false, false, 70, 100, 34, 83, 300, 200},
        // 300 × 0.5 + 400 − 200 = 350, 200 × 0.5 + 300 − 150 = 250; 83 × 0.5 = 41.5.
        {"soldier at zoom 0.5", "swat", 0.5L, 1, 0, true, true, 35, 50, 17, 41, 350, 250},
        {"turret in the tick of its shot", "turrel", 1.0L, 1, 0, true, false, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ResetWorld();
        Zoom = c.Zoom;
        AlphaEffects = c.Alpha;
        AddAlly(300, 200, c.Kind);
        TSprite& ally = Allies[1];
        ally.Angle = 135;
        ally.Flag = static_cast<std::uint8_t>(c.Flag);
        ally.Speed = c.Counter;
        ally.Pattern = 1;
        const auto drawn = FrameOf(draw, DrawAllies);
        const auto expected = FrameOf(draw, [&] {
            if (c.Light) DrawImageAdd(light, 285, 175, 0x72CDFE, c.Zoom);
            if (std::string(c.Kind) == "swat")
                draw.TextureMap(Picture(kTableModels, "Swat"),
                                plat::RotatedQuad(c.W, c.H, c.PivotX, c.PivotY, c.AtX, c.AtY, 96),
                                plat::Color4(0x0FFFFFFF), 1, kEffectBlend);
            else
                DrawRotated(Picture(kTableModels, "Turrel"), 300, 200, 1, 135, 0x0FFFFFFF, 1.0L);
        });
        EXPECT_TRUE(SameFrame(drawn, expected));
    }
}

} // namespace
} // namespace zen::test
