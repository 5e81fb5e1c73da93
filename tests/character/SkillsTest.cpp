#include "character/Skills.h"

#include "character/GameConst.h"
#include "character/SkillTree.h"
#include "engine/Draw.h"
#include "engine/Input.h"
#include "platform/system/Rtl.h"
#include "shell/GameFrame.h"
#include "tests/support/HandRandom.h"
#include "tests/world/PlayerFixture.h"
#include "world/Effects.h"
#include "world/Player.h"
#include "world/Remains.h"
#include "world/Shots.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <string>

namespace zen::test {
namespace {

class Casting : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        for (const char* name : {"rage", "mp5", "mstorm", "rail", "explo"}) AddWave(name);
    }
    static void Prepare(int skill, int level, int energy) {
        ActiveSkill = skill;
        if (skill >= 1 && skill <= kSkillCount) SkillLevels[static_cast<std::size_t>(skill)] = level;
        Energy = energy;
    }
    static void PlaceEnemy(int slot, const plat::TRect& rect) {
        Enemies[static_cast<std::size_t>(slot)].Active = true;
        Enemies[static_cast<std::size_t>(slot)].Life = 10000;
        Enemies[static_cast<std::size_t>(slot)].Rect = rect;
    }
    static int Lost(int slot) { return 10000 - Enemies[static_cast<std::size_t>(slot)].Life; }
    int Played(const char* wave) const { return CallsOf("Play", wave); }
};

