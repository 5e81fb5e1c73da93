#include "tests/world/CombatFixture.h"
#include "tests/world/Frames.h"

#include "character/Skills.h"
#include "engine/Input.h"
#include "shell/Screens.h"
#include "tests/support/HandRandom.h"
#include "world/Shots.h"

#include <string>

namespace zen::test {
namespace {

// The fight's pictures and sounds, with the attack pictures the enemies switch to.
class EnemyBehaviour : public CombatFixture {
protected:
    void SetUp() override {
        CombatFixture::SetUp();
        AddPicture("brut_fire", 140, 140, 3);
        AddPicture("bullattack", 200, 150, 4);
        AddPicture("skardg_attack", 100, 90, 5);
        AddPicture("lyagushattack", 80, 70, 12);
        for (const char* sound : {"pistol", "plasma", "bull_attack", "skardg_attack", "lyagush_attack"})
            AddWave(sound);
        Fresh();
    }

    // A table's row starts from an empty world: a freed slot keeps its timers and counters.
    void Fresh() {
        ResetWorldState();
        Player.Active = true;
        Player.Rect = plat::Bounds(380, 280, 40, 40);
    }

    void AddPicture(const char* name, int w, int h, int patterns) {
        auto* picture = new plat::TAGFImage(MakeImage(w, h, std::vector<plat::TColor>(patterns, 0x405060)));
        ImageNamesModels[static_cast<std::size_t>(listModels.Add(picture))] = name;
    }

    bool Shows(int i, const char* image) { return Enemies[i].Image == Picture(kTableModels, image); }

