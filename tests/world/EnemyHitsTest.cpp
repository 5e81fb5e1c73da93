#include "tests/world/CombatFixture.h"

#include "character/ItemGen.h"
#include "character/RoleSystem.h"
#include "game/MapLoader.h"
#include "game/Script.h"
#include "game/Triggers.h"
#include "platform/system/Int32.h"
#include "tests/character/ItemFixture.h"
#include "tests/support/HandRandom.h"
#include "world/GroundItems.h"
#include "world/MapObjects.h"
#include "world/Shots.h"

#include <climits>
#include <functional>

namespace zen::test {
namespace {

class EnemyHits : public CombatFixture {
protected:
    void SetUp() override {
        CombatFixture::SetUp();
        SetWeaponDamage(20);
    }

    // The player's weapon damage, through the poison bonus that adds to any weapon's.
    static void SetWeaponDamage(int damage, int weaponType = 3) {
        WeaponType = weaponType;
        ItemBonuses.Poison = 0;
        ItemBonuses.Poison = damage - WeaponDamage();
    }

    // A bull of level 1 (120 × 100, speed 5) with its centre level with the player's, left of him.
    int Bull(int life) {
        const int slot = Spawn("bull", 100, 250, 1);
        Enemies[slot].Life = life;
        Enemies[slot].Flag = 0; // a spawn leaves the homing flag of the slot's last enemy
        return slot;
    }

    static void PlaceBullet(int j, const plat::TRect& rect, const char* owner, int incendiary = 0) {
        // A shot standing still where it is placed, so a world tick's move keeps it there.
        Bullets[j].Active = true;
        Bullets[j].Rect = rect;
        Bullets[j].X = rect.Left;
        Bullets[j].Y = rect.Top;
        Bullets[j].Speed = 0;
        Bullets[j].Level = incendiary;
        Bullets[j].Damage = 1000;
        BulletOwner[j] = owner;
    }

    static void PlacePlasma(int j, const plat::TRect& rect, const char* owner, int consume) {
        Plasma[j].Active = true;
        Plasma[j].Rect = rect;
        Plasma[j].X = rect.Left;
        Plasma[j].Y = rect.Top;
        Plasma[j].Level = consume;
        PlasmaOwner[j] = owner;
    }

    static plat::TRect Inside(const TSprite& enemy) {
        return plat::Bounds(enemy.Rect.Left + 2, enemy.Rect.Top + 2, 6, 6);
    }