// Every cast pays its cost once; a timed skill also starts its flag and clock, and a second
// cast while it runs costs nothing and changes nothing.
TEST_F(Casting, TimedSkills) {
    struct Case {
        const char* Name;
        int Skill;
        int Level;
        int Cost;
        bool* Flag;
        std::int32_t* Timer;
        const char* Wave;
    };
    const Case cases[] = {
        {"rage", kSkillRage, 2, 25, &RageOn, &RageTimer, "rage"},
        {"weapon powerup", kSkillWeaponPowerUp, 1, 20, &WeaponPowerUpOn, &WeaponPowerUpTimer, "rage"},
        {"monsters fallback", kSkillMonstersFallback, 3, 40, &MonstersFallbackOn, &MonstersFallbackTimer,
         "rage"},
        {"mind storm", kSkillMindStorm, 1, 30, &MindStormOn, &MindStormTimer, "mstorm"},
        {"energy shield", kSkillEnergyShield, 1, 125, &EnergyShieldOn, &EnergyShieldTimer, "mstorm"},
        {"level 0 casts at the base cost", kSkillEnergyShield, 0, 75, &EnergyShieldOn, &EnergyShieldTimer,
         "mstorm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ResetGame();
        plat::AudioRecord.Calls.clear();
        Prepare(c.Skill, c.Level, c.Cost - 1);
        CastActiveSkill();
        EXPECT_FALSE(*c.Flag) << "one short of the cost";
        EXPECT_EQ(Energy, c.Cost - 1);
        Energy = c.Cost + 500;
        *c.Timer = 77;
        CastActiveSkill();
        EXPECT_TRUE(*c.Flag);
        EXPECT_EQ(*c.Timer, 0);
        EXPECT_EQ(Energy, 500);
        EXPECT_EQ(Played(c.Wave), 1);
        *c.Timer = 5;
        CastActiveSkill();
        EXPECT_EQ(Energy, 500) << "a second cast while it runs is free and does nothing";
        EXPECT_EQ(*c.Timer, 5);
        EXPECT_EQ(Played(c.Wave), 1);
    }
}

// Energy exactly equal to the cost pays for the cast, down to none left.
TEST_F(Casting, ACastWithExactlyItsCostLeavesNoEnergy) {
    struct Case {
        const char* Name;
        int Skill;
        int Level;
        int Cost;
        bool* Flag;
    };
    const Case cases[] = {
        {"rage", kSkillRage, 2, 25, &RageOn},
        {"weapon powerup", kSkillWeaponPowerUp, 1, 20, &WeaponPowerUpOn},
        {"monsters fallback", kSkillMonstersFallback, 3, 40, &MonstersFallbackOn},
        {"mind storm", kSkillMindStorm, 1, 30, &MindStormOn},
        {"energy shield", kSkillEnergyShield, 1, 125, &EnergyShieldOn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ResetGame();
        Prepare(c.Skill, c.Level, c.Cost);
        CastActiveSkill();
        EXPECT_TRUE(*c.Flag);
        EXPECT_EQ(Energy, 0);
    }
}

TEST_F(Casting, RageRaisesTheFiveAttributes) {
    Prepare(kSkillRage, 2, 25);
    CastActiveSkill();
    EXPECT_EQ(Energy, 0) << "energy equal to the cost is enough";
    for (std::int32_t stat : {Strength, Dexterity, Accuracy, Vitality, Intelligence}) EXPECT_EQ(stat, 17);
    EXPECT_EQ(RageBonus, 12);
}

TEST_F(Casting, SkillsWithoutACastDoNothing) {
    for (int skill : {0, 1, 5, 8, 10, 13, 15, 19, 21}) {
        SCOPED_TRACE(skill);
        ResetGame();
        Prepare(skill, 3, 1000);
        plat::AudioRecord.Calls.clear();
        const std::uint32_t seed = plat::RandSeed;
        CastActiveSkill();
        EXPECT_EQ(Energy, 1000);
        EXPECT_EQ(plat::RandSeed, seed);
        EXPECT_TRUE(plat::AudioRecord.Calls.empty()) << "no wave";
        EXPECT_FALSE(GunFire.Active);
    }
}

// Fire Bullets pays 36 − 3n, never less than 3, draws its spread and shows the muzzle flash;
// the bullet flies at the weapon's own speed, so no Power Gaiser energy goes with it.
TEST_F(Casting, FireBullets) {
    struct Case {
        int Level;
        int Cost;
    };
    const Case cases[] = {{1, 33}, {9, 9}, {10, 6}, {11, 3}, {12, 3}, {40, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Level);
        ResetGame();
        plat::AudioRecord.Calls.clear();
        Prepare(kSkillFireBullets, c.Level, 100);
        SkillLevels[kSkillPowerGaiser] = 5;
        plat::RandSeed = 99;
        CastActiveSkill();
        EXPECT_EQ(Energy, 100 - c.Cost);
        EXPECT_EQ(Played("mp5"), 1);
        EXPECT_TRUE(GunFire.Active);
        EXPECT_EQ(static_cast<plat::TColor>(GunFire.Extra), 0x0072CDFEu);
        EXPECT_NE(plat::RandSeed, 99u) << "the spread was drawn";
    }
}

// The bullet, the casing and the flash of one Fire Bullets cast, field by field, for the MP37
// (speed 17, w = 17.5: deviation Random(18)) facing 90: the spread's side and deviation are
// drawn first, then the casing's length. DegToAngle256(112) − 64 = 15 and DegToAngle256(115)
// − 64 = 17: the muzzle 68 out at (400 + 63, 300 + 24), the casing 30 out at (400 + 27, 300 + 12).
TEST_F(Casting, FireBulletsAddsItsBulletCasingAndFlash) {
    Prepare(kSkillFireBullets, 3, 100);
    Player.Angle = 90;
    std::uint32_t seed = 1;
    int deviation = 0;
    for (;; ++seed) {
        std::uint32_t s = seed;
        const int side = zentest::HandRandom(s, 3);
        if (side == 2) continue;
        deviation = (side == 1 ? 1 : -1) * zentest::HandRandom(s, 18);
        if (deviation != 0) break;
    }
    std::uint32_t hand = seed;
    zentest::HandRandom(hand, 3);
    zentest::HandRandom(hand, 18);
    const int length = zentest::HandRandom(hand, 10) + 5;
    plat::RandSeed = seed;
    CastActiveSkill();
    const TSprite& bullet = Bullets[1];
    ASSERT_TRUE(bullet.Active);
    EXPECT_EQ(bullet.X, 463);
    EXPECT_EQ(bullet.Y, 324);
    EXPECT_EQ(bullet.Angle, 90 + deviation);
    EXPECT_EQ(bullet.Speed, 17);
    EXPECT_EQ(bullet.Damage, 45);
    EXPECT_EQ(bullet.Level, 1) << "incendiary";
    EXPECT_EQ(BulletOwner[1], "player");
    EXPECT_FALSE(Bullets[2].Active);
    const TSprite& casing = Casings[1];
    ASSERT_TRUE(casing.Active);
    EXPECT_EQ(casing.X, 427);
    EXPECT_EQ(casing.Y, 312);
    EXPECT_EQ(casing.Angle, 64 + 60) << "the facing without the deviation, in 1/256 turns";
    EXPECT_EQ(casing.Extra, length);
    EXPECT_EQ(plat::RandSeed, hand);
    EXPECT_EQ(static_cast<plat::TColor>(GunFire.Life), 0x0FFFFFFFu);
    EXPECT_EQ(static_cast<plat::TColor>(GunFire.Extra), 0x0072CDFEu);
}

// The square is Round(M − 32·Z) on each axis and Round(64·Z) wide; it needs no on-screen test.
TEST_F(Casting, PlasmaExplosion) {
    Prepare(kSkillPlasmaExplosion, 2, 1000);
    MousePos = {100, 100};
    Zoom = 0.82L; // 100 − 26.24 → 74, side 52.48 → 52: the square (74, 74)–(126, 126)
    PlaceEnemy(1, plat::Bounds(120, 120, 10, 10));
    PlaceEnemy(2, plat::Bounds(126, 80, 10, 10)); // touches the right edge only
    PlaceEnemy(3, plat::Bounds(60, 60, 15, 15));
    PlaceEnemy(4, plat::Bounds(-50, 90, 125, 5)); // reaches into the square from off the screen
    MindStormOn = true;
    CastActiveSkill();
    EXPECT_EQ(Energy, 1000) << "not while Mind Storm runs";
    EXPECT_EQ(Lost(1), 0);
    MindStormOn = false;
    CastActiveSkill();
    EXPECT_EQ(Energy, 925);
    EXPECT_EQ(Played("mstorm"), 1);
    EXPECT_EQ(Lost(1), 200);
    EXPECT_EQ(Lost(2), 0);
    EXPECT_EQ(Lost(3), 200);
    EXPECT_EQ(Lost(4), 200);
    EXPECT_EQ(EffectKind[1], "plasmaexplo");
    EXPECT_EQ(Effects[1].X, 74) << "73.76 rounds up";
    EXPECT_EQ(Effects[1].Y, 74);
    // At the corner the square reaches past the screen: an enemy wholly off it is still hit.
    Zoom = 1;
    MousePos = {10, 10}; // the square (−22, −22)–(42, 42)
    PlaceEnemy(5, plat::Bounds(-30, -30, 10, 10));
    PlaceEnemy(6, plat::Bounds(-40, -40, 10, 10)); // ends at (−30, −30), short of the square
    PlaceEnemy(7, plat::Bounds(41, 0, 10, 10));    // the square's last column, 64 wide
    CastActiveSkill();
    EXPECT_EQ(Lost(5), 200);
    EXPECT_EQ(Lost(6), 0);
    EXPECT_EQ(Lost(7), 200);
}

TEST_F(Casting, RailEyesQuadrants) {
    struct Case {
        const char* Name;
        plat::TPoint Mouse;
        plat::TRect R;
        plat::TPoint P3, P5;
    };
    const Case cases[] = {
        {"upper left", {100, 50}, {100, 50, 400, 300}, {400, 50}, {100, 300}},
        {"lower left", {100, 550}, {100, 300, 400, 550}, {400, 550}, {100, 300}},
        {"upper right", {700, 50}, {400, 50, 700, 300}, {700, 300}, {400, 50}},
        {"lower right", {700, 550}, {400, 300, 700, 550}, {400, 550}, {700, 300}},
        {"X = 400 is the right half", {400, 100}, {400, 100, 400, 300}, {400, 300}, {400, 100}},
        {"Y = 300 is the lower half", {700, 300}, {400, 300, 700, 300}, {400, 300}, {700, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ResetGame();
        Prepare(kSkillRailEyes, 1, 75);
        MousePos = c.Mouse;
        EXPECT_EQ(RailQuadrantRect(), c.R);
        CastActiveSkill();
        EXPECT_EQ(Energy, 0);
        EXPECT_EQ(RailEyesTicks, 1);
        const plat::TPoint centre{400, 300};
        EXPECT_EQ(RailEyesBeam[0], centre);
        EXPECT_EQ(RailEyesBeam[1], c.Mouse);
        EXPECT_EQ(RailEyesBeam[2], centre);
        EXPECT_EQ(RailEyesBeam[3], c.P3);
        EXPECT_EQ(RailEyesBeam[4], centre);
        EXPECT_EQ(RailEyesBeam[5], c.P5);
    }
}

TEST_F(Casting, RailEyesHitsWhatIsInItsRectangle) {
    Prepare(kSkillRailEyes, 2, 1000);
    MousePos = {600, 100};
    PlaceEnemy(1, plat::Bounds(500, 200, 20, 20));
    PlaceEnemy(2, plat::Bounds(300, 200, 20, 20)); // the other side of the centre
    PlaceEnemy(3, plat::Bounds(600, 300, 20, 20)); // below the rectangle
    CastActiveSkill();
    EXPECT_EQ(Energy, 900);
    EXPECT_EQ(Played("rail"), 1);
    EXPECT_EQ(Lost(1), 250);
    EXPECT_EQ(Lost(2), 0);
    EXPECT_EQ(Lost(3), 0);
    // With the mouse on the centre the rectangle is a point and hits nothing, not even an enemy
    // over the player.
    PlaceEnemy(4, plat::Bounds(390, 290, 20, 20));
    MousePos = {400, 300};
    CastActiveSkill();
    EXPECT_EQ(Energy, 800);
    EXPECT_EQ(RailEyesTicks, 1) << "the beam still shows";
    EXPECT_EQ(Lost(4), 0);
}

// Aimed straight along the centre's row or column the rectangle is a line, and an enemy that
// straddles it overlaps it; one that only touches the line, or lies past the beam's end, does not.
TEST_F(Casting, RailEyesStraightAlongAnAxisHitsWhatStraddlesTheBeam) {
    struct Case {
        const char* Name;
        plat::TPoint Mouse;
        plat::TRect Straddling, Touching, Beyond;
    };
    const Case cases[] = {
        {"up",
         {400, 100},
         plat::Bounds(390, 150, 20, 20),
         plat::Bounds(400, 150, 20, 20),
         plat::Bounds(390, 310, 20, 20)},
        {"down",
         {400, 500},
         plat::Bounds(390, 450, 20, 20),
         plat::Bounds(380, 450, 20, 20),
         plat::Bounds(390, 80, 20, 20)},
        {"left",
         {100, 300},
         plat::Bounds(150, 290, 20, 20),
         plat::Bounds(150, 300, 20, 20),
         plat::Bounds(60, 290, 20, 20)},
        {"right",
         {700, 300},
         plat::Bounds(650, 290, 20, 20),
         plat::Bounds(650, 280, 20, 20),
         plat::Bounds(710, 290, 20, 20)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ResetGame();
        Prepare(kSkillRailEyes, 1, 75);
        PlaceEnemy(1, c.Straddling);
        PlaceEnemy(2, c.Touching);
        PlaceEnemy(3, c.Beyond);
        MousePos = c.Mouse;
        CastActiveSkill();
        EXPECT_EQ(Lost(1), 150);
        EXPECT_EQ(Lost(2), 0);
        EXPECT_EQ(Lost(3), 0);
    }
}

// Armageddon hits every enemy on the screen, then scatters a hundred blasts, each drawing the
// row before the column, and shows the shield over the player.
TEST_F(Casting, Armageddon) {
    Prepare(kSkillArmageddon, 1, 250);
    plat::RandSeed = 4242;
    CastActiveSkill();
    EXPECT_EQ(Energy, 50);
    EXPECT_EQ(Played("explo"), 1);
    const std::uint32_t after = plat::RandSeed;
    plat::RandSeed = 4242;
    for (int i = 0; i < 200; ++i) plat::Random(800);
    EXPECT_EQ(after, plat::RandSeed) << "two draws for each of the hundred blasts";
    // The hundred blasts fill the family, so the shield takes the oldest slot, the first blast's.
    std::uint32_t hand = 4242;
    for (int blast = 1; blast <= 100; ++blast) {
        const int y = zentest::HandRandom(hand, 600);
        const int x = zentest::HandRandom(hand, 800);
        if (blast == 1) continue;
        ASSERT_EQ(EffectKind[static_cast<std::size_t>(blast)], "explo") << blast;
        EXPECT_EQ(Effects[static_cast<std::size_t>(blast)].X, x) << blast;
        EXPECT_EQ(Effects[static_cast<std::size_t>(blast)].Y, y) << blast;
    }
    EXPECT_EQ(EffectKind[1], "shield");
    EXPECT_EQ(Effects[1].X, 368);
    EXPECT_EQ(Effects[1].Y, 268);
    PlaceEnemy(1, plat::Bounds(10, 10, 20, 20));
    PlaceEnemy(400, plat::Bounds(780, 580, 40, 40));
    PlaceEnemy(2, plat::Bounds(800, 100, 20, 20)); // just right of the screen
    PlaceEnemy(3, plat::Bounds(100, -20, 20, 20)); // touches the top edge only
    Energy = 199;
    CastActiveSkill();
    EXPECT_EQ(Lost(1), 0) << "199 energy does not pay 200";
    Energy = 200;
    CastActiveSkill();
    EXPECT_EQ(Energy, 0);
    EXPECT_EQ(Lost(1), 350);
    EXPECT_EQ(Lost(400), 350);
    EXPECT_EQ(Lost(2), 0);
    EXPECT_EQ(Lost(3), 0);
}

// The shield's cast makes the next hit come out of the energy instead of the health.
TEST_F(Casting, EnergyShieldTakesHitsFromTheEnergy) {
    Prepare(kSkillEnergyShield, 1, 200);
    CastActiveSkill();
    EXPECT_EQ(Energy, 75);
    Bullets[1].Active = true;
    Bullets[1].Damage = 20;
    Bullets[1].Rect = OnThePlayer();
    BulletOwner[1] = "brut";
    PlayerCollide("bullet", 1);
    EXPECT_EQ(Player.Life, 100);
    EXPECT_LT(Energy, 75);
    EXPECT_TRUE(EnergyShieldOn);
}

// Through the real game tick: "Use skill" casts Rage; a level learned and an item's strength
// put on during Rage do not change what its end takes away; the frame ends it when its timer
// first exceeds (4 × L + 10) × 33 with the level of that moment.
TEST_F(Casting, RageThroughTheGameTickAndItsEnd) {
    AddWave("click");
    Prepare(kSkillRage, 1, 40);
    MousePos = {500, 300};
    input.MouseButtons[static_cast<std::size_t>(UseSkillButton)] = 1;
    FireTicks = 7;
    DrawGameFrame();
    input.MouseButtons = {};
    ASSERT_TRUE(RageOn);
    EXPECT_EQ(Energy, 20);
    EXPECT_EQ(Strength, 13);
    SkillLevels[kSkillRage] = 2; // learned meanwhile
    Strength += 3;               // an item's bonus put on
    Energy = 0;
    // The cast's tick already counted the timer once: it reads 1 now and ends after 18 s.
    const int limit = (4 * 2 + 10) * 33;
    for (int tick = 1; tick <= limit; ++tick) DrawGameFrame();
    EXPECT_TRUE(RageOn);
    DrawGameFrame();
    EXPECT_FALSE(RageOn);
    EXPECT_EQ(Strength, 8) << "the item's 3 stay, Rage's 8 go";
    for (std::int32_t stat : {Dexterity, Accuracy, Vitality, Intelligence}) EXPECT_EQ(stat, 5);
    Strength -= 3; // the item comes off
    EXPECT_EQ(Strength, 5);
}

} // namespace
} // namespace zen::test