    // An enemy of the given state at (x, y), heading Angle.
    int Place(const std::string& kind, int x, int y, int state, int angle = 0, int level = 1) {
        const int i = Spawn(kind, x, y, level, state);
        Enemies[i].Angle = angle;
        return i;
    }
};

TEST_F(EnemyBehaviour, EachKindStartsItsAttackInItsBox) {
    struct Case {
        const char* Name;
        const char* Kind;
        int X, Y, State;
        bool Attacks;
        const char* Image; // shown from the start; the slith keeps its own
        int LastPattern;
        const char* Sound;
    };
    const Case cases[] = {
        {"brut in its fire box", "brut", 100, 100, 1, true, "brut_fire", 3, "pistol"},
        {"slith in its plasma box", "slith", 100, 100, 2, true, "slith", 6, "plasma"},
        {"bull on the player", "bull", 360, 260, 1, true, "bullattack", 4, "bull_attack"},
        {"skardg on the player", "skardg", 360, 260, 1, true, "skardg_attack", 5, "skardg_attack"},
        {"lyagush on the player", "lyagush", 360, 260, 1, true, "lyagushattack", 3, "lyagush_attack"},
        {"idle brut", "brut", 100, 100, 0, false, "brut", 6, "pistol"},
        {"bull clear of the player", "bull", 10, 10, 1, false, "bull", 8, "bull_attack"},
        {"brut short of its fire box", "brut", 10, 10, 1, false, "brut", 6, "pistol"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Fresh();
        plat::AudioRecord.Calls.clear();
        const int i = Place(c.Kind, c.X, c.Y, c.State);
        Enemies[i].Pattern = 2;
        EnemyConduct(i);
        EXPECT_EQ(Enemies[i].Flag2, c.Attacks ? 1 : 0);
        EXPECT_TRUE(Shows(i, c.Image));
        EXPECT_EQ(Enemies[i].LastPattern, c.LastPattern);
        EXPECT_EQ(Enemies[i].Pattern, c.Attacks && std::string(c.Kind) != "slith" ? 0 : 2);
        EXPECT_EQ(CallsOf("Play", c.Sound), c.Attacks ? 1 : 0);
        // An attack under way holds the enemy where it is; one that has not started lets it walk.
        EXPECT_EQ(Enemies[i].Y != c.Y, !c.Attacks);
    }
}

TEST_F(EnemyBehaviour, AnAttackUnderWayStartsNoOther) {
    const int i = Place("krall", 360, 260, 1);
    EnemyConduct(i);
    EXPECT_EQ(Enemies[i].Flag2, 0) << "a krall only bites by contact";
    const int j = Place("bull", 360, 260, 1);
    Enemies[j].Flag2 = 1;
    EnemyConduct(j);
    EXPECT_TRUE(Shows(j, "bull"));
    EXPECT_EQ(CallsOf("Play", "bull_attack"), 0);
}

// The tick an attack starts counts no homing: the count goes on only while no attack runs.
TEST_F(EnemyBehaviour, TheTickAnAttackStartsCountsNoHoming) {
    const int i = Place("bull", 360, 260, 1);
    EnemyHomeTimer[i] = 0;
    EnemyTurnTimer[i] = 100;
    EnemyConduct(i);
    ASSERT_EQ(Enemies[i].Flag2, 1) << "on the player: the bull attacks";
    EXPECT_EQ(EnemyHomeTimer[i], 0);
    const int j = Place("bull", 20, 20, 1);
    EnemyHomeTimer[j] = 0;
    EnemyTurnTimer[j] = 100;
    EnemyConduct(j);
    EXPECT_EQ(Enemies[j].Flag2, 0);
    EXPECT_EQ(EnemyHomeTimer[j], 1) << "away from the player it counts";
}

TEST_F(EnemyBehaviour, TheBrutFiresTwoBulletsAndThrowsTwoCasingsFromItsMuzzles) {
    // Centre (150, 155): facing the player gives 120 degrees; muzzles 36 and 127 in 256ths.
    const int i = Place("brut", 100, 100, 1);
    EnemyConduct(i);
    EXPECT_EQ(Enemies[i].Angle, 120);
    EXPECT_EQ(Enemies[i].FrameDelay, 12);
    struct Shot {
        int X, Y;
    };
    // The second muzzle's cut step: Sin × −36 is −0.88, which cuts to 0 before it is added.
    const Shot bullets[] = {{213, 223}, {205, 170}};
    for (int n = 1; n <= 2; ++n) {
        SCOPED_TRACE("bullet " + std::to_string(n));
        const TSprite& b = Bullets[n];
        ASSERT_TRUE(b.Active);
        EXPECT_EQ(b.X, bullets[n - 1].X);
        EXPECT_EQ(b.Y, bullets[n - 1].Y);
        EXPECT_EQ(b.Angle, 120);
        EXPECT_EQ(b.Speed, 20);
        EXPECT_EQ(BulletOwner[n], "brut");
        EXPECT_EQ(b.Damage, Enemies[i].Damage);
        EXPECT_EQ(b.Level, 0);
    }
    EXPECT_FALSE(Bullets[3].Active);
    ASSERT_TRUE(Casings[1].Active && Casings[2].Active);
    EXPECT_EQ(Casings[1].X, 204);
    EXPECT_EQ(Casings[1].Y, 212);
    EXPECT_EQ(Casings[1].Angle, DegToAngle256(120) + 60);
    EXPECT_EQ(Casings[2].X, 190);
    EXPECT_EQ(Casings[2].Y, 170);
    EXPECT_EQ(Casings[2].Angle, DegToAngle256(120 - 180) + 60);
    EXPECT_EQ(CallsOf("Play", "pistol"), 1);
}

TEST_F(EnemyBehaviour, TheSlithShootsPlasmaStraightAheadAndStandsTillItsCycleEnds) {
    // Centre (160, 158): heading 120, 21 in 256ths after the quarter turn.
    const int i = Place("slith", 120, 120, 1);
    Enemies[i].Pattern = 4;
    EnemyConduct(i);
    EXPECT_EQ(Enemies[i].Angle, 120);
    ASSERT_TRUE(Plasma[1].Active);
    EXPECT_EQ(Plasma[1].X, 220);
    EXPECT_EQ(Plasma[1].Y, 192);
    EXPECT_EQ(Plasma[1].Angle, 120);
    EXPECT_EQ(PlasmaOwner[1], "slith");
    EXPECT_EQ(Plasma[1].Damage, Enemies[i].Damage);
    EXPECT_EQ(Plasma[1].Level, 0);
    // The next ticks: it stands, shoots nothing more, and at its last pattern may go again.
    for (int tick = 0; tick < 20; ++tick) {
        const double x = Enemies[i].X, y = Enemies[i].Y;
        MoveEnemies();
        if (Enemies[i].Flag2 == 0) break;
        EXPECT_EQ(Enemies[i].X, x);
        EXPECT_EQ(Enemies[i].Y, y);
    }
    EXPECT_FALSE(Plasma[2].Active);
    EXPECT_EQ(Enemies[i].Flag2, 0);
    EXPECT_EQ(Enemies[i].Pattern, 1);
    MoveEnemies();
    EXPECT_TRUE(Plasma[2].Active) << "still in its box, it shoots again";
}

TEST_F(EnemyBehaviour, AnimationStepsEveryFrameDelayAndEndsTheAttackAtItsLastPattern) {
    const int i = Place("bug", 100, 100, 0); // FrameDelay 3, LastPattern 7
    std::vector<int> patterns;
    for (int tick = 0; tick < 25; ++tick) {
        AnimateEnemy(i);
        patterns.push_back(Enemies[i].Pattern);
    }
    // The first change on the fourth tick, then every third, round from 7 to 1.
    const std::vector<int> expected = {0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4,
                                       4, 4, 5, 5, 5, 6, 6, 6, 7, 7, 7, 1};
    EXPECT_EQ(patterns, expected);
    // A counter left above a shorter delay (a walk after a slow attack frame) steps at once.
    Enemies[i].Pattern = 2;
    Enemies[i].DelayCounter = 10;
    AnimateEnemy(i);
    EXPECT_EQ(Enemies[i].Pattern, 3);
    EXPECT_EQ(Enemies[i].DelayCounter, 1);

    struct Case {
        const char* Kind;
        const char* Walk;
        int LastPattern;
        int FrameDelay;
    };
    const Case ends[] = {
        {"brut", "brut", 6, 2},        {"bull", "bull", 6, 2},   {"skardg", "skardg", 6, 2},
        {"lyagush", "lyagush", 12, 3}, {"slith", "slith", 6, 2},
    };
    for (const Case& c : ends) {
        SCOPED_TRACE(c.Kind);
        Fresh();
        const int j = Place(c.Kind, 360, 260, 1);
        EnemyConduct(j);
        ASSERT_EQ(Enemies[j].Flag2, 1);
        Enemies[j].Pattern = Enemies[j].LastPattern;
        Enemies[j].DelayCounter = Enemies[j].FrameDelay;
        AnimateEnemy(j);
        EXPECT_EQ(Enemies[j].Flag2, 0);
        EXPECT_TRUE(Shows(j, c.Walk));
        EXPECT_EQ(Enemies[j].LastPattern, c.LastPattern);
        EXPECT_EQ(Enemies[j].FrameDelay, c.FrameDelay);
        EXPECT_EQ(Enemies[j].Pattern, 1);
    }
}

TEST_F(EnemyBehaviour, TheBrutsFireFramesLastTwelveTicks) {
    const int i = Place("brut", 100, 100, 1);
    MoveEnemies();
    ASSERT_EQ(Enemies[i].Flag2, 1);
    int changes = 0, ticks = 0, pattern = Enemies[i].Pattern;
    while (Enemies[i].Flag2 != 0 && ticks < 100) {
        MoveEnemies();
        ++ticks;
        if (Enemies[i].Pattern != pattern) ++changes;
        pattern = Enemies[i].Pattern;
    }
    // Patterns 0 to 3 of a three-pattern picture, twelve ticks each (the starting tick counts
    // towards the first), and the end on the fourth change.
    EXPECT_EQ(changes, 4);
    EXPECT_EQ(ticks, 4 * 12);
}

TEST_F(EnemyBehaviour, ALyagushStepsOnlyOnItsHopFrames) {
    for (int pattern : {0, 5, 6, 8, 11, 12}) {
        SCOPED_TRACE(pattern);
        Fresh();
        const int i = Place("lyagush", 100, 100, 0, 90); // speed 7, heading east
        Enemies[i].Pattern = pattern;
        EnemyConduct(i);
        EXPECT_EQ(Enemies[i].X, pattern >= 6 && pattern <= 11 ? 107 : 100);
    }
}

TEST_F(EnemyBehaviour, TheHomingCountSwitchesHomingOnAtItsLimit) {
    struct Case {
        const char* Name;
        int State;
        int Flag2;
        bool PlayerAlive;
        int Counts; // the count after three ticks
        bool Homes; // homing on after the fourth
        bool Faces;
    };
    const Case cases[] = {
        {"roused", 1, 0, true, 3, true, true},        {"hit", 2, 0, true, 3, true, true},
        {"idle", 0, 0, true, 0, false, false},        {"attacking", 1, 1, true, 0, false, false},
        {"player dead", 1, 0, false, 3, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Fresh();
        Player.Active = c.PlayerAlive;
        const int i = Place("krall", 40, 40, c.State, 180); // out of the centre
        Enemies[i].Flag2 = static_cast<std::uint8_t>(c.Flag2);
        EnemyTurnTimer[i] = 3;
        EnemyHomeTimer[i] = 0;
        for (int tick = 0; tick < 3; ++tick) EnemyConduct(i);
        EXPECT_EQ(EnemyHomeTimer[i], c.Counts);
        EXPECT_EQ(Enemies[i].Flag, 0);
        const int heading = HeadingFromPlayer(Enemies[i], 270);
        EnemyConduct(i);
        EXPECT_EQ(Enemies[i].Flag, c.Homes ? 1 : 0);
        EXPECT_EQ(Enemies[i].Angle == heading, c.Faces);
        if (c.Homes) {
            EXPECT_EQ(EnemyHomeTimer[i], 0);
        }
    }
}

TEST_F(EnemyBehaviour, AHitEnemyTurnsAwayAtTheCentre) {
    struct Case {
        const char* Name;
        int State;
        bool PlayerAlive;
        bool Turns;
    };
    const Case cases[] = {
        {"hit", 2, true, true},
        {"roused but not hit", 1, true, false},
        {"player dead", 2, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Fresh();
        Player.Active = c.PlayerAlive;
        const int i = Place("krall", 370, 220, c.State); // its box holds (400, 300) on its edge
        Enemies[i].Flag = 1;
        EnemyTurnTimer[i] = 1000;
        const std::uint32_t seed = plat::RandSeed;
        const int limit = plat::Random(200) + 100;
        plat::RandSeed = seed;
        const int away = HeadingFromPlayer(Enemies[i], 90);
        EnemyConduct(i);
        EXPECT_EQ(EnemyTurnTimer[i], c.Turns ? limit : 1000);
        EXPECT_EQ(Enemies[i].Flag, c.Turns ? 0 : 1);
        if (c.Turns) {
            EXPECT_EQ(Enemies[i].Angle, away);
        }
        EXPECT_EQ(plat::RandSeed != seed, c.Turns);
    }
}

TEST_F(EnemyBehaviour, AnOffScreenEnemyActsOnlyInSurvival) {
    struct Case {
        const char* Name;
        int X;
        bool Survival;
        bool Acts;
    };
    const Case cases[] = {
        {"on screen", 300, false, true},
        {"off screen", 1200, false, false},
        {"on screen in survival", 300, true, true},
        {"off screen in survival", 1200, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Fresh();
        SurvivalMode = c.Survival;
        const int i = Place("brut", c.X, 520, 1, 90); // speed 2, heading east, below its fire box
        EnemyTurnTimer[i] = 1000;
        ScrollDX = -1;
        MoveEnemies();
        EXPECT_EQ(Enemies[i].X, c.X - 1 + (c.Acts ? 2 : 0));
        EXPECT_EQ(Enemies[i].DelayCounter, c.Acts ? 1 : 0);
        EXPECT_EQ(EnemyHomeTimer[i], c.Acts ? 1 : 0);
        EXPECT_EQ(Enemies[i].Rect, EnemyBox(i, c.Acts));
    }
}

TEST_F(EnemyBehaviour, FlamingCursorBurnsOneEnemyPerChargeWhileTheEnergyLasts) {
    struct Case {
        const char* Name;
        int Skill;
        int Charge;
        int Energy;
        bool Burns;
        long double Zoom;
        plat::TPoint Mouse;
        plat::TPoint Flame;
    };
    // Level 1: a charge above 65, 6 energy, 70 damage. The 100 × 110 brut at (100, 100) burns
    // from (Trunc(100 + 100 × Zoom / 2 − 32), Trunc(100 + 110 × Zoom / 2 − 32)); at zoom 0.5 its
    // box is (250, 200) to (305, 250) and the flame's top is Trunc(95.5).
    const Case cases[] = {
        {"charged", 15, 66, 6, true, 1.0L, {120, 120}, {118, 123}},
        {"charged, at zoom 0.5", 15, 66, 6, true, 0.5L, {260, 210}, {93, 95}},
        {"not the active skill", 14, 66, 6, false, 1.0L, {120, 120}, {}},
        {"charge too low", 15, 65, 6, false, 1.0L, {120, 120}, {}},
        {"energy short", 15, 66, 5, false, 1.0L, {120, 120}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Fresh();
        Zoom = c.Zoom;
        ActiveSkill = c.Skill;
        SkillLevels[15] = 1;
        FlamingCursorCharge = c.Charge;
        Energy = c.Energy;
        MousePos = c.Mouse;
        const int first = Place("brut", 100, 100, 0, 0, 12); // life 290
        const int second = Place("brut", 100, 100, 0, 0, 12);
        const int life = Enemies[first].Life;
        MoveEnemies();
        EXPECT_EQ(Enemies[first].Life, c.Burns ? life - 70 : life);
        EXPECT_EQ(Enemies[second].Life, life) << "one charge, one enemy";
        EXPECT_EQ(Energy, c.Burns ? 0 : c.Energy);
        EXPECT_EQ(FlamingCursorCharge, c.Burns ? 0 : c.Charge);
        EXPECT_EQ(EnemyState[first], c.Burns ? 2 : 0);
        EXPECT_EQ(ActiveCount(Effects) > 0 && EffectKind[1] == "flame", c.Burns);
        if (c.Burns) {
            EXPECT_EQ(Effects[1].X, c.Flame.X);
            EXPECT_EQ(Effects[1].Y, c.Flame.Y);
        }
    }
    Zoom = 1.0L;
}

TEST_F(EnemyBehaviour, MonstersFallbackIdlesTheEnemiesNearThePlayerOnItsFirstTwoTicks) {
    MonstersFallbackOn = true;
    SkillLevels[kSkillMonstersFallback] = 10; // every roll succeeds; the box is 350 wide
    const int near = Place("krall", 350, 250, 2);
    const int far = Place("krall", 20, 20, 2);
    Enemies[near].Flag = 1;
    EnemyTurnTimer[near] = EnemyTurnTimer[far] = 1000;
    for (int timer : {0, 1, 2}) {
        SCOPED_TRACE(timer);
        MonstersFallbackTimer = timer;
        EnemyState[near] = EnemyState[far] = 2;
        const std::uint32_t seed = plat::RandSeed;
        EXPECT_TRUE(EnemyUnderSkills(near));
        EXPECT_TRUE(EnemyUnderSkills(far));
        EXPECT_EQ(EnemyState[near], timer < 2 ? 0 : 2);
        EXPECT_EQ(EnemyState[far], 2);
        if (timer < 2) {
            EXPECT_EQ(Enemies[near].Angle, HeadingFromPlayer(Enemies[near], 90));
            EXPECT_EQ(Enemies[near].Flag, 1) << "the homing flag stays";
        }
        // Every enemy rolls, the far one too, and only on the first two ticks.
        const std::uint32_t after = plat::RandSeed;
        plat::RandSeed = seed;
        if (timer < 2) {
            plat::Random(101);
            plat::Random(101);
        }
        EXPECT_EQ(after, plat::RandSeed);
    }
}

// At level 1 the area skills reach an enemy in their box on rolls 0 to 5 × 1 + 50 = 55 of
// Random(101), run here by hand.
TEST_F(EnemyBehaviour, TheAreaSkillsReachOnRollsUpToFivePerLevelPlusFifty) {
    struct Case {
        const char* Name;
        bool MindStorm;
        int Roll;
        bool Reached;
    };
    const Case cases[] = {
        {"fallback at 55", false, 55, true},
        {"fallback at 56", false, 56, false},
        {"mind storm at 55", true, 55, true},
        {"mind storm at 56", true, 56, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Fresh();
        MonstersFallbackOn = !c.MindStorm;
        MindStormOn = c.MindStorm;
        MonstersFallbackTimer = MindStormTimer = 0;
        SkillLevels[kSkillMonstersFallback] = SkillLevels[kSkillMindStorm] = 1;
        // The box of side 80 round the centre reaches (360, 260) to (440, 340).
        const int i = Place("krall", 350, 250, 2, 0, 1);
        Enemies[i].Life = 1000;
        std::uint32_t seed = 1;
        for (std::uint32_t s = seed; zentest::HandRandom(s, 101) != c.Roll; s = seed) ++seed;
        plat::RandSeed = seed;
        EnemyUnderSkills(i);
        if (c.MindStorm)
            EXPECT_EQ(Enemies[i].Life, c.Reached ? 1000 - 150 : 1000);
        else
            EXPECT_EQ(EnemyState[i], c.Reached ? 0 : 2);
    }
}

TEST_F(EnemyBehaviour, MindStormHitsOnBothOfItsTicks) {
    MindStormOn = true;
    SkillLevels[kSkillMindStorm] = 10;                // 600 a hit
    const int i = Place("brut", 350, 250, 0, 0, 100); // life 1610
    for (int timer : {0, 1, 2}) {
        MindStormTimer = timer;
        EXPECT_TRUE(EnemyUnderSkills(i));
    }
    EXPECT_EQ(Enemies[i].Life, 1610 - 2 * 600);
    EXPECT_EQ(EnemyState[i], 2);
    EXPECT_EQ(CallsOf("Play", "Hit"), 2);
}

TEST_F(EnemyBehaviour, AGunnerKilledByASpellFiresNoLastShot) {
    struct Case {
        const char* Name;
        const char* Kind;
        bool FlamingCursor;
    };
    const Case cases[] = {
        {"brut burnt", "brut", true},
        {"slith burnt", "slith", true},
        {"brut in the mind storm", "brut", false},
        {"slith in the mind storm", "slith", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Fresh();
        plat::AudioRecord.Calls.clear();
        ActiveSkill = c.FlamingCursor ? 15 : 0;
        SkillLevels[15] = 10;
        FlamingCursorCharge = 100;
        Energy = 100;
        MindStormOn = !c.FlamingCursor;
        MindStormTimer = 0;
        SkillLevels[kSkillMindStorm] = 10;
        MousePos = {320, 270};
        const int i = Place(c.Kind, 300, 250, 1);
        MoveEnemies();
        EXPECT_FALSE(Enemies[i].Active);
        EXPECT_EQ(ActiveCount(Bullets), 0);
        EXPECT_EQ(ActiveCount(Plasma), 0);
        EXPECT_EQ(CallsOf("Play", "pistol") + CallsOf("Play", "plasma"), 0);
    }
}

// Facing the player at 120 degrees from (100, 100) in its 140 × 140 fire picture, the brut's
// muzzles lie at 256ths g1 = 100 − 64 = 36 and g2 = 85 + 42 = 127. The lights are cut once,
// after the sum: (Trunc(135 + 43.77), Trunc(135 + 53.34)) and (Trunc(135 + 35.99), Trunc(135 −
// 0.88)), where the bullets' cut steps would give 135 for the last. They show in $B0FFFF under
// the brut, tinted for level 5, only while its first fire frame lasts.
TEST_F(EnemyBehaviour, TheBrutsMuzzlesLightUpWhileItsFirstFireFrameLasts) {
    plat::TAGFImage* light = Picture(kTableEffects, "light");
    light->Assign(64, 64, 1, std::vector<plat::TColor>(64 * 64, 0xFFFFFFFF));
    // The fire picture is clear but for a block of 20 × 20 at its centre, so the lights show
    // whole beside it and the second one passes under it.
    std::vector<plat::TColor> fire(140 * 140 * 3, 0);
    for (int p = 0; p < 3; ++p)
        for (int y = 60; y < 80; ++y)
            for (int x = 60; x < 80; ++x)
                fire[static_cast<std::size_t>((p * 140 + y) * 140 + x)] = 0xFF405060;
    Picture(kTableModels, "brut_fire")->Assign(140, 140, 3, std::move(fire));
    struct Case {
        const char* Name;
        bool Alpha;
        int Pattern;
        bool Lights;
    };
    const Case cases[] = {
        {"first fire frame", true, 0, true},
        {"second fire frame", true, 1, false},
        {"alpha effects off", false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Fresh();
        AlphaEffects = c.Alpha;
        const int i = Place("brut", 100, 100, 1, 0, 5);
        EnemyConduct(i);
        ASSERT_EQ(Enemies[i].FrameDelay, 12);
        ASSERT_EQ(Enemies[i].Angle, 120);
        Enemies[i].Pattern = c.Pattern;
        const auto drawn = FrameOf(draw, DrawEnemies);
        const auto expected = FrameOf(draw, [&] {
            if (c.Lights) {
                DrawImageAdd(light, 178, 188, 0xB0FFFF, 1.0L);
                DrawImageAdd(light, 170, 134, 0xB0FFFF, 1.0L);
            }
            DrawRotated(Picture(kTableModels, "brut_fire"), 100, 100, c.Pattern, 120, 0x6187B6, 1.0L);
        });
        EXPECT_TRUE(SameFrame(drawn, expected));
    }
}

} // namespace
} // namespace zen::test