    static int Count(const std::string& kind) {
        int n = 0;
        for (int i = 1; i <= kMaxEffects; ++i) n += Effects[i].Active && EffectKind[i] == kind ? 1 : 0;
        return n;
    }
};

TEST_F(EnemyHits, TheDrawsOfAHitComeInTheirOrder) {
    struct Case {
        const char* Name;
        int LifeAfter;                // the flight threshold is Round(20 × 1.5) = 30
        std::function<bool()> Wanted; // the decision draws, as the hit makes them
        bool Flees;
        bool Homes;
    };
    const Case cases[] = {
        {"not badly hurt: one three-way draw", 30, [] { return plat::Random(3) != 2; }, false, false},
        {"not badly hurt, homes", 30, [] { return plat::Random(3) == 2; }, false, true},
        {"badly hurt, runs", 29, [] { return plat::Random(5) == 3; }, true, false},
        {"badly hurt, stays and homes", 29, [] { return plat::Random(5) != 3 && plat::Random(3) == 2; },
         false, true},
        {"badly hurt, stays", 29, [] { return plat::Random(5) != 3 && plat::Random(3) != 2; }, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ResetWorld();
        const int i = Bull(c.LifeAfter + 20);
        const std::uint32_t seed = zentest::SeedWhere(c.Wanted);
        // Replay: the decision, the flight's timer, then 31 spurts and a decal inside the picture.
        const int turnTimer = c.Flees ? plat::Random(200) + 150 : -1;
        const int firstX = plat::Random(120);
        const int firstY = plat::Random(100);
        for (int n = 1; n < 31; ++n) {
            plat::Random(120);
            plat::Random(100);
        }
        const int decalX = plat::Random(60);
        const int decalY = plat::Random(50);
        plat::Random(4); // the decal's variant
        const std::uint32_t after = plat::RandSeed;

        PlaceBullet(1, Inside(Enemies[i]), "player");
        plat::RandSeed = seed;
        EnemyHit(i, 1, "Bullet", true);
        const TSprite& bull = Enemies[i];
        EXPECT_EQ(plat::RandSeed, after) << "the hit drew exactly these values";
        EXPECT_FALSE(Bullets[1].Active) << "a plain bullet is spent";
        EXPECT_EQ(EnemyState[i], 2);
        EXPECT_EQ(EnemyFled[i], c.Flees);
        EXPECT_EQ(bull.Flag, c.Homes ? 1 : 0);
        EXPECT_EQ(bull.Life, c.LifeAfter + (c.Flees ? 20 : 0)) << "a runner gets the damage back";
        EXPECT_EQ(bull.Speed, c.Flees ? 6 : 5);
        if (c.Flees) {
            EXPECT_EQ(EnemyTurnTimer[i], turnTimer);
            EXPECT_EQ(bull.Angle, 270) << "straight away from the player, to the left";
        }
        EXPECT_EQ(Count("blood"), 31);
        EXPECT_EQ(Effects[1].X, 100 + firstX);
        EXPECT_EQ(Effects[1].Y, 250 + firstY);
        EXPECT_EQ(BloodLabels[1].X, 100 + decalX);
        EXPECT_EQ(BloodLabels[1].Y, 250 + decalY);
        EXPECT_EQ(BloodLabels[1].Image, Picture(kTableMain, "BloodLabel"));
        EXPECT_EQ(CallsOf("Play", "Hit"), 1);
        plat::AudioRecord.Calls.clear();
    }
}

TEST_F(EnemyHits, TheFlightThresholdAndTheRunnersSpeedRoundHalfToEven) {
    struct Case {
        const char* Name;
        int Damage;
        int LifeAfter;
        bool BadlyHurt; // whether the five-way draw is made
    };
    const Case cases[] = {
        {"damage 5: 7.5 gives 8, 7 is below", 5, 7, true},
        {"damage 5: 8 is not below", 5, 8, false},
        {"damage 7: 10.5 gives 10, 9 is below", 7, 9, true},
        {"damage 7: 10 is not below", 7, 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ResetWorld();
        SetWeaponDamage(c.Damage);
        const int i = Bull(c.LifeAfter + c.Damage);
        EnemyFled[i] = true; // no flight: only the draws tell
        const std::uint32_t seed = 4711;
        plat::RandSeed = seed;
        if (c.BadlyHurt) plat::Random(5);
        plat::Random(3);
        for (int n = 0; n < 65; ++n) plat::Random(2); // the spurts, the decal and its variant
        const std::uint32_t after = plat::RandSeed;
        PlaceBullet(1, Inside(Enemies[i]), "player");
        plat::RandSeed = seed;
        EnemyHit(i, 1, "bullet", true);
        EXPECT_EQ(plat::RandSeed, after);
    }
    struct SpeedCase {
        int Before;
        int After;
    };
    for (const SpeedCase& c :
         {SpeedCase{5, 6}, SpeedCase{7, 8}, SpeedCase{2, 2}, SpeedCase{3, 4}, SpeedCase{4, 5}}) {
        SCOPED_TRACE(c.Before);
        ResetWorld();
        SetWeaponDamage(20);
        const int i = Bull(1);
        Enemies[i].Speed = c.Before;
        plat::RandSeed = zentest::SeedWhere([] { return plat::Random(5) == 3; });
        EnemyHit(i, 1, "bullet", false);
        ASSERT_TRUE(EnemyFled[i]);
        EXPECT_EQ(Enemies[i].Speed, c.After);
    }
}

TEST_F(EnemyHits, AnEnemyFleesAtMostOnceAndARunnerNeverHomes) {
    const int i = Bull(25);
    plat::RandSeed = zentest::SeedWhere([] { return plat::Random(5) == 3; });
    EnemyHit(i, 1, "bullet", false);
    ASSERT_TRUE(EnemyFled[i]);
    const int speed = Enemies[i].Speed;
    const int life = Enemies[i].Life;
    const int turnTimer = EnemyTurnTimer[i];
    plat::RandSeed = zentest::SeedWhere([] { return plat::Random(5) == 3 && plat::Random(3) == 2; });
    EnemyHit(i, 1, "bullet", false);
    EXPECT_EQ(Enemies[i].Speed, speed) << "no second flight";
    EXPECT_EQ(EnemyTurnTimer[i], turnTimer);
    EXPECT_EQ(Enemies[i].Life, life) << "no second gift of life";
    EXPECT_EQ(Enemies[i].Flag, 0) << "the homing draw came up, but a runner does not home";
}

TEST_F(EnemyHits, EachKindDiesWithItsRemainsAndSound) {
    struct Case {
        const char* Kind;
        int Meat;
        int MeatAt;         // offset of the chunks from the enemy's corner
        const char* Corpse; // the corpse's picture, or null
        int CorpseDX;
        const char* Explosion;
        const char* Sound;
    };
    const Case cases[] = {
        {"bug", 5, 21, "BugCorps", 0, nullptr, "Bug_death"},
        {"brut", 7, 28, nullptr, 0, "bigexplo", "Brut_death"},
        {"slith", 7, 28, nullptr, 0, "explo", "Slith_death"},
        {"krall", 0, 0, "krall_dead", 0, nullptr, "krall_death"},
        {"bull", 0, 0, "bulldie", -70, nullptr, "bull_death"},
        {"skardg", 0, 0, "skardg_die", 0, nullptr, "skardg_death"},
        {"lyagush", 0, 0, "lyagushdie", 0, nullptr, "lyagush_death"},
        {"fly", 0, 0, "fly_dead", 0, nullptr, "fly_death"},
        {"nightfly", 0, 0, "nightfly_dead", 0, nullptr, "nightfly_death"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Kind);
        ResetWorld();
        plat::AudioRecord.Calls.clear();
        const int i = Spawn(c.Kind, 300, 200, 6);
        Enemies[i].Angle = 135;
        Enemies[i].Life = 20; // exactly the damage: 0 is dead
        PlaceBullet(1, Inside(Enemies[i]), "player");
        EnemyHit(i, 1, "bullet", true);
        EXPECT_FALSE(Enemies[i].Active);
        EXPECT_EQ(ActiveCount(Meat), c.Meat);
        if (c.Meat > 0) {
            EXPECT_EQ(Meat[1].X, 300 + c.MeatAt);
            EXPECT_EQ(Meat[1].Y, 200 + c.MeatAt);
        }
        EXPECT_EQ(ActiveCount(Corpses), c.Corpse ? 1 : 0);
        if (c.Corpse) {
            EXPECT_EQ(Corpses[1].Image, Picture(kTableModels, c.Corpse));
            EXPECT_EQ(Corpses[1].X, 300 + c.CorpseDX);
            EXPECT_EQ(Corpses[1].Y, 200);
            EXPECT_EQ(Corpses[1].Angle, 135);
            EXPECT_EQ(Corpses[1].Level, 6) << "tinted as the enemy was";
        }
        // The hit's own decal, then for the exploding kinds a big one and the explosion.
        EXPECT_EQ(ActiveCount(BloodLabels), c.Explosion ? 2 : 1);
        if (c.Explosion) {
            EXPECT_EQ(BloodLabels[2].Image, Picture(kTableMain, "BloodLuga"));
            EXPECT_EQ(BloodLabels[2].X, 307);
            EXPECT_EQ(BloodLabels[2].Y, 207);
            EXPECT_EQ(Count(c.Explosion), 1);
            EXPECT_EQ(Effects[32].X, 300) << "after the 31 spurts";
        }
        EXPECT_EQ(CallsOf("Play", c.Sound), 1);
        EXPECT_EQ(CallsOf("Play", "Hit"), 0);
    }
}

TEST_F(EnemyHits, WhoseShotsHitEnemies) {
    struct Case {
        const char* Name;
        bool Plasma;
        const char* Owner;
        bool Hits;
    };
    const Case cases[] = {
        {"the player's bullet", false, "player", true},
        {"an ally's bullet, at the player's damage", false, "npc", true},
        {"an enemy's bullet", false, "brut", false},
        {"the player's plasma", true, "player", true},
        {"a slith's plasma", true, "slith", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ResetWorld();
        const int i = Bull(100);
        if (c.Plasma)
            PlacePlasma(1, Inside(Enemies[i]), c.Owner, 1);
        else
            PlaceBullet(1, Inside(Enemies[i]), c.Owner);
        CheckEnemyCollisions(i);
        EXPECT_EQ(Enemies[i].Life, c.Hits ? 80 : 100);
        EXPECT_EQ(c.Plasma ? Plasma[1].Active : Bullets[1].Active, !c.Hits);
        EXPECT_EQ(EnemyState[i], c.Hits ? 2 : 0);
    }
}

TEST_F(EnemyHits, TwoShotsInOneTickAndTheFirstKills) {
    const int first = Spawn("bug", 300, 200, 1);
    const int second = Spawn("bug", 300, 200, 1);
    Enemies[first].Life = 20;
    Enemies[second].Life = 100;
    PlaceBullet(1, Inside(Enemies[first]), "player");
    PlaceBullet(2, Inside(Enemies[first]), "player");
    MoveEnemies();
    EXPECT_FALSE(Enemies[first].Active);
    EXPECT_EQ(Enemies[second].Life, 80) << "the second bullet flew on into the next enemy";
    EXPECT_FALSE(Bullets[2].Active);
}

TEST_F(EnemyHits, IncendiaryBulletsAndBeamsFlyOnThroughTheEnemy) {
    const int i = Bull(200);
    PlaceBullet(1, Inside(Enemies[i]), "player", 1);
    CheckEnemyCollisions(i);
    CheckEnemyCollisions(i);
    EXPECT_EQ(Enemies[i].Life, 160) << "it hits on every tick it overlaps";
    EXPECT_TRUE(Bullets[1].Active);
    // A shot that does not consume itself outside a beam weapon hits every tick, with a spark.
    ResetWorld();
    const int j = Bull(200);
    PlacePlasma(1, Inside(Enemies[j]), "player", 0);
    for (int tick = 0; tick < 3; ++tick) CheckEnemyCollisions(j);
    EXPECT_EQ(Enemies[j].Life, 140);
    EXPECT_TRUE(Plasma[1].Active);
    EXPECT_EQ(Count("electro"), 3);
    EXPECT_EQ(Effects[1].X, Plasma[1].X - 22);
    EXPECT_EQ(Effects[1].Y, Plasma[1].Y - 23);
}

TEST_F(EnemyHits, ABeamHitsOnFirstContactAndThenEveryTenthTick) {
    for (int weapon : {10, 13, 16}) {
        SCOPED_TRACE(weapon);
        ResetWorld();
        SetWeaponDamage(1, weapon);
        const int i = Bull(1000);
        ASSERT_EQ(Enemies[i].Extra, 20);
        PlacePlasma(1, Inside(Enemies[i]), "player", 0);
        std::vector<int> hitTicks;
        for (int tick = 1; tick <= 25; ++tick) {
            const int before = Enemies[i].Life;
            CheckEnemyCollisions(i);
            if (Enemies[i].Life != before) hitTicks.push_back(tick);
        }
        EXPECT_EQ(hitTicks, (std::vector<int>{1, 11, 21}));
        EXPECT_EQ(Count("electro"), 3);
    }
}

TEST_F(EnemyHits, AWallOrSolidObjectTurnsTheEnemyBackAfterTheShots) {
    struct Case {
        const char* Name;
        bool Wall;
        bool Solid;
        bool Bounces;
    };
    const Case cases[] = {
        {"a wall", true, false, true},
        {"a solid object", false, true, true},
        {"an open object", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ResetWorld();
        MapObjectCount = 0;
        Walls[1] = {};
        const int i = Bull(100);
        TSprite& bull = Enemies[i];
        bull.Flag = 1;
        bull.LastX = 90;
        bull.LastY = 240;
        ScrollDX = 4;
        ScrollDY = -2;
        if (c.Wall) Walls[1] = {.Active = 1, .X = 150, .Y = 280, .Width = 10, .Height = 10};
        if (!c.Wall) {
            MapObjects[1].Active = true;
            MapObjects[1].Flag = c.Solid ? 1 : 0;
            MapObjects[1].Rect = plat::Bounds(150, 280, 10, 10);
            MapObjectCount = 1;
        }
        PlaceBullet(1, Inside(bull), "player");
        CheckEnemyCollisions(i);
        EXPECT_EQ(bull.Life, 80) << "the shot comes first";
        EXPECT_EQ(bull.Flag == 0 && bull.X == 94 && bull.Y == 238, c.Bounces);
        if (!c.Bounces) continue;
        EXPECT_GE(EnemyTurnTimer[i], 60);
        EXPECT_LE(EnemyTurnTimer[i], 109);
        EXPECT_EQ(bull.Angle % 10, 0);
        EXPECT_GE(bull.Angle, 10);
        EXPECT_LE(bull.Angle, 3600);
    }
    Walls[1] = {};
    MapObjectCount = 0;
}

// A bounce draws its turn limit, 60 to 109, from the generator as it stands, and then its
// heading, a multiple of 10, from the generator seeded afresh by the clock.
TEST_F(EnemyHits, ABounceDrawsItsTurnLimitAndThenAHeadingFromTheClock) {
    const int i = Bull(100);
    plat::RandSeed = 4711;
    EnemyHit(i, 0, "mapobject", true);
    std::uint32_t hand = 4711;
    EXPECT_EQ(EnemyTurnTimer[i], zentest::HandRandom(hand, 50) + 60);
    std::uint32_t clock = 12345;
    EXPECT_EQ(Enemies[i].Angle, (zentest::HandRandom(clock, 360) + 1) * 10);
}

// Any shot or spell makes an idle or aware enemy aggressive; nothing makes it less so.
TEST_F(EnemyHits, AHitMakesAnIdleOrAwareEnemyAggressive) {
    for (int state : {0, 1, 2}) {
        SCOPED_TRACE(state);
        ResetWorld();
        const int i = Bull(1000);
        EnemyState[i] = state;
        EnemyHit(i, 1, "bullet", false);
        EXPECT_EQ(EnemyState[i], 2);
    }
}

TEST_F(EnemyHits, WhatAHitDoesNotTouch) {
    // An enemy already dead leaves the shot in flight.
    const int i = Bull(100);
    Enemies[i].Active = false;
    PlaceBullet(1, plat::Bounds(0, 0, 1, 1), "player");
    EnemyHit(i, 1, "bullet", true);
    EXPECT_TRUE(Bullets[1].Active);
    // A collider no table knows stops the game and leaves the enemy as it was.
    const int j = Bull(100);
    EnemyHit(j, 1, "rocket", true);
    EXPECT_TRUE(LoggedInternalError(kErrorEnemyCollideType));
    EXPECT_EQ(Enemies[j].Life, 100);
    EXPECT_EQ(EnemyState[j], 0);
    EXPECT_TRUE(Bullets[1].Active);
}

TEST_F(EnemyHits, AnAlliedGunnersBulletKillsWithoutCredit) {
    struct Case {
        const char* Name;
        const char* Collider;
        const char* Owner;
        bool Damaging;
        bool Credited;
    };
    const Case cases[] = {
        {"the player's bullet", "bullet", "player", true, true},
        {"an ally's bullet", "bullet", "npc", true, false},
        {"an ally's bullet, any case of the collider", "BULLET", "npc", true, false},
        {"a spell passing slot 1, which an ally owns", "bullet", "npc", false, true},
        {"plasma", "plasma", "npc", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        BulletOwner[1] = c.Owner;
        EXPECT_EQ(KillCreditsCharacter(1, c.Collider, c.Damaging), c.Credited);
    }
}

// A kill is credited at the dying enemy's own level, whatever the player's level or the level
// the map spawns at: a bull is worth 30 for each two levels, and at least 30.
TEST_F(EnemyHits, AKillIsCreditedAtTheEnemysOwnLevel) {
    struct Case {
        const char* Name;
        int Level;
        int Gain;
    };
    const Case cases[] = {
        {"level 1", 1, 30}, {"level 2", 2, 30}, {"level 3", 3, 30},
        {"level 4", 4, 60}, {"level 5", 5, 60}, {"level 7", 7, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ResetWorld();
        PlayerLevel = 9;
        EnemyLevel = 12;
        Experience = 0;
        NextLevelExp = 1000000;
        const int i = Spawn("bull", 100, 250, c.Level);
        ASSERT_EQ(Enemies[i].Level, c.Level);
        Enemies[i].Life = 0;
        EnemyHit(i, 1, "bullet", false);
        ASSERT_FALSE(Enemies[i].Active);
        EXPECT_EQ(Experience, c.Gain);
    }
}

// What a death drops lies at the enemy's centre: its corner plus half its frame, cut toward
// zero (a bull's frame is 120 x 100).
TEST_F(EnemyHits, TheLootOfAKillLandsAtTheEnemysCentre) {
    const int i = Spawn("bull", 100, 250, 1);
    Enemies[i].X = 100.75;
    Enemies[i].Y = 250.5;
    Enemies[i].Life = 0;
    const TSprite bull = Enemies[i];
    const auto killDrops = [&] {
        const std::uint32_t seed = plat::RandSeed;
        ResetWorld();
        Enemies[i] = bull;
        plat::RandSeed = seed;
        EnemyHit(i, 1, "bullet", false);
        return GroundItems[1].Active;
    };
    zentest::SeedWhere(killDrops);
    ASSERT_TRUE(GroundItems[1].Active);
    EXPECT_EQ(GroundItems[1].X, 160);
    EXPECT_EQ(GroundItems[1].Y, 300);
}

// A spawn point from a hostile map can lie anywhere: the remains' places wrap at 32 bits like
// every integer of the world, and nothing overflows.
TEST_F(EnemyHits, AnEnemyAtTheEdgeOfTheIntegersDiesWithoutFault) {
    const int i = Spawn("bug", INT_MAX - 10, INT_MIN + 5, 1);
    Enemies[i].Life = 0;
    EnemyHit(i, 1, "bullet", false);
    EXPECT_FALSE(Enemies[i].Active);
    EXPECT_EQ(Meat[1].X, static_cast<double>(plat::Wrap32(std::int64_t{INT_MAX} - 10 + 21)));
    EXPECT_EQ(Corpses[1].Y, INT_MIN + 5);
    EXPECT_EQ(ActiveCount(Effects), 31);
}

// The real world tick: the enemies test themselves against the shots after everything else
// has moved, and what a death adds shows in the same frame and moves from the next tick.
TEST_F(EnemyHits, AShotBugDiesInTheWorldTickAndLeavesItsRemains) {
    SetWeaponDamage(30);
    LayFloor();
    const int i = Spawn("bug", 500, 100, 1);
    PlaceBullet(1, Inside(Enemies[i]), "player");
    UpdateWorld();
    ASSERT_FALSE(Enemies[i].Active);
    EXPECT_EQ(ActiveCount(Corpses), 1);
    EXPECT_EQ(ActiveCount(Meat), 5);
    EXPECT_EQ(Count("blood"), 31);
    EXPECT_EQ(ActiveCount(BloodLabels), 1);
    EXPECT_EQ(Effects[1].DelayCounter, 0) << "added this tick, moved from the next";
    DrawFrame();
    EXPECT_EQ(Pixel(500 + 30, 100 + 30) & 0xFFFFFF, 0x203040u) << "the corpse lies where the bug was";
    ScrollDX = -10;
    UpdateWorld();
    EXPECT_EQ(Corpses[1].X, 490);
    EXPECT_EQ(ActiveCount(BloodLabels), 6) << "every chunk left a decal on its first step";
    EXPECT_EQ(CallsOf("Play", "Bug_death"), 1);
}

// In the world tick the player is tested before the shots move and the enemies after: a
// hostile bullet that reaches the player hurts him one tick later, a player's bullet that
// reaches an enemy hits it in the same tick.
TEST_F(EnemyHits, TheTickTestsThePlayerBeforeTheShotsMoveAndTheEnemiesAfter) {
    ImageNamesMain[static_cast<std::size_t>(
        listMain.Add(new plat::TAGFImage(MakeImage(5, 20, {0x00FFFF}))))] = "Bullet";
    for (const char* sound : {"Pain0", "Pain1", "Pain2", "Pain3"}) AddWave(sound);
    Player.Active = true;
    Player.Life = 100;
    // Its box is 20 wide: from 340 it ends at the player's box at 370 after one step of 20.
    AddBullet(340, 290, 90, 20, "brut", 10, 0);
    UpdateWorld();
    ASSERT_TRUE(Bullets[1].Active);
    EXPECT_EQ(Bullets[1].X, 360);
    EXPECT_EQ(Player.Life, 100) << "tested where the bullet stood before its step";
    UpdateWorld();
    EXPECT_LT(Player.Life, 100);

    ResetWorld();
    const int i = Spawn("bug", 500, 100, 1);
    Enemies[i].Life = 1000;
    // From 460 a step of 25 brings the bullet's box to 485..505, over the bug's from 500.
    AddBullet(460, 110, 90, 25, "player", 0, 0);
    UpdateWorld();
    EXPECT_EQ(Enemies[i].Life, 1000 - 20);
}

// A script may set a negative enemy level; the enemies it spawns keep it, and what their death
// drops is made at level 1.
TEST_F(EnemyHits, AScriptsNegativeEnemyLevelDropsItemsOfLevelOne) {
    RunScriptLine("enemylevel(-40);");
    const int i = Spawn("bug", 500, 100, EnemyLevel);
    ASSERT_EQ(Enemies[i].Level, -40);
    Enemies[i].Life = 0;
    const TSprite bug = Enemies[i];
    // The first seed whose kill drops armour into the first ground slot.
    const auto killDropsArmor = [&] {
        const std::uint32_t seed = plat::RandSeed;
        ResetWorld();
        Enemies[i] = bug;
        plat::RandSeed = seed;
        EnemyHit(i, 1, "bullet", false);
        return GroundItems[1].Active && GroundItemRecs[1].Kind == "armor";
    };
    zentest::SeedWhere(killDropsArmor);
    ASSERT_FALSE(Enemies[i].Active);
    // The generators re-seed from the clock, which stands still here.
    GenerateArmor(2, 1);
    EXPECT_EQ(ItemBytes(GroundItemRecs[1]), ItemBytes(GroundItemRecs[2]));
}

} // namespace
} // namespace zen::test
